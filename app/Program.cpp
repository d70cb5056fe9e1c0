#include "app/Program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/ControlProtocol.h"
#include "app/GameControl.h"
#include "app/HeadlessDemo.h"
#include "config/OrbitApp.h"
#include "flow/GameManager.h"
#include "content/Content.h"
#include "platform/core/World.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/DataDir.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"

#ifdef ORBIT_HAS_RENDER
#include "render/Window.h"
#endif

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void onSignal(int) { stopSignal = 1; }

constexpr double kHeadlessFrame = 1.0 / 60.0;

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
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(
                                       std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::seed(seed);
    engine::Log::info("Random seed " + std::to_string(seed));
    return usable;
}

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
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << protocol.handleLine(line) << '\n' << std::flush;
    }
    return 0;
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
    std::filesystem::path dataDir = setUpServices(options);

    engine::World world;
    world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
    std::unique_ptr<engine::SdkStandIn> sdk =
        dataDir.empty() ? std::make_unique<engine::SdkStandIn>() : std::make_unique<engine::SdkStandIn>(dataDir);
    engine::PublisherSdk::setCurrent(sdk.get());
    OrbitApp::init(*sdk);
    if (!options.remoteConfig.empty()) sdk->loadRemoteConfig(options.remoteConfig);
    registerContent(world);
    setAutopilotEnabled(options.autopilot);
#ifdef ORBIT_HAS_RENDER
    if (!options.headless) {
        // A player sees the simulated advertisements for a few seconds; the
        // boot reads the display's refresh rate before the window opens.
        sdk->setAdDuration(3.0);
        GameManager::displayRefreshRate = render::probeDisplayRefreshRate();
    }
#endif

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
        world.quit();
        engine::Store::shared().flush();
        engine::PublisherSdk::setCurrent(nullptr);
        engine::Log::closeFile();
        return code;
    }
#else
    if (!options.headless) std::fprintf(stderr, "orbit: this build has no window; running headless\n");
#endif
    if (!options.script.empty()) {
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
    engine::Store::shared().flush();
    engine::PublisherSdk::setCurrent(nullptr);
    engine::Log::closeFile();
    return code;
}
