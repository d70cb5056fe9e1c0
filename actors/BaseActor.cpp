/*
 * Searches a worm's active power-ups for a kind, passing over null entries.
 */
#include "actors/BaseActor.h"

#include "actors/PowerUpTypes.h"
#include "platform/core/GameObject.h"

bool BaseActor::hasActivePowerUpOfKind(PowerUpKind kind) const {
    for (const HeldPowerUp* p : ActivePowerUps)
        if (p && p->kind() == kind)
            return true;
    return false;
}
