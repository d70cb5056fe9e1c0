#pragma once
// The screen switcher of a level scene. It owns the level's screens and shows
// one main screen at a time on request of the level manager and the buttons;
// it runs the second-chance countdown (whose running out ends the level as
// lost) and the three-second countdown before the timed booster pause.
//
// While the display is hidden for recording (UIDisablerForCreatives), the
// menu, booster, second-chance, win, lose and shop screens are not shown but
// remembered in gameObjectToActivateIfUIIsDisabled (the last one asked for);
// the in-game screen and the tutorial panel are shown either way, and replace
// a remembered screen.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class CanvasController : public engine::Component {
public:
    static constexpr const char* kBoosterOfferPlacement = "ad_rewarded_booster";

    // The controller of the loaded level.
    static inline engine::Ref<CanvasController> Instance;

    // ---- editor values ----
    // The second-chance countdown bar (a filled image).
    engine::Image* secondChanceFillImage = nullptr;
    // Seconds the second-chance bar takes to empty.
    float fillDuration = 5.f;
    engine::GameObject* loseScreenUI = nullptr;
    engine::GameObject* winScreenUI = nullptr;
    engine::GameObject* menuUI = nullptr;
    engine::GameObject* inGameUI = nullptr;
    engine::GameObject* shopUI = nullptr;
    engine::GameObject* boostersUI = nullptr;
    engine::GameObject* secondChanceUI = nullptr;
    engine::GameObject* tutorialUI = nullptr;
    // The countdown screen with the booster offer during play.
    engine::GameObject* TimeUI = nullptr;
    engine::Text* timerText = nullptr;
    engine::GameObject* creativesUI = nullptr;

    // ---- run time ----
    // The screen asked for while the display was hidden.
    engine::Ref<engine::GameObject> gameObjectToActivateIfUIIsDisabled;

    void EnableMenuUI();
    void EnableTutorialUI();
    void EnableInGameScreen();
    void EnableBoostersUI();
    void EnableSecondChanceUI();
    void EnableWinScreen();
    void EnableLoseScreen();
    void EnableShopUI();
    void StartTimeUIRoutine();
    void DisableAllWindows();

    // The names of the screens shown now, in the order of the fields above.
    std::vector<std::string> shownScreenNames() const;

    // ---- engine moments ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // DisableAllWindows, then the screen, or only remembers it while the display is hidden.
    // True when the screen was shown.
    bool ShowMainScreen(engine::GameObject* screen);
    engine::Routine TimeUIRoutine();
    void OnSecondChanceBarEmpty();
    static void reportBoosterOffer();
    // Sets the level manager's calls into the screens.
    static void LinkLevelManager();

    engine::Tween secondChanceTween_;
    engine::RoutineHandle timeUIRoutine_;
    int openBoosterSubscription_ = 0;
};
