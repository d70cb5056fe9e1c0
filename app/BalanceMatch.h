#pragma once
// One autopilot match of the balance report, played in its own process:
// `orbit --headless --balance-match N --seed S [--remote-config F]
// --data-dir DIR` boots on a fresh data folder as a player who has reached
// level number N, plays that level with the autopilot (closing the tutorial,
// the timed booster offer and the second-chance offer as a player who
// declines them would) and prints one JSON line on standard output:
//
//   {"level":N,"seed":S,"scene":"UFO_abstract","goal":"collectPoints",
//    "goalAmount":40,"result":"win"|"loss"|"unfinished",
//    "end":"goal"|"allBotsDead"|"playerKilled"|"botGoal"|"unfinished",
//    "killer":"Oscar"|null,"seconds":42.5,"playerLength":17,
//    "botsKilled":2,"bots":5}
//
// seconds are game seconds from the start button to the level's end (or to
// kMaxMatchSeconds); playerLength is the player's tail parts at the end (at
// the last moment it was alive when it died). The line depends only on the
// level number, the seed and the remote documents.
#include <csignal>

#include "app/Options.h"

namespace engine {
class World;
}

// Game seconds after which a match is reported unfinished.
constexpr double kMaxMatchSeconds = 300.0;

// Before the boot scene loads: the store says the player is at level number
// `levelNumber` (index levelNumber - 1).
void prepareBalanceMatch(int levelNumber);

// Plays the match and prints its line. Returns the process exit code (0 when
// a line was printed, 1 when the game never reached a level).
int runBalanceMatch(engine::World& world, const Options& options, volatile std::sig_atomic_t& stop);
