#include "actors/WormMouth.h"

#include "actors/BaseActor.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

int WormMouth::ScoreForScale(const glm::vec3& scale) {
    auto is = [&](float s) { return glm::length(scale - glm::vec3(s)) < 1e-5f; };
    if (is(1.f)) return 1;
    if (is(1.5f)) return 2;
    if (is(2.f)) return 3;
    return 1;
}

bool WormMouth::IsAhead(const engine::Transform& worm, const engine::Transform& point) {
    return !(glm::dot(worm.forward(), point.position() - worm.position()) < kDepth);
}

glm::vec3 WormMouth::MouthPoint(const engine::Transform& worm) { return worm.position() + worm.forward() * kDepth; }

void WormMouth::Swallow(BaseActor& worm, engine::GameObject& point, int score) {
    if (PoolObject* pooled = point.getComponent<PoolObject>())
        pooled->MoveToActorThenAddScore(MouthPoint(worm.transform()), &worm, score, score);
}

void WormMouth::Take(BaseActor& worm, engine::GameObject& object, BasePowerUp* powerUp) {
    if (PoolObject* pooled = object.getComponent<PoolObject>())
        pooled->MoveToActorThenActivatePowerUp(MouthPoint(worm.transform()), &worm, powerUp);
}
