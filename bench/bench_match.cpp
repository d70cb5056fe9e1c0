// Whole matches on the headless engine, the player's worm on the autopilot.
//
// BM_PlumeMatch/5 and /21: 5- and 21-bot plume matches of thirty minutes of
// game time, every worm painting its ribbon, eating, taking power-ups and
// losing segments on other ribbons.
// BM_PlumeMatchGameFood/21: the 21-bot plume match for ten minutes with the
// "Points" pool as the game builds it (1,000 points, of which the timer keeps
// at most 150 out; the rest is food from lost segments).
// BM_TailMatch/21: a 21-bot match of ten minutes with plume off: nothing takes
// segments away, so the tails only grow (about 1,700 segments on the level
// by minute 10): the cost of long tails.
//
// Reported per match:
//   sim_seconds_per_wall_second  game seconds played per second of this
//                                thread's processor time (every time below is
//                                processor time, so that other programs on a
//                                shared core do not count);
//   frame_us_minute_1            median cost of one frame over ten seconds
//                                around minute 1;
//   frame_us_minute_10           the same around minute 10 (the last ten
//                                seconds of a ten-minute match);
//   frame_us_minute_30           the same over the last ten seconds of a
//                                thirty-minute match;
//   minute_10_over_minute_1, minute_30_over_minute_1
//                                their ratios (the ribbons and tails grow all
//                                match long; the frame cost should not);
//   plume_checks_us_minute_N     median cost of every worm's two plume checks
//                                (its boost check and its check for other
//                                ribbons) asked of the ribbon index;
//   heap_mb_minute_N             heap in use (malloc's count of bytes handed
//                                out and not freed), megabytes;
//   heap_mb_peak                 the most heap in use, sampled every second;
//   heap_growth_mb_per_minute    heap growth from minute 1 to the end of the
//                                match, per simulated minute;
//   ribbon_points, tail_parts, food_points
//                                on the level at the end.
//
// Worms do not kill each other in these matches (every contact reach is set
// below zero): a match in which worms die would have fewer worms at minute
// 10 than at minute 1, and the level would end early. Eating, power-ups,
// digging, plume boosts and segment losses all go on.
//
// Food. In plume mode every segment a worm loses on another ribbon becomes a
// food point and the generator adds two a second. The matches play with the
// "Points" pool fixed at kFoodCap points (the level holds at most that much
// food; a segment lost while the pool is empty leaves none).
//
// ORBIT_BENCH_MATCH_SECONDS shortens every match for a quick look (the
// minute-10 and minute-30 windows then close at its end).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "MatchSession.h"
#include "actors/PlumeRibbonIndex.h"
#include "actors/SnakeTail.h"
#include "bots/BotTail.h"

namespace {

using bench::kFrame;

double matchSeconds(double normal) {
    const char* text = std::getenv("ORBIT_BENCH_MATCH_SECONDS");
    const double s = text ? std::atof(text) : 0.0;
    return s > 0.0 ? s : normal;
}
// Frames around each minute whose costs are compared, seconds.
constexpr double kWindow = 10.0;
// Food points a level holds at most.
constexpr int kFoodCap = 150;

// Microseconds for the plume checks of every worm as the level stands now,
// asked of the index without the checks' memory of their last hit: each
// ribbon's boost check and each worm's check for other ribbons.
double plumeChecksMicroseconds() {
    PlumeRibbonIndex* index = PlumeRibbonIndex::find();
    if (!index)
        return 0.0;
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

// Processor time of this thread, microseconds: the frames are timed by it
// rather than by the wall clock, so that other programs sharing the core do
// not count (the machine the figures come from is shared).
double threadMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) * 1e-3;
}

double heapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int tailParts() {
    int parts = SnakeTail::Instance ? SnakeTail::Instance->PartsCount() : 0;
    if (BotsController* bots = BotsController::Instance.get())
        for (const engine::Ref<Bot>& ref : bots->spawnedBots)
            if (Bot* bot = ref.get(); bot && bot->tail)
                parts += bot->tail->PartsCount();
    return parts;
}

