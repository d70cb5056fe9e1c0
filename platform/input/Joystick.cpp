/*
 * Picks the active joystick and turns pointer positions into a direction. A press fixes the
 * centre, drags measure from it, and release returns to rest.
 */
#include "platform/input/Joystick.h"

#include <cmath>

namespace engine {

namespace {
Joystick* installed = nullptr;
}

Joystick& Joystick::current() {
    return installed ? *installed : JoystickInput::shared();
}

void Joystick::setCurrent(Joystick* source) {
    installed = source;
}

glm::vec2 Joystick::clampDirection(glm::vec2 v) {
    if (!std::isfinite(v.x))
        v.x = 0;
    if (!std::isfinite(v.y))
        v.y = 0;
    v.x = v.x < -1.0f ? -1.0f : v.x > 1.0f ? 1.0f : v.x;
    v.y = v.y < -1.0f ? -1.0f : v.y > 1.0f ? 1.0f : v.y;
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Components are clamped first, so (3, 1) becomes (1, 1) and then about (0.71, 0.71).
    if (len > 1.0f)
        v /= len;
    return v;
}

JoystickInput& JoystickInput::shared() {
    static JoystickInput input;
    return input;
}

void JoystickInput::press(glm::vec2 point) {
    pressed_ = true;
    centre_ = point;
    direction_ = glm::vec2(0.0f);
}

void JoystickInput::drag(glm::vec2 point) {
    if (!pressed_)
        return;
    glm::vec2 v = (point - centre_) / radius_;
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // A non-finite length reads as rest. Beyond the dead zone the offset is not rescaled: with
    // radius 100 and dead zone 0.2, 30 pixels give 0.3.
    if (!std::isfinite(len) || len <= deadZone_) {
        direction_ = glm::vec2(0.0f);
        return;
    }
    if (len > 1.0f)
        v /= len;
    direction_ = v;
}

void JoystickInput::release() {
    pressed_ = false;
    direction_ = glm::vec2(0.0f);
}

void JoystickInput::reset() {
    // Leaves radius and dead zone as set.
    release();
    centre_ = glm::vec2(0.0f);
}

} // namespace engine
