#pragma once
// The marker the off-screen locator puts on a tracked bot's object. It
// answers whether the camera sees the bot: the bot's collider box must touch
// the view frustum, and a ray from the camera toward the middle of that box
// must reach the bot before anything on the hiding layers (the level object)
// does. A bot inside the view but behind the level object counts as unseen.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Camera.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class LocatorTarget : public engine::Component {
public:
    // The collider on the same object (the bot's head trigger), taken when created.
    engine::Ref<engine::Collider> collider;
    // The main camera's object, taken when created.
    engine::Ref<engine::GameObject> camera;

    // True when the bot is in view and not hidden. hidingMask: the layers
    // that can stand between the camera and the bot. The ray also sees the
    // bot's own layer (its head and its tail), so that the bot can be
    // reached; a first hit on that layer counts as reaching the bot (its own
    // tail in front of its head does not hide it). False without a collider
    // or a camera.
    bool CheckVisible(const std::array<engine::Plane, 6>& planes, uint32_t hidingMask) const;

    void Awake() override;
};
