#pragma once
// The pause of a match. The on-screen pause button (or Esc) pauses through
// the world's application pause and shows the pause screen: RESUME, RESTART,
// MENU and SETTINGS. The application pause from outside (the window lost its
// focus, the protocol's pause) shows the same screen; a resume after such a
// pause counts down three seconds before play goes on.
//
// While the screen is up (and during the countdown) game time stands still
// (time scale 0), so the match stays frozen even when the window or the
// headless loop goes on stepping the world after the application pause ends.
// Outside a match (menu, level end) nothing pauses here.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class SettingsWindow;

class PauseMenu : public engine::Component {
public:
    static inline engine::Ref<PauseMenu> Instance;

    // Seconds counted down before play goes on after a focus loss.
    static constexpr int kResumeCountdownSeconds = 3;

    // ---- editor values ----
    engine::GameObject* pauseScreen = nullptr;
    SettingsWindow* settings = nullptr;
    // The on-screen pause button, shown only while a match runs.
    engine::GameObject* pauseButton = nullptr;
    // The big countdown number, shown only while counting.
    engine::Text* countdownText = nullptr;

    // True while a match runs (the pause button's screen is up).
    static bool InMatch();

    // Pauses the match and shows the pause screen (nothing outside a match).
    void Pause();
    // Closes the pause screen; play goes on at once, or after the countdown
    // when the pause came from outside.
    void Resume();
    // Reloads the level and starts it again.
    void Restart();
    // Reloads the level to its menu.
    void ToMenu();
    void OpenSettings();
    // Esc: closes the settings or the pause screen, pauses a running match,
    // and does nothing on the menu. True when something happened.
    bool Escape();

    bool Shown() const;
    bool CountingDown() const { return countdown_.isRunning(); }
    // The seconds left of the resume countdown (0 when not counting).
    int CountdownLeft() const { return countdownLeft_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void freeze(bool frozen);
    engine::Routine CountdownRoutine();
    engine::Routine StartAfterRestartRoutine();

    // The level reloaded by RESTART starts its match at once.
    static inline bool startOnLoad_ = false;
    bool shown_ = false;
    bool frozen_ = false;
    bool fromOutside_ = false;
    bool pausing_ = false;
    int countdownLeft_ = 0;
    engine::RoutineHandle countdown_;
};
