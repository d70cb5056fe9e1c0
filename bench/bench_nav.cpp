// Surface navigation: path queries on every level object, the movement step
// of a full field of worms, the player's re-plan every frame, nearest-point
// queries, graph rescans and building the level objects.
#include "content/meshes/LevelMeshes.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgentCore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::NavGraph;
using engine::NavHit;
using engine::PathAgentCore;

const NavGraph& graphFor(const std::string& name) {
    static std::map<std::string, std::unique_ptr<NavGraph>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto g = std::make_unique<NavGraph>();
        g->setSource(buildLevelMesh(name));
        g->scan();
        it = cache.emplace(name, std::move(g)).first;
    }
    return *it->second;
}

std::vector<NavHit> randomSurfacePoints(const NavGraph& g, size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<NavHit> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(g.samplePoint(u(rng), u(rng), u(rng)));
    return points;
}

// Sets median_us and p99_us from per-call times in microseconds.
void reportPercentiles(benchmark::State& state, std::vector<double>& times) {
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

// Random pairs of surface points, one query per iteration.
void pathQuery(benchmark::State& state, const std::string& level) {
    const NavGraph& g = graphFor(level);
    const std::vector<NavHit> points = randomSurfacePoints(g, 2000, 42);
    std::vector<glm::vec3> path;
    path.reserve(1024);
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec3& a = points[i % points.size()].point;
        const glm::vec3& b = points[(i + 1) % points.size()].point;
        i += 2;
        const auto t0 = std::chrono::steady_clock::now();
        bool found = g.findPath(a, b, path);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(found);
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, times);
    state.counters["triangles"] = double(g.triangleCount());
}

// One movement step of 22 worms (a player and 21 bots) on a 20,000-triangle
// level; a bot that arrives gets a new far destination, as a brain does.
void BM_AgentStep22(benchmark::State& state) {
    const NavGraph& g = graphFor("Apple_abstract");
    const std::vector<NavHit> targets = randomSurfacePoints(g, 4096, 7);
    std::vector<PathAgentCore> agents(22, PathAgentCore(&g));
    size_t next = 0;
    for (PathAgentCore& a : agents) {
        const NavHit& start = targets[next++];
        a.setMaxSpeed(5.0f);
        a.teleport(start.point, engine::rotations::lookRotation(glm::vec3(1, 0, 0), start.normal));
        a.setDestination(targets[next++].point);
    }
    constexpr float dt = 1.0f / 60.0f;
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (PathAgentCore& a : agents) {
            if (a.reachedDestination())
                a.setDestination(targets[next++ % targets.size()].point);
            glm::vec3 p;
            glm::quat q;
            a.movementUpdate(dt, p, q);
            a.finalizeMovement(p, q);
        }
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, times);
}
BENCHMARK(BM_AgentStep22);

// The player's frame: a new destination three units ahead, a re-plan and a
// step.
void BM_PlayerSteerStep(benchmark::State& state) {
    const NavGraph& g = graphFor("Apple_abstract");
    const NavHit start = g.nearestPoint(glm::vec3(20, 3, 1));
    PathAgentCore agent(&g);
    agent.setMaxSpeed(5.0f);
    agent.teleport(start.point, engine::rotations::lookRotation(glm::vec3(0, 1, 0), start.normal));
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        agent.setDestination(agent.position() + agent.rotation() * glm::vec3(0, 0, 3.0f));
        glm::vec3 p;
        glm::quat q;
        agent.movementUpdate(1.0f / 60.0f, p, q);
        agent.finalizeMovement(p, q);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, times);
}
BENCHMARK(BM_PlayerSteerStep);

// Points within a few units of the surface, inside and out.
void BM_NearestPoint(benchmark::State& state) {
    const NavGraph& g = graphFor("Duck_abstract");
    std::mt19937 rng(3);
    std::normal_distribution<float> gauss(0.0f, 1.5f);
    std::vector<glm::vec3> queries;
    for (const NavHit& h : randomSurfacePoints(g, 4096, 5))
        queries.push_back(h.point + h.normal * gauss(rng));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.nearestPoint(queries[i++ % queries.size()]));
}
BENCHMARK(BM_NearestPoint);

