#pragma once
// Command-line options of the orbit program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::string dataDir;      // --data-dir DIR
    std::string remoteConfig; // --remote-config FILE
    std::optional<uint64_t> seed;
    std::string scene;    // --scene NAME: open a level scene directly
    bool control = false; // --control: the protocol on stdin/stdout
    std::string script;   // --script FILE: the protocol's commands from a file
    bool autopilot = false;
    int levels = 3; // --levels N for the headless demo
    // --level N: start at level number N (index N - 1), as if a previous run
    // had stored it; 0 keeps what the data folder holds.
    int level = 0;
    std::string screenshot;
    double screenshotAfter = 3.0;
    int width = 1280, height = 720;
    bool help = false;
    bool version = false;              // --version: print the version and exit
    bool verbose = false;              // --verbose: information and warnings on stderr too
    std::optional<std::string> rayIsa; // --ray-isa NAME: Embree's instruction set (diagnostics)
    std::string writeIcon; // --write-icon FILE: draw the game's icon (--size NxN) into a PNG and exit
    // --balance-match N: play level number N once for the balance report and
    // print its result line (the balance command starts these itself).
    int balanceMatch = 0;
    // --replay FILE: show a recorded match (windowed) or re-simulate it
    // (--headless); --verify: check it against its recorded hashes.
    std::string replay;
    bool verify = false;
    // --replay-from FRAME: the viewer starts showing at that frame (its
    // timeline scrub restarts the program with it).
    long long replayFrom = -1;
    double replaySpeed = 1.0;
};

// Parses argv; on a bad option fills error and returns false.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* optionsUsage();
