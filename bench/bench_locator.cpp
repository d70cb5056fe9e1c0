// The off-screen locator's physics step in a 21-bot match on the headless
// engine: for every bot one frustum box test and, when the box is in view,
// one ray from the camera, then the arrow's placement. Reported:
//   BM_LocatorStep21   time of one LocatorManager physics step (21 arrows);
//   arrows_shown       arrows opaque at the end (bots out of view or hidden).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "MatchSession.h"
#include "actors/ActorLinks.h"
#include "actors/Player.h"
#include "actors/PlumeController.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "bots/CloudBot.h"
#include "bots/CloudLevelBrain.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/LevelScaleController.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "flow/GameManager.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "items/BasePowerUp.h"
#include "platform/core/World.h"
#include "platform/nav/PathAgent.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"
#include "ui/LocatorManager.h"
#include "ui/ScreensReset.h"

namespace {

// Plays a 21-bot level far enough for its bots to be moving, then times the locator's physics step
// alone. The setup runs in a fixed order: class-wide state and the store come first, then the
// world and its SDK, the config file, the boot scene and the level start. The timed loop never
// steps the world, so its calls all work on the same standing scene.
constexpr double kFrame = 1.0 / 60.0;

// The class-wide values every bench session starts from (MatchSession.h),
// and the screens' own.
void resetClassWideState() {
    // The bench:: qualifier matters: without it the function would call itself.
    bench::resetClassWideState();
    ResetScreensForNewRun();
}

// Google Benchmark may call this several times while it settles the iteration count, so each call
// clears the directory, reseeds the generator and builds its own world.
void BM_LocatorStep21(benchmark::State& state) {
    resetClassWideState();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbit-bench-locator";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Log::setEchoToStderr(false);
    engine::Store::shared().open(dir);
    engine::Random::seed(20241);
    {
        engine::World world;
        world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
        engine::SdkStandIn sdk(dir);
        engine::PublisherSdk::setCurrent(&sdk);
        OrbitApp::init(sdk);
        registerContent(world);
        nlohmann::json row = {{"number", 2},
                              {"botAmount", 21},
                              {"botSpeed", 2.7},
                              {"goal", 5},
                              {"goalAmount", 0},
                              {"swordsAmount", 0},
                              {"shroomsAmount", 0},
                              {"digAmount", 0},
                              {"suicideBotBrains", false},
                              {"stupidBots", true},
                              {"botsEvadePowerups", false},
                              {"splatoonMode", false}};
        nlohmann::json other = row;
        other["number"] = 0;
        // Both settings are strings that hold JSON text, hence the dump() of the inner object.
        const nlohmann::json config = {
            {"settingsByNumber",
             nlohmann::json{{"settingsList", {row}}, {"defaultForOtherLevelLaps", other}}.dump()},
            {"generalSettings", R"({"levelToStartShowTimeUI": 100000})"}};
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before loadRemoteConfig reads it.
        std::ofstream(dir / "remote-config.json") << config.dump();
        sdk.loadRemoteConfig(dir / "remote-config.json");
        engine::Store::shared().setInt(GameManager::kCurrentLevelKey, 0);
        // Matches "number" 2 in the row with the 21 bots.
        engine::Store::shared().setInt(GameManager::kLevelNumberKey, 2);
        engine::Store::shared().flush();
        world.loadSceneNow(kBootSceneName);
        // Waits at most 600 frames, ten simulated seconds, for the boot scene to give way.
        for (int i = 0; i < 600 && world.activeScene().name() == kBootSceneName; ++i)
            world.step(kFrame);
        for (int i = 0; i < 3; ++i)
            world.step(kFrame);
        LevelManager* level = LevelManager::Instance();
        if (!level || !Player::Instance) {
            state.SkipWithError("the level did not load");
            return;
        }
        Player::Instance->_detectCollisionsRange = -1.f;
        level->StartLevel();
        // 180 frames at 1/60 s are three simulated seconds.
        for (int i = 0; i < 180; ++i)
            world.step(kFrame); // every bot set up and moving
        LocatorManager* locator = LocatorManager::Instance();
        // The 21 is the row's botAmount; with another number of arrows the time would not be that
        // of a 21-arrow step.
        if (!locator || locator->locators.size() != 21u) {
            state.SkipWithError("no locator with 21 arrows");
            return;
        }
        // Called directly rather than through world.step, so bots, physics and rendering stay out
        // of the time.
        for (auto _ : state)
            locator->FixedUpdate();
        state.counters["arrows_shown"] = static_cast<double>(locator->shownArrowBotNames().size());
        // Clears the global pointer while sdk still exists; sdk is destroyed at the end of this
        // block, just before the world declared ahead of it.
        engine::PublisherSdk::setCurrent(nullptr);
    }
    // Moves the store off the directory before that is deleted below.
    engine::Store::shared().openInMemory();
    resetClassWideState();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LocatorStep21)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
