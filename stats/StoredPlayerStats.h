#pragma once
// The player's all-time counts, each a persistent integer (default 0,
// registered with the KeepsakeManager) under the tracker's name followed by
// "_TWK" (worms killed), "_TFC" (food), "_TSC" (swords), "_TMC" (mushrooms)
// or "_TDC" (dig power-ups). A key enters the store at the first use of its
// count. Writes follow the persistent values' save type. A write of a
// negative value or of the value already held is ignored; any other write
// changes the count and raises onUpdated.
#include <memory>
#include <string>

#include "foundation/keepsake/PrefsInt.h"
#include "stats/IPlayerStats.h"

class StoredPlayerStats : public IPlayerStats {
public:
    explicit StoredPlayerStats(const std::string& name);

    Kelp::Notification<>& onUpdated() override { return onUpdated_; }

    int WormsKilled() const override { return wormsKilled->Value(); }
    int CollectedFood() const override { return collectedFood->Value(); }
    int CollectedSword() const override { return collectedSword->Value(); }
    int CollectedMushrooms() const override { return collectedMushrooms->Value(); }
    int CollectedDig() const override { return collectedDig->Value(); }

    void SetWormsKilled(int value) { Write(*wormsKilled, value); }
    void SetCollectedFood(int value) { Write(*collectedFood, value); }
    void SetCollectedSword(int value) { Write(*collectedSword, value); }
    void SetCollectedMushrooms(int value) { Write(*collectedMushrooms, value); }
    void SetCollectedDig(int value) { Write(*collectedDig, value); }

    // Writes the five counts of target into the persistent values.
    void Clone(const IPlayerStats& target) override;

private:
    void Write(Kelp::Keepsake::PrefsInt& counter, int value);

    std::shared_ptr<Kelp::Keepsake::PrefsInt> wormsKilled;
    std::shared_ptr<Kelp::Keepsake::PrefsInt> collectedFood;
    std::shared_ptr<Kelp::Keepsake::PrefsInt> collectedSword;
    std::shared_ptr<Kelp::Keepsake::PrefsInt> collectedMushrooms;
    std::shared_ptr<Kelp::Keepsake::PrefsInt> collectedDig;
    Kelp::Notification<> onUpdated_;
};
