/*
 * Halves the inherited switch cooldown once, then aims each new point ahead, whatever the
 * turn-away flag says.
 */
#include "bots/StupidBrain.h"

StupidBrain::StupidBrain(engine::PathAgent* ai_, Bot* bot_) : BaseMovementBrain(ai_, bot_) {
    switchDirectionCooldown *= 0.5f;
}

void StupidBrain::ControlChoosingPoints() {
    ControlChoosingPointsWith(switchDirectionCooldown, 1.f);
}

void StupidBrain::ChooseNewPointToTravel(bool) {
    TravelTo(GetFrontPoint());
}
