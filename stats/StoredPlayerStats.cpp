/*
 * Binds the five counts to persistent integers and writes them either one at a time through Write,
 * which filters and announces, or all together through Clone, which does neither.
 */
#include "stats/StoredPlayerStats.h"

using Kelp::Keepsake::PrefsInt;

// For the tracker "PLAYER" the kills are kept under "PLAYER_TWK"; a changed suffix would start
// that count again from 0.
StoredPlayerStats::StoredPlayerStats(const std::string& name)
    : wormsKilled(PrefsInt::Create(name + "_TWK", 0, true)),
      collectedFood(PrefsInt::Create(name + "_TFC", 0, true)),
      collectedSword(PrefsInt::Create(name + "_TSC", 0, true)),
      collectedMushrooms(PrefsInt::Create(name + "_TMC", 0, true)),
      collectedDig(PrefsInt::Create(name + "_TDC", 0, true)) {}

void StoredPlayerStats::Write(PrefsInt& counter, int value) {
    if (value < 0 || value == counter.Value())
        return;
    counter.SetValue(value);
    onUpdated_.raise();
}

void StoredPlayerStats::Clone(const IPlayerStats& target) {
    wormsKilled->SetValue(target.WormsKilled());
    collectedFood->SetValue(target.CollectedFood());
    collectedSword->SetValue(target.CollectedSword());
    collectedMushrooms->SetValue(target.CollectedMushrooms());
    collectedDig->SetValue(target.CollectedDig());
}
