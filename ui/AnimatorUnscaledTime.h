#pragma once
// Sets the animator on the same object to play in real time, so that it
// keeps animating while the game's time scale is 0.
#include "platform/core/Component.h"

class AnimatorUnscaledTime : public engine::Component {
public:
    void Awake() override;
};
