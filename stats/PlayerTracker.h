#pragma once
// The counts of one named player: per match in memory (LevelStats) and for
// all time in the persistent store (TotalStats). Trackers live in a
// process-wide registry by name for the program's run, so a tracker and its
// per-match counts survive scene loads. The game uses one, "PLAYER".
#include <map>
#include <memory>
#include <string>

#include "stats/EActionType.h"
#include "stats/PlayerStats.h"
#include "stats/StoredPlayerStats.h"

class PlayerTracker {
public:
    // The registered tracker of that name, made and registered first when
    // there is none.
    static PlayerTracker& GetTracker(const std::string& name);
    // ResetLevelStats() of every registered tracker (at each match start).
    static void ResetAllLevelStats();

    explicit PlayerTracker(const std::string& name);
    PlayerTracker(const PlayerTracker&) = delete;
    PlayerTracker& operator=(const PlayerTracker&) = delete;

    IPlayerStats& TotalStats() { return totalStats; }
    IPlayerStats& LevelStats() { return levelStats; }

    // Counts one action in both sets: the all-time count through its
    // persistent value, then the per-match count. A count that would pass
    // the largest int stays as it is. WormKilled also fires a medium haptic
    // pulse. Other values do nothing.
    void TrackAction(EActionType actionType);
    // Sets the per-match counts to 0 in the order food, mushrooms, swords,
    // kills, dig, raising onUpdated once for each count that was not 0.
    void ResetLevelStats();

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }

private:
    static std::map<std::string, std::unique_ptr<PlayerTracker>>& trackers();

    StoredPlayerStats totalStats;
    PlayerStats levelStats;
    std::string name;
};
