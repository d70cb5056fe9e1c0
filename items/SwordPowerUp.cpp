#include "items/SwordPowerUp.h"

#include <typeinfo>

#include "actors/ActorLinks.h"
#include "actors/BaseActor.h"
#include "actors/PowerUpTypes.h"
#include "config/PowerUpsSO.h"

SwordPowerUp::SwordPowerUp() { PowerUpTypes::sword = &typeid(SwordPowerUp); }

void SwordPowerUp::ReadTuning(const PowerUpsSO& settings) {
    amountOfBoost = settings.swordAmountOfBoost;
    boostDuration = settings.swordDuration;
    actorRangeIncreaseCoefficient = settings.swordIncreaseActorRangeCoefficient;
}

void SwordPowerUp::PrepareAction(BaseActor* actor) {
    if (!actor) {
        ResetThis();
        ReturnToPool();
        return;
    }
    CountForGoal(actor, eLevelGoal::collectSwords);
    if (BasePowerUp* running = SameKindOn(*actor)) {
        running->endTime += boostDuration;
        ResetThis();
        ReturnToPool();
        return;
    }
    Attach(*actor);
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
    actor.setActorSpeed(defaultActorSpeed + amountOfBoost);
    DisableThisGO();
}

void SwordPowerUp::EndEffect(BaseActor* actor) {
    if (!actor) return;
    Detach(*actor);
    active = false;
    if (changedModes_) {
        actor->setDetectCollisionsRange(defaultActorRange);
        actor->inShovelMode = false;
        actor->EnableSpeedFX(false);
    }
    changedModes_ = false;
    actor->setActorSpeed(defaultActorSpeed);
}
