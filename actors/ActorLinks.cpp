/*
 * Gives the actors one shared set of links and answers for a link left unset.
 */
#include "actors/ActorLinks.h"

#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"

ActorLinks& ActorLinks::get() {
    static ActorLinks links;
    return links;
}

PowerUpsSO ActorLinks::powerUps() {
    const ActorLinks& links = get();
    if (links.powerUpSettings)
        if (const PowerUpsSO* record = links.powerUpSettings())
            return *record;
    return DecodeDocument<PowerUpsSO>(OrbitGameConfig::Current());
}

bool ActorLinks::isBoosterActive(eBoosterType booster) {
    const ActorLinks& links = get();
    // The emptiness test must come first: calling an empty std::function throws.
    return links.boosterActive && links.boosterActive(booster);
}
