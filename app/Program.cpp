#include "app/Program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/BalanceMatch.h"
#include "app/ControlProtocol.h"
#include "app/GameControl.h"
#include "app/GameSounds.h"
#include "app/HeadlessDemo.h"
#include "app/Replays.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
#include "flow/GameManager.h"
#include "platform/audio/SoundCues.h"
#include "platform/core/World.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/BuildInfo.h"
#include "platform/services/DataDir.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"

#ifdef ORBIT_HAS_RENDER
#include "app/windowed/ReplayViewer.h"
#include "app/windowed/WindowedGame.h"
#include "render/GlWindow.h"
#endif

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void onSignal(int) {
    stopSignal = 1;
}

// The data folder, the log file, the store and the random seed. Returns the
// data folder, or an empty path when none can be used (saves stay in memory).
std::filesystem::path setUpServices(const Options& options) {
    engine::DataDir::Result dir = engine::DataDir::prepare(options.dataDir);
    std::filesystem::path usable;
    if (dir.ready) {
        engine::Log::openFile(dir.path / engine::Log::kFileName);
        engine::Store::shared().open(dir.path);
        usable = dir.path;
    } else {
        engine::Log::error("The data folder " + dir.path.string() + " cannot be used (" + dir.error +
                           "); saves stay in memory for this run");
        engine::Store::shared().openInMemory();
    }
    uint64_t seed = options.seed
                        ? *options.seed
                        : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    if (options.level > 0) {
        // As if a previous run had reached that level; the game repairs an
        // index its level order does not have.
        engine::Store::shared().setInt("currentLevel", options.level - 1);
        engine::Store::shared().setInt("currLvlSdk", options.level);
        engine::Store::shared().flush();
    }
    engine::Random::seed(seed);
    engine::Log::info("Random seed " + std::to_string(seed));
    return usable;
}

void noteReplayedCommand(const std::string& line, const std::string& answer);

int runControl(engine::World& world, engine::SdkStandIn& sdk, std::istream& in) {
    ControlProtocol protocol(world);
    installGameCommands(protocol, sdk);
    protocol.setStopCheck([] { return stopSignal != 0; });
    std::string line;
    bool tooLong = false;
    while (!stopSignal && !protocol.quitRequested() && ControlProtocol::readLine(in, line, tooLong)) {
        if (tooLong) {
            std::cout << ControlProtocol::tooLongAnswer() << '\n' << std::flush;
            continue;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const std::string answer = protocol.handleLine(line);
        noteReplayedCommand(line, answer);
        std::cout << answer << '\n' << std::flush;
    }
    return 0;
}

// The commands that change the game without a click (a click records itself)
// go into the replay, so that its re-simulation does them at the same frame.
void noteReplayedCommand(const std::string& line, const std::string& answer) {
    engine::replay::InputRecorder* recorder = activeRecorder();
    if (!recorder || line.size() > 65536)
        return;
    const nlohmann::ordered_json command = nlohmann::ordered_json::parse(line, nullptr, false);
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string())
        return;
    const std::string name = command["cmd"].get<std::string>();
    if (name != "kill" && name != "give" && name != "ads" && name != "autopilot")
        return;
    if (answer.find("\"ok\":true") == std::string::npos)
        return;
    recorder->note("cmd", {{"cmd", command}});
}

// Plays a replay file: headless, a re-simulation checked against the
// recorded hashes; windowed, the viewer.
int runReplay(const Options& options) {
    std::string error;
    std::optional<ReplaySetup> setup = loadReplay(options.replay, error);
    if (!setup) {
        std::fprintf(stderr, "orbit: cannot play the replay %s: %s\n", options.replay.c_str(), error.c_str());
        return 2;
    }
    // Nothing of the player's is touched: an in-memory store holding the
    // recorded values, no data folder, no log file.
    engine::Store::shared().openInMemory();
    applyReplayStore(*setup);
    engine::World world;
    world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
    auto sdk = std::make_unique<engine::SdkStandIn>();
    engine::PublisherSdk::setCurrent(sdk.get());
    OrbitApp::init(*sdk);
    applyReplayStart(*setup, *sdk);
    registerContent(world);
    setAutopilotEnabled(setup->autopilot);
    engine::replay::ReplayPlayer& player = world.addSystem(makeReplayPlayer(world, *setup, *sdk));
    engine::Random::setState(setup->random);
    if (!setup->scene.empty() && world.buildIndexOf(setup->scene) >= 0)
        world.loadSceneNow(setup->scene);
    else if (world.sceneCount() > 0)
        world.loadSceneNow(world.sceneNameByBuildIndex(0));

    int code = 0;
#ifdef ORBIT_HAS_RENDER
    if (!options.headless)
        code = runReplayWindow(world, player, options, setup->matchStartFrame, stopSignal);
    else
#endif
        code = verifyReplay(world, player, stopSignal);
    world.quit();
    engine::PublisherSdk::setCurrent(nullptr);
    return code;
}

} // namespace

