#pragma once
#include <utility>
#include <vector>
// A joystick that steers the player's worm by itself, so that headless
// matches play out: it heads for the nearest food point, prey or power-up
// ahead (on a cloud level, with nothing in sight, toward the cloud),
// turns away from bot heads and tails that lie in its way, and otherwise
// keeps going straight. While switched on it is the current joystick; the
// player's steering reads it as it reads a finger.
//
// The stick direction is worked out once per frame (the first time the
// player asks), from the worm's heading, the camera's axes and what lies
// around the worm.
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/input/Joystick.h"

namespace engine {
class GameObject;
}

class Autopilot : public engine::Joystick {
public:
    // Reach of the look for food and power-ups, world units.
    static constexpr float kFoodSearchRadius = 7.f;
    // About the radius of a food point's collider (world units): food this
    // much beyond the eating reach is not yet touching it.
    static constexpr float kItemRadius = 0.3f;
    static constexpr double kGiveUpSeconds = 2.5;
    static constexpr double kIgnoreSeconds = 10.0;
    // How far ahead bot heads and tails count as in the way.
    static constexpr float kLookAhead = 2.5f;
    // Seconds between two choices of a target.
    static constexpr double kRetargetInterval = 0.3;

    // The autopilot of the program.
    static Autopilot& shared();
    // Switches the autopilot on (it becomes the current joystick) or off
    // (the joystick the program had before is current again).
    static void setAutopilot(bool on);
    static bool autopilotOn();

    glm::vec2 direction() const override;

private:
    // The world direction the worm should crawl in now.
    glm::vec3 desiredDirection() const;
    void chooseTarget() const;
    bool isIgnored(const engine::GameObject& item) const;

    mutable long long computedFrame_ = -1;
    mutable glm::vec2 stick_{0.f};
    mutable engine::Ref<engine::GameObject> target_;
    mutable double nextRetarget_ = 0.0;
    // The item aimed at since when; an item not reached within kGiveUpSeconds
    // (it lies inside the worm's turning circle, or keeps slipping away) is
    // passed over for kIgnoreSeconds, so that the worm never circles on it.
    mutable double targetSince_ = 0.0;
    mutable std::vector<std::pair<engine::Ref<engine::GameObject>, double>> ignored_;
    engine::Joystick* previous_ = nullptr;
    bool on_ = false;
};

// The program's switch: the autopilot steers the player's worm, or not.
void setAutopilot(bool on);
