#include "actors/BaseActor.h"

#include "actors/PowerUpTypes.h"
#include "platform/core/GameObject.h"
#include "items/BasePowerUp.h"

bool PowerUpTypes::isExactly(const BasePowerUp* powerUp, const std::type_info* type) {
    return powerUp && type && typeid(*powerUp) == *type;
}

bool BaseActor::hasActivePowerUpOfExactType(const std::type_info* type) const {
    for (const BasePowerUp* p : ActivePowerUps)
        if (PowerUpTypes::isExactly(p, type)) return true;
    return false;
}
