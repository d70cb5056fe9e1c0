// Whole plume matches on the headless engine: a 5-bot and a 21-bot match of
// ten minutes of game time each, the player's worm on the autopilot, every
// worm painting its ribbon, eating, taking power-ups and losing segments on
// other ribbons. Reported per match:
//   sim_seconds_per_wall_second  game seconds played per second of wall time;
//   frame_us_minute_1            median cost of one frame around minute 1;
//   frame_us_minute_10           the same over the last ten seconds;
//   minute_10_over_minute_1      their ratio (the ribbons grow all match
//                                long; the frame cost should not);
//   plume_checks_us_minute_1     median cost, around minute 1, of every
//                                worm's two plume checks (its boost check
//                                and its check for other ribbons) asked of
//                                the ribbon index;
//   plume_checks_us_minute_10    the same over the last ten seconds;
//   ribbon_points                ribbon points on the level at the end;
//   food_points                  food points lying on the level at the end.
//
// Worms do not kill each other in these matches (every contact reach is set
// below zero): a match in which worms die would have fewer worms at minute
// 10 than at minute 1, and the level would end before ten minutes. Eating,
// power-ups, digging, plume boosts and segment losses all go on.
//
// Food. In plume mode every segment a worm loses on another ribbon becomes a
// food point, and the generator adds two a second, so the food on a level
// grows by about two a second for as long as the match lasts (eaten food
// comes back as segments, which the ribbons take again). With the "Points"
// pool growing without bound a ten-minute match ends with thousands of
// bouncing food points and the frame cost grows with them, whatever the
// ribbons cost. BM_PlumeMatch therefore plays with the "Points" pool fixed at
// kFoodCap points (the level then holds at most that much food; a segment
// lost while the pool is empty leaves none); BM_PlumeMatchUnboundedFood plays
// the level exactly as the content builds it, and runs only when
// ORBIT_BENCH_UNBOUNDED_FOOD is set (it takes minutes).
//
// ORBIT_BENCH_MATCH_SECONDS shortens the matches for a quick look.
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
#include "actors/PlumeRibbonIndex.h"
#include "bots/Autopilot.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "bots/CloudLevelBrain.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/LevelScaleController.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
#include "content/actors/ActorContent.h"
#include "content/bots/BotContent.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/Scenes.h"
#include "content/screens/LevelScreens.h"
#include "items/ObjectPooler.h"
#include "flow/GameManager.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "items/BasePowerUp.h"
#include "platform/core/World.h"
#include "platform/input/FakeJoystick.h"
#include "platform/nav/PathAgent.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"

namespace {

using bench::kFrame;
// Ten minutes; ORBIT_BENCH_MATCH_SECONDS shortens the match for a quick look.
double matchSeconds() {
    const char* text = std::getenv("ORBIT_BENCH_MATCH_SECONDS");
    const double s = text ? std::atof(text) : 0.0;
    return s > 0.0 ? s : 600.0;
}
const double kMatchSeconds = matchSeconds();
// Frames around minute 1 and minute 10 whose costs are compared.
constexpr double kWindow = 10.0;
// Food points a level holds at most in BM_PlumeMatch.
constexpr int kFoodCap = 150;

// Microseconds for the plume checks of every worm as the level stands now,
// asked of the index without the checks' memory of their last hit: each
// ribbon's boost check and each worm's check for other ribbons.
double plumeChecksMicroseconds() {
    PlumeRibbonIndex* index = PlumeRibbonIndex::find();
    if (!index) return 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    int found = 0;
    for (PlumeController* c : PlumeController::Registered()) {
        const long long limit = static_cast<long long>(c->Points().size()) - c->boostCheckGap;
        if (limit > 0)
            found += index->findOwnPoint(c->ribbonId(), index->firstIndex(c->ribbonId()) + uint64_t(limit),
                                         c->Position(), c->width)
                         ? 1
                         : 0;
        if (const BaseActor* worm = c->actor.get())
            found += index->findOtherPoint(worm, worm->transform().position(), c->width) ? 1 : 0;
    }
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(found);
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void playMatch(benchmark::State& state, int foodCap) {
    const int bots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::Session session({bots, foodCap, true});
        if (!session.ready()) {
            state.SkipWithError("the level scene did not load");
            return;
        }
        session.startMatch(true);
        engine::World& world = session.world();
        const double start = world.time().time();
        std::vector<double> minute1, minute10, plume1, plume10;
        double wall = 0.0;
        while (world.time().time() - start < kMatchSeconds) {
            const double t = world.time().time() - start;
            const auto t0 = std::chrono::steady_clock::now();
            world.step(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            wall += us * 1e-6;
            if (t >= 60.0 - kWindow / 2 && t < 60.0 + kWindow / 2) {
                minute1.push_back(us);
                plume1.push_back(plumeChecksMicroseconds());
            }
            if (t >= kMatchSeconds - kWindow) {
                minute10.push_back(us);
                plume10.push_back(plumeChecksMicroseconds());
            }
        }
        if (LevelManager::Instance()->LevelStage() != eLevelStage::game) {
            state.SkipWithError("the match ended before its time");
            return;
        }
        const double m1 = median(minute1), m10 = median(minute10);
        state.counters["sim_seconds_per_wall_second"] = kMatchSeconds / wall;
        state.counters["frame_us_minute_1"] = m1;
        state.counters["frame_us_minute_10"] = m10;
        state.counters["minute_10_over_minute_1"] = m1 > 0 ? m10 / m1 : 0.0;
        const double p1 = median(plume1), p10 = median(plume10);
        state.counters["plume_checks_us_minute_1"] = p1;
        state.counters["plume_checks_us_minute_10"] = p10;
        const PlumeRibbonIndex* index = PlumeRibbonIndex::find();
        state.counters["ribbon_points"] = index ? static_cast<double>(index->storedPoints()) : 0.0;
        ObjectPooler* pool = ObjectPooler::Instance.get();
        state.counters["food_points"] = pool ? pool->spawnedCount(ObjectPooler::kPoints) : 0;
    }
}

void BM_PlumeMatch(benchmark::State& state) { playMatch(state, kFoodCap); }

void BM_PlumeMatchUnboundedFood(benchmark::State& state) {
    if (!std::getenv("ORBIT_BENCH_UNBOUNDED_FOOD")) {
        state.SkipWithError("set ORBIT_BENCH_UNBOUNDED_FOOD to play the levels with unbounded food");
        for (auto _ : state) {
        }
        return;
    }
    playMatch(state, 0);
}

BENCHMARK(BM_PlumeMatch)->Arg(5)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PlumeMatchUnboundedFood)->Arg(5)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
