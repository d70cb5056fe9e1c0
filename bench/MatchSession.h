#pragma once
// One headless game session for the match programs of bench/ (bench_match and
// match_end_state): a fresh data folder, the boot scene, the SDK stand-in with
// the match's tuning (level number 2, the bots asked for, no pause offer) and
// the first level scene. Seeded: two sessions made alike play alike.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "actors/ActorLinks.h"
#include "actors/Player.h"
#include "actors/PlumeController.h"
#include "bots/Autopilot.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "bots/CloudBot.h"
#include "bots/CloudLevelBrain.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/LevelScaleController.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
#include "content/actors/ActorContent.h"
#include "content/bots/BotContent.h"
#include "content/bots/LevelModeContent.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/Scenes.h"
#include "content/screens/LevelScreens.h"
#include "flow/GameManager.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "items/BasePowerUp.h"
#include "items/ObjectPooler.h"
#include "platform/core/World.h"
#include "platform/input/FakeJoystick.h"
#include "platform/nav/PathAgent.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"

namespace bench {

constexpr double kFrame = 1.0 / 60.0;

// How a session's level is built and tuned.
struct MatchOptions {
    int bots = 5;
    // Size of the "Points" pool, fixed; 0 or less: the pool as the content builds it.
    int foodCap = 150;
    // Every worm paints its ribbon (the level's plume mode).
    bool plume = true;
};

// The build's scenes as registerContent makes them, with the level's
// "Points" pool fixed at foodCap points.
inline void registerScenesWithFoodCap(engine::World& world, int foodCap) {
    world.registerScene(kBootSceneName, std::string("Scenes/") + kBootSceneName + ".scene",
                        [](engine::Scene&) {
                            engine::GameObject* object = engine::GameObject::create("GameManager");
                            object->addComponent<GameManager>()->useUIDisabler = false;
                            addEventsSenderToBoot();
                        });
    for (const std::string& name : levelSceneNames())
        world.registerScene(name, "Scenes/Levels/" + name + ".scene", [name, foodCap](engine::Scene&) {
            const LevelSceneObjects level = buildLevelScene(name);
            const LevelActorObjects actors = addPlayerToLevel(level, name);
            addBotsToLevel(level, actors);
            addLevelModeToLevel(level, actors, name);
            addScreensToLevel(level, name);
            if (actors.pool)
                for (PoolInfo& info : actors.pool->pools)
                    if (info.poolName == ObjectPooler::kPoints) {
                        info.poolSize = foodCap;
                        info.fixedSize = true;
                    }
        });
}

inline void resetClassWideState() {
    GameManager::ResetForNewRun();
    LevelManager::ResetForNewRun();
    LevelGoal::links = LevelGoal::Links{};
    LevelScaleController::ResetForNewRun();
    LevelOrderAndScale::ForgetLoadedOrder();
    GoalAndProgressionSettings::ForgetLoadedHistory();
    engine::PathAgent::setGraph(nullptr);
    ActorLinks::get() = ActorLinks{};
    BasePowerUp::powerUps.clear();
    PlumeController::PlumeControllers.clear();
    BotsController::links = BotsController::Links{};
    CloudBot::Instance = nullptr;
}

class Session {
public:
    explicit Session(const MatchOptions& options) {
        resetClassWideState();
        dir_ = std::filesystem::temp_directory_path() /
               ("orbit-bench-match-" + std::to_string(::getpid()) + "-" + std::to_string(options.bots));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Log::setEchoToStderr(false);
        engine::Store::shared().open(dir_);
        engine::Random::seed(20240);
        world_ = std::make_unique<engine::World>();
        world_->addSystem(std::make_unique<engine::PublisherSdkSystem>());
        sdk_ = std::make_unique<engine::SdkStandIn>(dir_);
        engine::PublisherSdk::setCurrent(sdk_.get());
        OrbitApp::init(*sdk_);
        if (options.foodCap > 0)
            registerScenesWithFoodCap(*world_, options.foodCap);
        else
            registerContent(*world_);

        // Level number 2 with the bots asked for; no pause offer during the match.
        nlohmann::json row = {{"number", 2},
                              {"botAmount", options.bots},
                              {"botSpeed", 2.7},
                              {"goal", 5},
                              {"goalAmount", 0},
                              {"swordsAmount", 3},
                              {"shroomsAmount", 3},
                              {"digAmount", 2},
                              {"suicideBotBrains", false},
                              {"stupidBots", false},
                              {"botsEvadePowerups", true},
                              {"splatoonMode", options.plume}};
        nlohmann::json other = row;
        other["number"] = 0;
        nlohmann::json config = {
            {"settingsByNumber",
             nlohmann::json{{"settingsList", {row}}, {"defaultForOtherLevelLaps", other}}.dump()},
            {"generalSettings", R"({"levelToStartShowTimeUI": 100000})"}};
        const std::filesystem::path file = dir_ / "remote-config.json";
        std::ofstream(file) << config.dump();
        sdk_->loadRemoteConfig(file);
        engine::Store& store = engine::Store::shared();
        store.setInt(GameManager::kCurrentLevelKey, 0);
        store.setInt(GameManager::kLevelNumberKey, 2);
        store.flush();

        world_->loadSceneNow(kBootSceneName);
        for (int i = 0; i < 600 && world_->activeScene().name() == kBootSceneName; ++i)
            world_->step(kFrame);
        for (int i = 0; i < 3; ++i)
            world_->step(kFrame);
    }
    ~Session() {
        Autopilot::setAutopilot(false);
        world_.reset();
        engine::PublisherSdk::setCurrent(nullptr);
        sdk_.reset();
        engine::Store::shared().openInMemory();
        resetClassWideState();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ready() const { return LevelManager::Instance() && Player::Instance && BotsController::Instance; }

    // Starts the match on the autopilot; peaceful: every contact reach below
    // zero, so no worm kills another and the match runs as long as it is played.
    void startMatch(bool peaceful) {
        Player& player = *Player::Instance;
        if (peaceful) {
            player._detectCollisionsRange = -1.f;
            player.setDetectCollisionsRange(-1.f);
        }
        LevelManager::Instance()->StartLevel();
        if (peaceful)
            for (const engine::Ref<Bot>& ref : BotsController::Instance->spawnedBots)
                if (Bot* bot = ref.get())
                    bot->_detectCollisionsRange = -1.f;
        Autopilot::setAutopilot(true);
    }

    engine::World& world() { return *world_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::SdkStandIn> sdk_;
    engine::FakeJoystick joystick_;
};

} // namespace bench
