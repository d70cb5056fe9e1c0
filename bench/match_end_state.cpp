// The seeded end state of a few headless autopilot matches, printed line by
// line with one hash per match, so that a change meant to leave the game as it
// was can be checked: run before and after, and compare the output (diff, or
// only the "hash" lines). Positions are printed as hexadecimal floats, so two
// outputs agree only when every bit does.
//
// Matches (each from the same seed, the bench_match session):
//   plume21     21 bots, plume on, peaceful (no kills), 180 s
//   plume5      5 bots, plume on, peaceful, 180 s
//   tails21     21 bots, plume off, peaceful, 180 s (tails only grow)
//   rules21     21 bots, plume on, worms kill each other, 120 s or until the
//               level ends
// ORBIT_END_STATE_SECONDS replaces the match lengths; a first argument picks
// one match by name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MatchSession.h"
#include "actors/PlumeRibbonIndex.h"
#include "actors/SnakeTail.h"
#include "bots/BotTail.h"
#include "items/PoolObject.h"

namespace {

struct Printer {
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    bool verbose = true;
    void line(const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        hash ^= '\n';
        hash *= 1099511628211ull;
        if (verbose)
            std::printf("%s\n", text.c_str());
    }
};

std::string hex(const glm::vec3& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%a %a %a", v.x, v.y, v.z);
    return buf;
}

std::string hex(const glm::quat& q) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%a %a %a %a", q.w, q.x, q.y, q.z);
    return buf;
}

void actorLine(Printer& out, const std::string& who, BaseActor& actor, int tailParts, size_t ribbonPoints) {
    const engine::Transform& t = actor.transform();
    char buf[120];
    std::snprintf(buf, sizeof buf, " score %d tail %d ribbon %zu active %d", actor.GetScore(), tailParts,
                  ribbonPoints, actor.gameObject().activeInHierarchy() ? 1 : 0);
    out.line(who + " " + hex(t.position()) + " " + hex(t.rotation()) + buf);
}

size_t ribbonPointsOf(const BaseActor* actor) {
    for (PlumeController* c : PlumeController::Registered())
        if (c->actor.get() == actor)
            return c->Points().size();
    return 0;
}

void playAndPrint(const char* name, const bench::MatchOptions& options, bool peaceful, double seconds) {
    Printer out;
    out.verbose = true;
    bench::Session session(options);
    if (!session.ready()) {
        std::printf("%s: the level scene did not load\n", name);
        return;
    }
    session.startMatch(peaceful);
    engine::World& world = session.world();
    const double start = world.time().time();
    long frames = 0;
    while (world.time().time() - start < seconds && LevelManager::Instance() &&
           LevelManager::Instance()->LevelStage() == eLevelStage::game) {
        world.step(bench::kFrame);
        ++frames;
    }
    out.line(std::string("match ") + name + " frames " + std::to_string(frames) + " stage " +
             std::to_string(LevelManager::Instance() ? int(LevelManager::Instance()->LevelStage()) : -1));
    if (Player* player = Player::Instance.get()) {
        const int parts = SnakeTail::Instance ? SnakeTail::Instance->PartsCount() : -1;
        actorLine(out, "player", *player, parts, ribbonPointsOf(player));
    }
    if (BotsController* bots = BotsController::Instance.get())
        for (size_t i = 0; i < bots->spawnedBots.size(); ++i) {
            Bot* bot = bots->spawnedBots[i].get();
            if (!bot) {
                out.line("bot " + std::to_string(i) + " gone");
                continue;
            }
            const int parts = bot->tail ? bot->tail->PartsCount() : -1;
            actorLine(out, "bot " + std::to_string(i) + " " + bot->gameObject().name(), *bot, parts,
                      ribbonPointsOf(bot));
        }
    int food = 0;
    uint64_t foodHash = 1469598103934665603ull;
    for (PoolObject* p : world.findObjectsOfType<PoolObject>()) {
        if (!p->gameObject().activeInHierarchy() || p->gameObject().tag() != "Point")
            continue;
        ++food;
        for (char c : hex(p->transform().position())) {
            foodHash ^= static_cast<unsigned char>(c);
            foodHash *= 1099511628211ull;
        }
    }
    char buf[120];
    std::snprintf(buf, sizeof buf, "food %d hash %016llx", food, static_cast<unsigned long long>(foodHash));
    out.line(buf);
    std::snprintf(buf, sizeof buf, "hash %s %016llx", name, static_cast<unsigned long long>(out.hash));
    std::printf("%s\n", buf);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const char* text = std::getenv("ORBIT_END_STATE_SECONDS");
    const double override = text ? std::atof(text) : 0.0;
    auto seconds = [&](double s) { return override > 0 ? override : s; };
    const char* only = argc > 1 ? argv[1] : nullptr;
    auto wanted = [&](const char* name) { return !only || std::strcmp(only, name) == 0; };
    if (wanted("plume21"))
        playAndPrint("plume21", {21, 150, true}, true, seconds(180));
    if (wanted("plume5"))
        playAndPrint("plume5", {5, 150, true}, true, seconds(180));
    if (wanted("tails21"))
        playAndPrint("tails21", {21, 150, false}, true, seconds(180));
    if (wanted("rules21"))
        playAndPrint("rules21", {21, 150, true}, false, seconds(120));
    return 0;
}
