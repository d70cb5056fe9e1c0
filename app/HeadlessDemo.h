#pragma once
#include <csignal>

#include "app/Options.h"

namespace engine {
class World;
}

// The headless demo: plays through the levels (with the autopilot when asked),
// printing one line per level (scene, goal, result, time) and a summary on
// standard output. Stops after options.levels levels.
int runHeadlessDemo(engine::World& world, const Options& options, volatile std::sig_atomic_t& stop);

// Switches the player's autopilot (the bots' helper provides the strategy).
void setAutopilotEnabled(bool on);
