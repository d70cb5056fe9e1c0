#pragma once
// Replays of the program's matches. Every run of the program (windowed or
// headless, but not the balance report's own matches) records its inputs from
// the first frame; whenever a level ends and its end screen shows, the run so
// far is written to DATA/replays/ as one replay file of that match (a match
// is re-simulated from the program's start, so the file holds everything
// before it too; its header says at which frame the match's scene loaded).
// The last 20 files are kept.
//
// `orbit --headless --replay FILE --verify` re-simulates a file and checks
// each frame's hash and the end state's hash: exit 0 when equal, 1 (with the
// first differing frame on standard error) when not, 2 when the file cannot be
// played (damaged, another format version, or recorded by another build of
// the program). `orbit --replay FILE` shows it in the window.
//
// A replay reads only its file: the store is an in-memory copy of the values
// recorded at the start, nothing is written to any data folder.
#include <csignal>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/services/Random.h"

namespace engine {
class World;
class SdkStandIn;
} // namespace engine

// Files kept in DATA/replays/.
constexpr int kReplaysKept = 20;

// The simulation's hash after a frame: the random generator, the clock, the
// stage, the worms' places, headings, lengths and lives.
uint32_t simulationFrameHash();
// The hash of the whole state the control protocol reports.
std::string endStateHash();

// The recorder of this run, or nullptr (the program's own direct calls into
// the game, which are inputs too, note themselves through it).
engine::replay::InputRecorder* activeRecorder();

// Starts recording this run (before the boot scene loads). replaysDir empty:
// nothing is written (no usable data folder).
void startRecording(engine::World& world, const Options& options, const std::filesystem::path& replaysDir,
                    bool fixedFrames, double adDuration, int displayRefreshRate);
void stopRecording();
// The replay file written last in this run, or empty.
std::filesystem::path latestReplay();
// WATCH REPLAY: windowed, opens the viewer on the latest replay in a program
// of its own (the game waits on its end screen); headless, logs where the
// file is.
void listenForWatchReplay(const Options& options);

// What the program needs to start a world as a replay's run was started.
struct ReplaySetup {
    engine::replay::Recording recording;
    uint64_t seed = 0;
    engine::RandomGenerator::State random;
    bool autopilot = false;
    bool windowed = false;
    std::string scene;
    double adDuration = 0;
    int displayRefreshRate = 0;
    int64_t matchStartFrame = 0;
};
// Reads and checks a replay file (format version and program build); nullopt
// with the reason otherwise.
std::optional<ReplaySetup> loadReplay(const std::filesystem::path& file, std::string& error);
// The store values recorded at the start (into the in-memory store).
void applyReplayStore(const ReplaySetup& setup);
// The remote documents, the advertisement length and the refresh rate of the
// replay's start (the random generator's state is set by the caller just
// before the first scene loads, where it was recorded).
void applyReplayStart(const ReplaySetup& setup, engine::SdkStandIn& sdk);
// The player system for the world, handling the program's own event kinds.
std::unique_ptr<engine::replay::ReplayPlayer> makeReplayPlayer(engine::World& world, const ReplaySetup& setup,
                                                               engine::SdkStandIn& sdk);
// Re-simulates to the end and checks; prints the outcome. The exit code.
int verifyReplay(engine::World& world, engine::replay::ReplayPlayer& player,
                 volatile std::sig_atomic_t& stop);