// Frame costs, plume checks and heap in a window of the match.
struct Window {
    double from = 0, to = 0;
    std::vector<double> frames, plume;
    double heap = 0;
    bool holds(double t) const { return t >= from && t < to; }
};

void playMatch(benchmark::State& state, const bench::MatchOptions& options, double normalSeconds) {
    const double seconds = matchSeconds(normalSeconds);
    for (auto _ : state) {
        bench::Session session(options);
        if (!session.ready()) {
            state.SkipWithError("the level scene did not load");
            return;
        }
        session.startMatch(true);
        engine::World& world = session.world();
        const double start = world.time().time();
        // Minute 1 around 60 s; minute 10 and 30 close at their minute or at the match's end.
        std::vector<std::pair<std::string, Window>> windows;
        windows.push_back({"1", Window{60.0 - kWindow / 2, 60.0 + kWindow / 2, {}, {}, 0}});
        for (double minute : {10.0, 30.0}) {
            if (normalSeconds < minute * 60.0)
                continue;
            const double end = std::min(minute * 60.0, seconds);
            windows.push_back({std::to_string(int(minute)), Window{end - kWindow, end, {}, {}, 0}});
        }
        double wall = 0.0, peak = heapMegabytes(), nextSample = 0.0;
        while (world.time().time() - start < seconds) {
            const double t = world.time().time() - start;
            const double t0 = threadMicroseconds();
            world.step(kFrame);
            const double us = threadMicroseconds() - t0;
            wall += us * 1e-6;
            for (auto& [name, w] : windows)
                if (w.holds(t)) {
                    w.frames.push_back(us);
                    if (options.plume)
                        w.plume.push_back(plumeChecksMicroseconds());
                    w.heap = heapMegabytes();
                }
            if (t >= nextSample) {
                peak = std::max(peak, heapMegabytes());
                nextSample += 1.0;
            }
        }
        if (LevelManager::Instance()->LevelStage() != eLevelStage::game) {
            state.SkipWithError("the match ended before its time");
            return;
        }
        peak = std::max(peak, heapMegabytes());
        state.counters["sim_seconds_per_wall_second"] = seconds / wall;
        const double m1 = median(windows.front().second.frames);
        for (auto& [name, w] : windows) {
            const double m = median(w.frames);
            state.counters["frame_us_minute_" + name] = m;
            if (name != "1")
                state.counters["minute_" + name + "_over_minute_1"] = m1 > 0 ? m / m1 : 0.0;
            if (options.plume)
                state.counters["plume_checks_us_minute_" + name] = median(w.plume);
            state.counters["heap_mb_minute_" + name] = w.heap;
        }
        state.counters["heap_mb_peak"] = peak;
        const double minutes = (seconds - 60.0) / 60.0;
        state.counters["heap_growth_mb_per_minute"] =
            minutes > 0 ? (heapMegabytes() - windows.front().second.heap) / minutes : 0.0;
        const PlumeRibbonIndex* index = PlumeRibbonIndex::find();
        state.counters["ribbon_points"] = index ? static_cast<double>(index->storedPoints()) : 0.0;
        state.counters["tail_parts"] = tailParts();
        ObjectPooler* pool = ObjectPooler::Instance.get();
        state.counters["food_points"] = pool ? pool->spawnedCount(ObjectPooler::kPoints) : 0;
    }
}

void BM_PlumeMatch(benchmark::State& state) {
    playMatch(state, {static_cast<int>(state.range(0)), kFoodCap, true}, 1800.0);
}

void BM_PlumeMatchGameFood(benchmark::State& state) {
    playMatch(state, {static_cast<int>(state.range(0)), 0, true}, 600.0);
}

void BM_TailMatch(benchmark::State& state) {
    playMatch(state, {static_cast<int>(state.range(0)), kFoodCap, false}, 600.0);
}

BENCHMARK(BM_PlumeMatch)->Arg(5)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PlumeMatchGameFood)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TailMatch)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
