#pragma once
// Ignores presses on a screen for its first moments after it is shown, so
// that a tap meant for the screen before it (a moment late, as the second
// chance runs out and the lose screen comes) presses nothing. Works through
// its own canvas group on the screen's object.
#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
}

class PressGuard : public engine::Component {
public:
    // Seconds of real time after the screen is shown during which its
    // buttons cannot be pressed.
    static constexpr double kGuardSeconds = 0.3;

    // Editor value: the canvas group this guard drives (its own, on the screen).
    engine::CanvasGroup* group = nullptr;

    void OnEnable() override;
    void Update() override { Refresh(); }
    // After the routines, so that presses between frames see the state of now.
    void LateUpdate() override { Refresh(); }
    void Refresh();

private:
    double shownAt_ = 0;
};
