#pragma once
// A set of the player's counts: worms killed, food eaten, swords, mushrooms
// and dig power-ups collected.
#include "foundation/Notification.h"

class IPlayerStats {
public:
    virtual ~IPlayerStats() = default;

    // Raised after each change of a count (one raise per change).
    virtual Kelp::Notification<>& onUpdated() = 0;

    virtual int WormsKilled() const = 0;
    virtual int CollectedFood() const = 0;
    virtual int CollectedSword() const = 0;
    virtual int CollectedMushrooms() const = 0;
    virtual int CollectedDig() const = 0;

    // Copies the five counts of target into this set without raising onUpdated.
    virtual void Clone(const IPlayerStats& target) = 0;
};
