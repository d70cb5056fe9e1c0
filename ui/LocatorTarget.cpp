/*
 * Answers whether the camera can see the object this marker sits on. A cheap test of the
 * collider's box against the view comes first, and only a box that passes costs a ray.
 */
#include "ui/LocatorTarget.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"

void LocatorTarget::Awake() {
    if (engine::Camera* main = engine::Camera::main())
        camera = &main->gameObject();
    collider = getComponent<engine::Collider>();
}

bool LocatorTarget::CheckVisible(const std::array<engine::Plane, 6>& planes, uint32_t hidingMask) const {
    engine::Collider* own = collider.get();
    engine::GameObject* eye = camera.get();
    // Without a collider or a camera the bot counts as unseen, so its arrow is shown.
    if (!own || !eye)
        return false;
    const engine::Bounds box = own->bounds();
    if (!engine::Camera::testPlanesAABB(planes, box))
        return false;

    // The bot's own layer joins the mask so that the ray can land on the bot; with a clear line
    // and only hiding layers it would hit nothing and report false.
    const int ownLayer = own->gameObject().layer();
    const glm::vec3 origin = eye->transform().position();
    engine::RaycastHit hit;
    // Unlimited in length: the bot can be as far as the level is wide.
    if (!engine::Physics::raycast(origin, box.center() - origin, hit, std::numeric_limits<float>::infinity(),
                                  hidingMask | engine::layerBit(ownLayer), true))
        return false;
    // Any collider on the bot's layer counts as seen, so another object of that layer in front
    // does not hide it.
    return hit.collider == own || hit.collider->gameObject().layer() == ownLayer;
}
