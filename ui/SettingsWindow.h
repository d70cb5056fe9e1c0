#pragma once
// The settings screen: one button per setting, each press moves the setting
// to its next value (volume in fifths, steering through five factors, the
// switches on and off), stores it and shows it on the button at once. BACK
// (or Esc) returns to the screen it was opened from: the menu or the pause
// screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class SettingsWindow : public engine::Component {
public:
    static inline engine::Ref<SettingsWindow> Instance;

    // The steering factors a press steps through.
    static constexpr float kSteeringSteps[] = {0.6f, 0.8f, 1.f, 1.25f, 1.5f};
    // Volume step per press (wraps from full to silent).
    static constexpr float kVolumeStep = 0.2f;

    // ---- editor values: the button labels ----
    engine::Text* volumeLabel = nullptr;
    engine::Text* musicLabel = nullptr;
    engine::Text* rumbleLabel = nullptr;
    engine::Text* steeringLabel = nullptr;
    engine::Text* paletteLabel = nullptr;
    engine::Text* cameraLabel = nullptr;

    // Shows the screen over `from`, which is hidden until the screen closes.
    void Open(engine::GameObject* from);
    void Close();
    bool IsOpen() const;

    void NextVolume();
    void ToggleMusic();
    void ToggleRumble();
    void NextSteering();
    void TogglePalette();
    void ToggleCamera();
    // Writes the stored values on the buttons.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> returnTo_;
};
