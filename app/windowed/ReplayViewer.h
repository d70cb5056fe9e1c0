#pragma once
// The replay viewer: a window showing a re-simulated recording from the
// frame its match's scene loaded (or --replay-from), without any input
// reaching the game. Keys: Space pauses; 1, 2, 3, 4 play at 0.5x, 1x, 2x, 4x;
// Left and Right jump 5 s back and on; Home goes back to the match's start;
// a click on the timeline jumps there; Esc or closing the window ends it.
// Going on re-simulates without drawing; going back restarts the program at
// the wanted frame (a world cannot run backwards). Returns the exit code.
#include <csignal>

#include "app/Options.h"

namespace engine {
class World;
namespace replay {
class ReplayPlayer;
}
} // namespace engine

int runReplayWindow(engine::World& world, engine::replay::ReplayPlayer& player, const Options& options,
                    long long matchStartFrame, volatile std::sig_atomic_t& stopSignal);
