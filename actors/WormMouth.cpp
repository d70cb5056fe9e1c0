/*
 * Judges food by size and direction and leaves the flight itself to callbacks in ActorLinks; with
 * its callback unset, Swallow does nothing and Take answers nullptr.
 */
#include "actors/WormMouth.h"

#include "actors/ActorLinks.h"
#include "actors/BaseActor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

int WormMouth::ScoreForScale(const glm::vec3& scale) {
    // Compares all three axes at once, so an uneven scale such as (1.5, 1.5, 1) lies 0.5 away from
    // 1.5 and scores 1.
    auto is = [&](float s) { return glm::length(scale - glm::vec3(s)) < 1e-5f; };
    if (is(1.f))
        return 1;
    if (is(1.5f))
        return 2;
    if (is(2.f))
        return 3;
    return 1;
}

bool WormMouth::IsAhead(const engine::Transform& worm, const engine::Transform& point) {
    // A point 1 unit aside but only 0.2 ahead gives 0.2 and fails; a value equal to kDepth passes.
    return !(glm::dot(worm.forward(), point.position() - worm.position()) < kDepth);
}

glm::vec3 WormMouth::MouthPoint(const engine::Transform& worm) {
    return worm.position() + worm.forward() * kDepth;
}

void WormMouth::Swallow(BaseActor& worm, engine::GameObject& point, int score) {
    if (const auto& swallow = ActorLinks::get().swallowPoint)
        swallow(point, worm, MouthPoint(worm.transform()), score);
}

HeldPowerUp* WormMouth::Take(BaseActor& worm, engine::GameObject& object) {
    const auto& take = ActorLinks::get().takePowerUp;
    return take ? take(object, worm, MouthPoint(worm.transform())) : nullptr;
}
