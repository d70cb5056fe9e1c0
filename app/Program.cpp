#include "app/Program.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>

#include "app/ControlProtocol.h"
#include "content/Content.h"
#include "platform/core/World.h"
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

bool setUpServices(const Options& options) {
    engine::DataDir::Result dir = engine::DataDir::prepare(options.dataDir);
    if (dir.ready) {
        engine::Log::openFile(dir.path / engine::Log::kFileName);
        engine::Store::shared().open(dir.path);
    } else {
        engine::Log::error("The data folder " + dir.path.string() + " cannot be used (" + dir.error +
                           "); saves stay in memory for this run");
        engine::Store::shared().openInMemory();
    }
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(
                                       std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::seed(seed);
    engine::Log::info("Random seed " + std::to_string(seed));
    return true;
}

void shutDown(engine::World& world) {
    world.quit();
    engine::Store::shared().flush();
    engine::Log::closeFile();
}

int runControl(engine::World& world, std::istream& in) {
    ControlProtocol protocol(world);
    std::string line;
    while (!stopSignal && !protocol.quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << protocol.handleLine(line) << '\n' << std::flush;
    }
    return 0;
}

} // namespace

int runProgram(const Options& options) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    setUpServices(options);
    engine::World world;
    registerContent(world);

    if (!options.scene.empty())
        world.loadSceneNow(options.scene);
    else if (world.sceneCount() > 0)
        world.loadSceneNow(world.sceneNameByBuildIndex(0));

    int code = 0;
    bool headless = options.headless;
#ifdef ORBIT_HAS_RENDER
    if (!headless) {
        code = runWindowed(world, options, stopSignal);
        shutDown(world);
        return code;
    }
#else
    if (!headless) std::fprintf(stderr, "orbit: built without a window; running headless\n");
#endif
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) {
            engine::Log::error("Cannot read the script " + options.script);
            code = 1;
        } else {
            code = runControl(world, file);
        }
    } else if (options.control) {
        code = runControl(world, std::cin);
    } else {
        // The headless demo: the game plays itself for a while.
        while (!stopSignal && !world.quitting() && world.time().time() < 10.0) world.step(kHeadlessFrame);
    }
    shutDown(world);
    return code;
}
