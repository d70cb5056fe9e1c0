#pragma once
// The player's counts of one match, in memory. A write of a negative value
// or of the value already held is ignored; any other write changes the
// count and raises onUpdated.
#include "stats/IPlayerStats.h"

class PlayerStats : public IPlayerStats {
public:
    Kelp::Notification<>& onUpdated() override { return onUpdated_; }

    int WormsKilled() const override { return wormsKilled; }
    int CollectedFood() const override { return collectedFood; }
    int CollectedSword() const override { return collectedSword; }
    int CollectedMushrooms() const override { return collectedMushrooms; }
    int CollectedDig() const override { return collectedDig; }

    void SetWormsKilled(int value) { Write(wormsKilled, value); }
    void SetCollectedFood(int value) { Write(collectedFood, value); }
    void SetCollectedSword(int value) { Write(collectedSword, value); }
    void SetCollectedMushrooms(int value) { Write(collectedMushrooms, value); }
    void SetCollectedDig(int value) { Write(collectedDig, value); }

    void Clone(const IPlayerStats& target) override;

private:
    void Write(int& counter, int value);

    int wormsKilled = 0;
    int collectedFood = 0;
    int collectedSword = 0;
    int collectedMushrooms = 0;
    int collectedDig = 0;
    Kelp::Notification<> onUpdated_;
};