int runProgram(const Options& options) {
    // No SA_RESTART: a read of the control input waiting for the next line is
    // interrupted, so that the program ends at once.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (!options.replay.empty()) {
        engine::Log::setStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
        return runReplay(options);
    }
    // A quiet console: errors on stderr, everything in orbit.log. The version
    // is the log's first entry (kept until the file opens).
    engine::Log::setStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
    engine::Log::info("Orbit " + engine::BuildInfo::describe());
    std::filesystem::path dataDir = setUpServices(options);
    // Without a log file the warnings would be lost: they go to stderr then.
    if (!options.verbose && !engine::Log::isFileOpen())
        engine::Log::setStderrLevel(engine::LogLevel::Warning);
    if (options.rayIsa)
        engine::CollisionWorld::setRayIsa(*options.rayIsa);
    if (options.balanceMatch > 0)
        prepareBalanceMatch(options.balanceMatch);

    engine::World world;
    world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
    std::unique_ptr<engine::SdkStandIn> sdk = dataDir.empty() ? std::make_unique<engine::SdkStandIn>()
                                                              : std::make_unique<engine::SdkStandIn>(dataDir);
    engine::PublisherSdk::setCurrent(sdk.get());
    OrbitApp::init(*sdk);
    if (!options.remoteConfig.empty())
        sdk->loadRemoteConfig(options.remoteConfig);
    registerContent(world);
    setAutopilotEnabled(options.autopilot);
    // The sounds are named in every run (the protocol's `sounds`); only the
    // windowed program plays them.
    engine::SoundCues::shared().reset();
    world.addSystem(std::make_unique<GameSounds>(sdk.get()));
#ifdef ORBIT_HAS_RENDER
    if (!options.headless) {
        // A player sees the simulated advertisements for a few seconds; the
        // boot reads the display's refresh rate before the window opens.
        sdk->setAdDuration(3.0);
        if (const char* ad = std::getenv("ORBIT_AD_SECONDS"))
            sdk->setAdDuration(std::atof(ad));
        GameManager::displayRefreshRate = render::probeDisplayRefreshRate();
    }
#endif
    // Every run but the balance report's own matches is recorded; the
    // windowed loop's frames are of the display's length, so each is kept.
    if (options.balanceMatch == 0) {
        startRecording(world, options, dataDir.empty() ? std::filesystem::path() : dataDir / "replays",
                       options.headless, sdk->adDuration(), GameManager::displayRefreshRate);
        listenForWatchReplay(options);
    }

    if (!options.scene.empty()) {
        if (world.buildIndexOf(options.scene) < 0) {
            std::fprintf(stderr, "orbit: no scene named %s\n", options.scene.c_str());
            engine::PublisherSdk::setCurrent(nullptr);
            return 2;
        }
        world.loadSceneNow(options.scene);
    } else if (world.sceneCount() > 0) {
        world.loadSceneNow(world.sceneNameByBuildIndex(0));
    }

    int code = 0;
#ifdef ORBIT_HAS_RENDER
    if (!options.headless) {
        code = runWindowed(world, options, stopSignal);
        if (code == kNoWindow) {
            // No display (or no OpenGL 3.3): the headless demo, as make play
            // runs it on such machines.
            setAutopilotEnabled(true);
            code = runHeadlessDemo(world, options, stopSignal);
        }
        world.quit();
        stopRecording();
        engine::Store::shared().flush();
        engine::PublisherSdk::setCurrent(nullptr);
        engine::Log::closeFile();
        return code;
    }
#else
    if (!options.headless)
        std::fprintf(stderr, "orbit: this build has no window; running headless\n");
#endif
    if (options.balanceMatch > 0) {
        code = runBalanceMatch(world, options, stopSignal);
    } else if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) {
            engine::Log::error("Cannot read the script " + options.script);
            code = 1;
        } else {
            code = runControl(world, *sdk, file);
        }
    } else if (options.control) {
        code = runControl(world, *sdk, std::cin);
    } else {
        code = runHeadlessDemo(world, options, stopSignal);
    }
    world.quit();
    stopRecording();
    engine::Store::shared().flush();
    engine::PublisherSdk::setCurrent(nullptr);
    engine::Log::closeFile();
    return code;
}
