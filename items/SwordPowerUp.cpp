#include "items/SwordPowerUp.h"

#include "actors/ActorLinks.h"
#include "actors/BaseActor.h"
#include "actors/PowerUpTypes.h"
#include "config/PowerUpsSO.h"

void SwordPowerUp::ReadTuning(const PowerUpsSO& settings) {
    amountOfBoost = settings.swordAmountOfBoost;
    boostDuration = settings.swordDuration;
    actorRangeIncreaseCoefficient = settings.swordIncreaseActorRangeCoefficient;
}

void SwordPowerUp::StartEffect(BaseActor& actor) {
    // endTime holds what duplicates stacked on before the start.
    endTime = Now() + boostDuration + endTime;
    changedModes_ = !ActorLinks::isBoosterActive(eBoosterType::sword);
    if (changedModes_) {
        actor.EnableSpeedFX(true);
        defaultActorRange = actor.detectCollisionsRange();
        actor.setDetectCollisionsRange(defaultActorRange * actorRangeIncreaseCoefficient);
        actor.inShovelMode = true;
    }
    defaultActorSpeed = actor.actorSpeed();
    boostedAtStart_ = actor.boostedFromPlume;
    actor.setActorSpeed(defaultActorSpeed + amountOfBoost);
    DisableThisGO();
}

void SwordPowerUp::EndEffect(BaseActor* actor) {
    if (!actor)
        return;
    Detach(*actor);
    active = false;
    if (changedModes_) {
        actor->setDetectCollisionsRange(defaultActorRange);
        actor->inShovelMode = false;
        actor->EnableSpeedFX(false);
    }
    changedModes_ = false;
    // The speed the actor had at the start, unless its plume boost began or
    // ended meanwhile: the speed it had then belongs to the other state (a
    // worm would keep the plume speed off its ribbon, or lose it on it).
    if (actor->boostedFromPlume == boostedAtStart_)
        actor->setActorSpeed(defaultActorSpeed);
    else
        actor->setActorSpeed(actor->boostedFromPlume ? actor->defaultSpeed * actor->plumeSpeedMult
                                                     : actor->defaultSpeed);
}
