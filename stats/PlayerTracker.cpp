/*
 * Holds one tracker per name and turns each reported action into a step of one in two sets of
 * counts, first the stored all-time set, then the in-memory set of the match. The step is worked
 * out by plusOne, and the setters decide whether it is taken and announced. A match reset touches
 * the in-memory set alone.
 */
#include "stats/PlayerTracker.h"

#include <climits>
#include <cstdint>

#include "platform/input/Haptics.h"

std::map<std::string, std::unique_ptr<PlayerTracker>>& PlayerTracker::trackers() {
    static std::map<std::string, std::unique_ptr<PlayerTracker>> registry;
    return registry;
}

PlayerTracker& PlayerTracker::GetTracker(const std::string& name) {
    auto& registry = trackers();
    auto it = registry.find(name);
    if (it == registry.end())
        it = registry.emplace(name, std::make_unique<PlayerTracker>(name)).first;
    // The map owns its trackers through pointers, so a returned reference stays good while further
    // trackers are registered.
    return *it->second;
}

void PlayerTracker::ResetAllLevelStats() {
    for (auto& [trackerName, tracker] : trackers())
        tracker->ResetLevelStats();
}

PlayerTracker::PlayerTracker(const std::string& trackerName) : totalStats(trackerName), name(trackerName) {}

namespace {

// The count after one more: the int that C#'s wrapping addition gives, which
// is negative (and so refused by the counter writes) past the largest int.
int plusOne(int count) {
    // Added in 64 bits because INT_MAX + 1 would overflow an int: 41 gives 42, while 2147483647
    // gives 2147483648, which is above INT_MAX and comes back as INT_MIN.
    int64_t next = static_cast<int64_t>(count) + 1;
    return next > INT_MAX ? INT_MIN : static_cast<int>(next);
}

} // namespace

void PlayerTracker::TrackAction(EActionType actionType) {
    switch (actionType) {
    case EActionType::WormKilled:
        engine::Haptics::current().medium();
        // The two sets are bounded separately: an all-time count held at INT_MAX leaves the match
        // count free to go on.
        totalStats.SetWormsKilled(plusOne(totalStats.WormsKilled()));
        if (int next = plusOne(levelStats.WormsKilled()); next >= 0)
            levelStats.SetWormsKilled(next);
        break;
    case EActionType::FoodCollected:
        totalStats.SetCollectedFood(plusOne(totalStats.CollectedFood()));
        if (int next = plusOne(levelStats.CollectedFood()); next >= 0)
            levelStats.SetCollectedFood(next);
        break;
    case EActionType::SwordCollected:
        totalStats.SetCollectedSword(plusOne(totalStats.CollectedSword()));
        if (int next = plusOne(levelStats.CollectedSword()); next >= 0)
            levelStats.SetCollectedSword(next);
        break;
    case EActionType::MushroomsCollected:
        totalStats.SetCollectedMushrooms(plusOne(totalStats.CollectedMushrooms()));
        if (int next = plusOne(levelStats.CollectedMushrooms()); next >= 0)
            levelStats.SetCollectedMushrooms(next);
        break;
    case EActionType::DigCollected:
        totalStats.SetCollectedDig(plusOne(totalStats.CollectedDig()));
        if (int next = plusOne(levelStats.CollectedDig()); next >= 0)
            levelStats.SetCollectedDig(next);
        break;
    }
}

void PlayerTracker::ResetLevelStats() {
    // Each write raises onUpdated only for a count that was not 0.
    levelStats.SetCollectedFood(0);
    // A listener called during these writes still sees the later counts at their old values: after
    // the food write, the kills may not yet be 0.
    levelStats.SetCollectedMushrooms(0);
    levelStats.SetCollectedSword(0);
    levelStats.SetWormsKilled(0);
    levelStats.SetCollectedDig(0);
}
