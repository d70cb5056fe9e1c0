#pragma once
// Lets the buttons under its object be pressed only while the level is in one
// stage, through the canvas group on the same object.
//
// The countdown screen uses it for the pause: its screen comes up three
// seconds before the level manager pauses the game, and leaving it before the
// pause (declining, or a booster pick that resumes) would let the pause come
// afterwards with no screen left to resume from.
#include "config/SharedTypes.h"
#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
}

class PressableInStage : public engine::Component {
public:
    // Editor value.
    eLevelStage stage = eLevelStage::pause;
    // Editor value: the canvas group it drives; the first on its object when none.
    engine::CanvasGroup* group = nullptr;

    void OnEnable() override { Refresh(); }
    // After the routines, so that a pause begun this frame counts for presses between frames.
    void LateUpdate() override { Refresh(); }
    // Sets the canvas group's interactable flag for the stage of now.
    void Refresh();

private:
    engine::CanvasGroup* group_ = nullptr;
};
