#pragma once
// The first level's tutorial: two instruction windows before the real match.
// While it runs the player crawls alone (no bots yet), the leaderboard rows
// are hidden and the worm is frozen while a window is open. When both windows
// have been closed the tutorial is stored as completed ("TUTORIAL_BEATEN" = 1)
// and the real match starts.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

class TutorialController : public engine::Component {
public:
    static constexpr const char* kTutorialBeatenKey = "TUTORIAL_BEATEN";

    static inline engine::Ref<TutorialController> Instance;

    // ---- editor values ----
    engine::GameObject* firstTutorial = nullptr;
    engine::GameObject* secondTutorial = nullptr;

    // ---- run time ----
    bool tutorialCompleted = false;
    bool firstTutorialClosed = false;
    bool secondTutorialClosed = false;
    // Seconds before the first window and between the windows (general settings).
    float firstTime = 2.f;
    float secondTime = 5.f;
    // The player's speed saved while a window freezes it.
    float defaultPlayerSpeed = 0.f;

    // Called by the level manager's StartLevel on level number 1 until completed.
    void StartTutorial();
    // The windows' close buttons.
    void CloseFirstWindow();
    void CloseSecondWindow();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FirstLevelTutorialRoutine();
    void HideWindows();
    // Ends the tutorial early when the level ends while it runs.
    void StopAtLevelEnd();
    static void SetPlayerSpeed(float speed);
    static void ShowLeaderboardRows(bool show);
};
