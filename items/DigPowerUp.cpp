#include "items/DigPowerUp.h"

#include "actors/BaseActor.h"
#include "actors/PowerUpTypes.h"
#include "config/PowerUpsSO.h"

void DigPowerUp::ReadTuning(const PowerUpsSO& settings) {
    // The tuning has no dig boost; the field is read as the shroom's and not used.
    amountOfBoost = settings.shroomsAmountOfBoost;
    boostDuration = 0.f;
}

// A dig taken while digging, or while another dig is attached, is only counted.
bool DigPowerUp::AbsorbedBy(BaseActor& actor) {
    return actor.IsDigging() || SameKindOn(actor);
}

void DigPowerUp::StartEffect(BaseActor& actor) {
    endTime = Now();
    actor.Dig();
    DisableThisGO();
}

void DigPowerUp::EndEffect(BaseActor* actor) {
    if (actor)
        Detach(*actor);
}
