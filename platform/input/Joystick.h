#pragma once
// The on-screen joystick as the game reads it: a direction of two components,
// x to the right and y up, each in -1..1 and together no longer than 1
// (0, 0 at rest).
//
// The game reads Joystick::current(); the program decides what drives it. By
// default that is the shared JoystickInput, which the windowed program feeds
// from touches or the mouse (press, drag, release) or from keys; tests install
// a FakeJoystick (FakeJoystick.h).
#include <glm/vec2.hpp>

namespace engine {

class Joystick {
public:
    virtual ~Joystick() = default;

    virtual glm::vec2 direction() const = 0;
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }

    // The active source: the one installed last, else the shared JoystickInput.
    static Joystick& current();
    // Installs a source (nullptr: back to the shared JoystickInput). The
    // caller keeps ownership and must uninstall it before it goes away.
    static void setCurrent(Joystick* source);

    // Clamps each component to -1..1 and the length to 1; non-finite values count as 0.
    static glm::vec2 clampDirection(glm::vec2 v);
};

// A floating on-screen stick driven by pointer positions (screen pixels, y
// up or down as given: the direction is taken as reported), or set directly.
// The stick's centre is where the press began; the direction is the offset
// from the centre divided by the radius, with a dead zone near the centre.
class JoystickInput : public Joystick {
public:
    // The shared instance that Joystick::current() falls back to.
    static JoystickInput& shared();

    glm::vec2 direction() const override { return direction_; }

    // Sets the direction directly (keys, a gamepad stick); clamped.
    void setDirection(glm::vec2 direction) { direction_ = clampDirection(direction); }

    void press(glm::vec2 point);
    void drag(glm::vec2 point);
    void release();
    bool pressed() const { return pressed_; }
    glm::vec2 centre() const { return centre_; }

    // Pixels of offset that give a full deflection.
    void setRadius(float pixels) { radius_ = pixels > 1.0f ? pixels : 1.0f; }
    float radius() const { return radius_; }
    // Deflections (0..1) at or below this read as rest.
    void setDeadZone(float fraction) { deadZone_ = fraction < 0 ? 0 : fraction > 0.9f ? 0.9f : fraction; }
    float deadZone() const { return deadZone_; }

    // Back to rest, not pressed.
    void reset();

private:
    glm::vec2 direction_{0.0f};
    glm::vec2 centre_{0.0f};
    bool pressed_ = false;
    float radius_ = 100.0f;
    float deadZone_ = 0.0f;
};

} // namespace engine
