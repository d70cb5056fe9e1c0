#include "actors/BaseActor.h"

#include "actors/ActorLinks.h"
#include "actors/PowerUpTypes.h"
#include "platform/core/GameObject.h"

bool BaseActor::hasActivePowerUpOfKind(PowerUpKind kind) const {
    for (const HeldPowerUp* p : ActivePowerUps)
        if (p && p->kind() == kind) return true;
    return false;
}

engine::GameObject* BaseActor::SpawnDigOutFx(const engine::Template& fx, const glm::vec3& point,
                                             const glm::vec3& normal) const {
    if (!fx.valid()) return nullptr;
    engine::GameObject* copy = fx.instantiate(point - normal * 0.1f,
                                              engine::rotations::fromToRotation(glm::vec3(0.f, 1.f, 0.f), normal));
    if (copy && inRageMode)
        copy->transform().setLocalScale(copy->transform().localScale() * ActorLinks::powerUps().shroomsAmountOfBoost);
    return copy;
}
