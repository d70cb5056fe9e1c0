/*
 * Enlarges the worm and sets its rage mode from the tuning read beforehand, then puts both back
 * when the effect ends.
 */
#include "items/ShroomPowerUp.h"

#include "actors/BaseActor.h"
#include "actors/PowerUpTypes.h"
#include "config/PowerUpsSO.h"

namespace {
constexpr float kNormalWormScale = 10.f;
}

void ShroomPowerUp::ReadTuning(const PowerUpsSO& settings) {
    amountOfBoost = settings.shroomsAmountOfBoost;
    boostDuration = settings.shroomsDuration;
}

void ShroomPowerUp::StartEffect(BaseActor& actor) {
    defaultActorScale = kNormalWormScale;
    // The old endTime counts as extra seconds here: at Now() 100 with a duration of 8, 0 gives 108
    // and 8 gives 116.
    endTime = Now() + boostDuration + endTime;
    actor.SetScale(amountOfBoost * kNormalWormScale);
    actor.inRageMode = true;
    DisableThisGO();
}

void ShroomPowerUp::EndEffect(BaseActor* actor) {
    if (!actor)
        return;
    Detach(*actor);
    actor->SetScale(defaultActorScale);
    actor->inRageMode = false;
}
