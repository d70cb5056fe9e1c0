#pragma once
// The switch that hides the whole interface for recording promotional
// footage, driven by the creatives panel's HIDE UI button.
//
// Hiding switches off every shown object tagged "UIDisableForCreatives" and
// makes the image of every shown object tagged "UIHideForCreatives" fully
// transparent (it stays pressable: the HIDE UI button itself is one, so it
// can bring the interface back). Showing restores exactly the objects
// collected at that hide: their active state and each image's alpha as it
// was. While hidden, the screen switcher holds back the screens it is asked
// to show (CanvasController::gameObjectToActivateIfUIIsDisabled); showing
// again opens the held screen, such as a win screen asked for meanwhile.
// The held screen is always the one asked for last (the in-game screen and
// the tutorial panel, shown whatever the switch says, replace it), so it is
// opened whatever the stage: a menu or a second-chance offer held back would
// otherwise leave the player without a screen to go on from.
//
// A second hide while already hidden keeps the lists of the first: collected
// again, the hidden objects would be missed (they are off) and the images'
// alphas recorded as 0.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class UIDisablerForCreatives : public engine::Component {
public:
    static inline const std::string kDisableTag = "UIDisableForCreatives";
    static inline const std::string kHideTag = "UIHideForCreatives";

    // Whether the interface is shown (true at program start). Read by the
    // screen switcher, the leaderboard and the level manager's finish effects.
    static inline bool UIVisible = true;

    std::vector<engine::Ref<engine::GameObject>> toDisable;
    std::vector<engine::Ref<engine::GameObject>> toHide;
    // Parallel to toHide: each image's alpha before the hide.
    std::vector<float> defaultAlphas;

    // enable: show the interface (true) or hide it (false).
    void EnableUI(bool enable);

    // UIVisible back to true, as at program start.
    static void ResetForNewRun() { UIVisible = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect();
    // Opens the screen held back while hidden, if any.
    static void ReleaseHeldScreen();

    int subscription_ = 0;
    bool holdingHide_ = false;
};