// A worm's walk over the level: steps of 0.06 units along the paths between
// 64 random surface points, as an agent walks them; with each step, the
// unit heading of the path there.
struct Walk {
    std::vector<glm::vec3> points, headings;
};
Walk walkOver(const NavGraph& g) {
    Walk walk;
    const std::vector<NavHit> targets = randomSurfacePoints(g, 64, 21);
    std::vector<glm::vec3> path;
    for (size_t i = 0; i + 1 < targets.size(); ++i) {
        if (!g.findPath(targets[i], targets[i + 1], path))
            continue;
        float along = 0.0f;
        for (size_t k = 1; k < path.size(); ++k) {
            const glm::vec3 d = path[k] - path[k - 1];
            const float length = glm::length(d);
            for (; along < length; along += 0.06f) {
                walk.points.push_back(path[k - 1] + d * (along / length));
                walk.headings.push_back(d / length);
            }
            along -= length;
        }
    }
    return walk;
}

// A walking worm's question: its next place on the path (a point on the
// surface, 0.06 units on from the last) with the triangle of the last answer
// as the hint. Arg 0 goes through nearestPoint (the zone shortcut first),
// arg 1 always through the tree search; the answers are the same.
void BM_NearestPointWalking(benchmark::State& state) {
    const NavGraph& g = graphFor("Apple_abstract");
    const std::vector<glm::vec3> walk = walkOver(g).points;
    std::vector<int> hints;
    int hint = -1;
    for (const glm::vec3& p : walk) {
        hints.push_back(hint);
        hint = g.nearestPointBySearch(p, hint).triangle;
    }
    const bool search = state.range(0) == 1;
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % walk.size();
        benchmark::DoNotOptimize(search ? g.nearestPointBySearch(walk[k], hints[k])
                                        : g.nearestPoint(walk[k], hints[k]));
    }
    state.counters["points"] = double(walk.size());
}
BENCHMARK(BM_NearestPointWalking)->Arg(0)->Arg(1);

// The player's destination: a point 3 units ahead of a worm walking the
// surface (off the surface where it curves away), asked without a hint. Arg 0:
// the plain tree search; arg 1: the same answer with the last answer's
// triangle as the guess that bounds the search.
void BM_NearestPointAhead(benchmark::State& state) {
    const NavGraph& g = graphFor("Apple_abstract");
    const Walk walk = walkOver(g);
    std::vector<glm::vec3> ahead;
    for (size_t k = 0; k < walk.points.size(); ++k)
        ahead.push_back(walk.points[k] + walk.headings[k] * 3.0f);
    const bool guessed = state.range(0) == 1;
    int guess = -1;
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec3& p = ahead[i++ % ahead.size()];
        const NavHit hit = guessed ? g.nearestPointWithoutHint(p, guess) : g.nearestPointBySearch(p, -1);
        guess = hit.triangle;
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_NearestPointAhead)->Arg(0)->Arg(1);

// A level shown at scale 1.5 rebuilds its graph once.
void BM_Rescan(benchmark::State& state) {
    NavGraph g;
    g.setSource(buildLevelMesh("Apple_abstract"));
    g.setScale(1.5f);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.rescan());
    state.counters["triangles"] = double(g.triangleCount());
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond);

void buildMesh(benchmark::State& state, const std::string& level) {
    for (auto _ : state)
        benchmark::DoNotOptimize(buildLevelMesh(level));
}

[[maybe_unused]] const bool registered = [] {
    for (const std::string& level : levelMeshNames()) {
        benchmark::RegisterBenchmark(("BM_PathQuery/" + level).c_str(), pathQuery, level);
        benchmark::RegisterBenchmark(("BM_BuildLevelMesh/" + level).c_str(), buildMesh, level)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
