// A whole 21-bot match on a prey level (the pizza) on the headless engine:
// ten minutes of game time with the player's worm on the autopilot and the
// preys walking, placed by the timer and by the segments worms lose, eaten
// by heads and tails. Reported, for plume mode off (0) and on (1):
//   sim_seconds_per_wall_second  game seconds played per second of wall time;
//   frame_us_minute_1            median cost of one frame around minute 1;
//   frame_us_minute_10           the same over the last ten seconds;
//   minute_10_over_minute_1      their ratio;
//   preys_minute_1, preys_minute_10  preys walking at those times (the
//                                "Preys" pool holds at most 60);
//   prey_steps_us_minute_1/10    median cost, at those times, of one frame's
//                                and one physics step's work of every prey
//                                walking (its walk, ground ray and touch);
//   preys_eaten                  preys eaten over the match.
//
// As in bench_match, worms do not kill each other (every contact reach is
// set below zero), so that all 21 bots still play at minute 10.
//
// ORBIT_BENCH_MATCH_SECONDS shortens the match for a quick look.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MatchSession.h"
#include "actors/ActorLinks.h"
#include "actors/Player.h"
#include "actors/PlumeController.h"
#include "bots/Autopilot.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "bots/CloudBot.h"
#include "bots/PreyBot.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/LevelScaleController.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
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

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames around minute 1 and minute 10 whose costs are compared.
constexpr double kWindow = 10.0;
// The pizza's place in the built-in level order.
constexpr int kPreyLevelIndex = 8;
constexpr int kBots = 21;

double matchSeconds() {
    const char* text = std::getenv("ORBIT_BENCH_MATCH_SECONDS");
    const double s = text ? std::atof(text) : 0.0;
    return s > 0.0 ? s : 600.0;
}

using bench::resetClassWideState;

class Session {
public:
    explicit Session(bool plume) {
        resetClassWideState();
        dir_ = std::filesystem::temp_directory_path() / ("orbit-bench-prey-" + std::to_string(plume));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Log::setEchoToStderr(false);
        engine::Store::shared().open(dir_);
        engine::Random::seed(20241);
        world_ = std::make_unique<engine::World>();
        world_->addSystem(std::make_unique<engine::PublisherSdkSystem>());
        sdk_ = std::make_unique<engine::SdkStandIn>(dir_);
        engine::PublisherSdk::setCurrent(sdk_.get());
        OrbitApp::init(*sdk_);
        registerContent(*world_);

        nlohmann::json row = {{"number", 2},
                              {"botAmount", kBots},
                              {"botSpeed", 2.7},
                              {"goal", 5},
                              {"goalAmount", 0},
                              {"swordsAmount", 3},
                              {"shroomsAmount", 3},
                              {"digAmount", 2},
                              {"suicideBotBrains", false},
                              {"stupidBots", false},
                              {"botsEvadePowerups", true},
                              {"splatoonMode", plume}};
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
        store.setInt(GameManager::kCurrentLevelKey, kPreyLevelIndex);
        store.setInt(GameManager::kLevelNumberKey, 2);
        store.flush();

        world_->loadSceneNow("Boot");
        for (int i = 0; i < 600 && world_->activeScene().name() == "Boot"; ++i)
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

    bool ready() const {
        return LevelManager::Instance() && Player::Instance && BotsController::Instance &&
               ObjectPooler::Instance && ObjectPooler::Instance->hasPool(ObjectPooler::kPreys);
    }

    void startPeacefulMatch() {
        Player& player = *Player::Instance;
        player._detectCollisionsRange = -1.f;
        player.setDetectCollisionsRange(-1.f);
        LevelManager::Instance()->StartLevel();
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

double median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds of one frame's walk and one physics step's ground ray and
// touch of every prey walking now. The preys step as they would in the
// frame (positions move on a little; the time is what is measured).
double preyStepsMicroseconds(engine::World& world) {
    std::vector<PreyBot*> preys = world.findObjectsOfType<PreyBot>();
    const auto t0 = std::chrono::steady_clock::now();
    for (PreyBot* prey : preys) {
        prey->Update();
        if (prey->isMoving)
            prey->FixedUpdate();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

void BM_PreyMatch21(benchmark::State& state) {
    const bool plume = state.range(0) != 0;
    const double seconds = matchSeconds();
    for (auto _ : state) {
        Session session(plume);
        if (!session.ready()) {
            state.SkipWithError("the prey level did not load");
            return;
        }
        session.startPeacefulMatch();
        engine::World& world = session.world();
        ObjectPooler& pool = *ObjectPooler::Instance;
        const double start = world.time().time();
        std::vector<double> minute1, minute10, prey1, prey10;
        double preysAt1 = 0, preysAt10 = 0, wall = 0.0;
        int walkingBefore = pool.spawnedCount(ObjectPooler::kPreys);
        long long handedOut = 0;
        while (world.time().time() - start < seconds) {
            const double t = world.time().time() - start;
            const auto t0 = std::chrono::steady_clock::now();
            world.step(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            wall += us * 1e-6;
            const int walking = pool.spawnedCount(ObjectPooler::kPreys);
            if (walking > walkingBefore)
                handedOut += walking - walkingBefore;
            walkingBefore = walking;
            if (t >= 60.0 - kWindow / 2 && t < 60.0 + kWindow / 2) {
                minute1.push_back(us);
                if (minute1.size() % 30 == 0)
                    prey1.push_back(preyStepsMicroseconds(world));
                preysAt1 = walking;
            }
            if (t >= seconds - kWindow) {
                minute10.push_back(us);
                if (minute10.size() % 30 == 0)
                    prey10.push_back(preyStepsMicroseconds(world));
                preysAt10 = walking;
            }
        }
        if (LevelManager::Instance()->LevelStage() != eLevelStage::game) {
            state.SkipWithError("the match ended before its time");
            return;
        }
        const double m1 = median(minute1), m10 = median(minute10);
        state.counters["sim_seconds_per_wall_second"] = seconds / wall;
        state.counters["frame_us_minute_1"] = m1;
        state.counters["frame_us_minute_10"] = m10;
        state.counters["minute_10_over_minute_1"] = m1 > 0 ? m10 / m1 : 0.0;
        state.counters["preys_minute_1"] = preysAt1;
        state.counters["preys_minute_10"] = preysAt10;
        state.counters["prey_steps_us_minute_1"] = median(prey1);
        state.counters["prey_steps_us_minute_10"] = median(prey10);
        // Handed out (counted frame by frame, so a prey eaten in the frame
        // it came is missed) less those still walking.
        state.counters["preys_eaten"] = static_cast<double>(handedOut - walkingBefore);
    }
}

BENCHMARK(BM_PreyMatch21)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
