#pragma once
// A joystick for tests: the test sets the direction. While it lives it is the
// current joystick; it puts the previous one back when it goes.
#include "platform/input/Joystick.h"

namespace engine {

class FakeJoystick : public Joystick {
public:
    FakeJoystick() : previous_(&Joystick::current()) { Joystick::setCurrent(this); }
    ~FakeJoystick() override {
        if (&Joystick::current() == this)
            Joystick::setCurrent(previous_ == &JoystickInput::shared() ? nullptr : previous_);
    }
    FakeJoystick(const FakeJoystick&) = delete;
    FakeJoystick& operator=(const FakeJoystick&) = delete;

    glm::vec2 direction() const override { return direction_; }
    // Clamped as every joystick's direction is.
    void set(glm::vec2 direction) { direction_ = clampDirection(direction); }
    void set(float x, float y) { set(glm::vec2(x, y)); }
    void release() { direction_ = glm::vec2(0.0f); }

private:
    Joystick* previous_;
    glm::vec2 direction_{0.0f};
};

} // namespace engine
