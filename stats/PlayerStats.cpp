/*
 * Applies changes to the in-memory counts: the setters go through the guard in Write, while Clone
 * assigns the fields directly and so announces nothing.
 */
#include "stats/PlayerStats.h"

void PlayerStats::Write(int& counter, int value) {
    if (value < 0 || value == counter)
        return;
    counter = value;
    onUpdated_.raise();
}

void PlayerStats::Clone(const IPlayerStats& target) {
    wormsKilled = target.WormsKilled();
    collectedFood = target.CollectedFood();
    collectedSword = target.CollectedSword();
    collectedMushrooms = target.CollectedMushrooms();
    collectedDig = target.CollectedDig();
}
