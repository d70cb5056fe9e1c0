/*
 * Exercises how the level order to play is worked out at a start from three inputs: the remote
 * order in a record, the order an earlier run stored under OPENED_LEVELS_DATA, and the scenes the
 * build holds. The helpers build lists of name and scale, and a record made from such a list is
 * then queried. The first query of a run loads the order, writes it to the store and leaves it in
 * a static list that later records share. freshRun() therefore has to stand between two simulated
 * starts, or the second would answer from the first one's list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/LevelOrderAndScale.h"
#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"

using engine::LogLevel;
using orbit_test::kDefaultLevelOrder;

namespace {

using Levels = std::vector<LevelNameAndScale>;

Levels unscaled(const std::vector<std::string>& names) {
    Levels levels;
    for (const std::string& name : names)
        levels.push_back({name, 1.f});
    return levels;
}

// The list goes straight into the record, past the decoder and its bounds. Nothing is loaded yet;
// that waits for a query or for LoadOpenedLevelsData().
LevelOrderAndScale orderOf(const Levels& levels) {
    LevelOrderAndScale order;
    order.defaultLevels = levels;
    return order;
}

// Takes the list by value, so the caller's list stays whole and can serve further cases. Twins of
// the name go too, and the rest keep their order.
Levels without(Levels levels, const std::string& name) {
    std::erase_if(levels, [&](const LevelNameAndScale& l) { return l.name == name; });
    return levels;
}

Levels with(Levels levels, const LevelNameAndScale& extra) {
    levels.push_back(extra);
    return levels;
}

Levels rescaled(Levels levels, const std::string& name, float scale) {
    for (LevelNameAndScale& level : levels)
        if (level.name == name)
            level.scale = scale;
    return levels;
}

std::string describe(const Levels& levels) {
    std::string text;
    for (const LevelNameAndScale& level : levels)
        text += level.name + "@" + std::to_string(level.scale) + " ";
    return text;
}

class LevelOrderAndScaleTest : public orbit_test::ConfigTest {};

TEST_F(LevelOrderAndScaleTest, FirstStartStoresTheDefaultOrderOfTheBuiltInDocument) {
    addScenes({"Boot"});
    addScenes(kDefaultLevelOrder);
    LevelOrderAndScale order = DecodeDocument<LevelOrderAndScale>(OrbitGameConfig());
    // The answer is the highest index, not a count: ten default levels give 9.
    EXPECT_EQ(order.GetMaximumLevels(), 9);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(order.GetCurrentSceneName(i), kDefaultLevelOrder[i]);
    EXPECT_EQ(
        store().getString("OPENED_LEVELS_DATA"),
        R"({"openedLevels":[{"name":"Apple_abstract","scale":1.0},{"name":"Banana_abstract","scale":1.0},)"
        R"({"name":"Cola_abstract","scale":1.0},{"name":"Duck_abstract","scale":1.0},)"
        R"({"name":"Egypt_abstract","scale":1.0},{"name":"Head_abstract","scale":1.0},)"
        R"({"name":"UFO_abstract","scale":1.0},{"name":"Clock_abstract","scale":1.0},)"
        R"({"name":"PizzaFlat_abstract","scale":1.0},{"name":"EarthFlat_abstract","scale":1.0}]})");
}

struct ReconcileCase {
    const char* name;
    std::vector<std::string> build;
    std::optional<Levels> previousRun; // the remote order of an earlier run, if any
    Levels remote;                     // this run's remote order
    Levels expected;                   // the stored order after this run's start
};

TEST_F(LevelOrderAndScaleTest, TheStoredOrderFollowsTheRemoteOrderAndTheBuild) {
    const Levels defaults = unscaled(kDefaultLevelOrder);
    std::vector<std::string> buildWithMoon = kDefaultLevelOrder;
    buildWithMoon.push_back("Moon_abstract");
    std::vector<std::string> buildWithoutCola = kDefaultLevelOrder;
    std::erase(buildWithoutCola, "Cola_abstract");
    const Levels reversed(defaults.rbegin(), defaults.rend());

    // Expected lists differ from the remote one where the build lacks a scene, a name is empty, or
    // a stored order already holds a repeated name. Apple, Banana, Apple is kept as it is on a
    // first start but becomes Apple, Apple, Banana on the next.
    const ReconcileCase cases[] = {
        {"first start, a default scene missing from the build", buildWithoutCola, std::nullopt, defaults,
         without(defaults, "Cola_abstract")},
        {"a changed scale replaces the entry in place", kDefaultLevelOrder, defaults,
         rescaled(defaults, "Cola_abstract", 1.5f), rescaled(defaults, "Cola_abstract", 1.5f)},
        {"a level appended remotely goes to the end", buildWithMoon, defaults,
         with(defaults, {"Moon_abstract", 1.2f}), with(defaults, {"Moon_abstract", 1.2f})},
        {"an appended level not in the build stays out", kDefaultLevelOrder, defaults,
         with(defaults, {"Moon_abstract", 1.f}), defaults},
        {"a level removed remotely leaves", kDefaultLevelOrder, defaults,
         without(defaults, "Banana_abstract"), without(defaults, "Banana_abstract")},
        {"a level removed from the build leaves", buildWithoutCola, defaults, defaults,
         without(defaults, "Cola_abstract")},
        {"a new remote order is taken over", kDefaultLevelOrder, defaults, reversed, reversed},
        {"a repeated entry is played twice at first", kDefaultLevelOrder, std::nullopt,
         unscaled({"Apple_abstract", "Banana_abstract", "Apple_abstract"}),
         unscaled({"Apple_abstract", "Banana_abstract", "Apple_abstract"})},
        {"a repeated entry stands next to its twin from the next start", kDefaultLevelOrder,
         unscaled({"Apple_abstract", "Banana_abstract", "Apple_abstract"}),
         unscaled({"Apple_abstract", "Banana_abstract", "Apple_abstract"}),
         unscaled({"Apple_abstract", "Apple_abstract", "Banana_abstract"})},
        {"an entry with no scene name never enters", kDefaultLevelOrder, std::nullopt,
         unscaled({"", "Apple_abstract"}), unscaled({"Apple_abstract"})},
    };
    for (const ReconcileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without an earlier run needs a store that holds no order, and the list loaded by
        // the case before has to be dropped, so both are reset before anything is queried.
        store().openInMemory();
        freshRun();
        // Scenes registered for one case must not count as built in the next, so each case has a
        // world of its own that ends with the iteration.
        engine::World caseWorld;
        caseWorld.registerScene("Boot", "Assets/Scenes/Boot.unity", [](engine::Scene&) {});
        for (const std::string& scene : c.build)
            caseWorld.registerScene(scene, "Assets/Scenes/" + scene + ".unity", [](engine::Scene&) {});
        if (c.previousRun) {
            // The earlier order reaches the store through the loader itself, not as hand-written
            // text. The freshRun() after it makes the query below load again instead of reusing
            // this list.
            orderOf(*c.previousRun).LoadOpenedLevelsData();
            freshRun();
        }
        LevelOrderAndScale order = orderOf(c.remote);
        // This query triggers the load, so it has to come before the static list and the store are
        // read. The cast precedes the subtraction so that an empty list would give -1 and not wrap
        // around in an unsigned type.
        EXPECT_EQ(order.GetMaximumLevels(), static_cast<int>(c.expected.size()) - 1);
        EXPECT_EQ(describe(LevelOrderAndScale::openedLevels.openedLevels), describe(c.expected));
        OpenedLevels expected;
        expected.openedLevels = c.expected;
        EXPECT_EQ(store().getString("OPENED_LEVELS_DATA"), engine::toJson(expected)) << "saved at the start";
    }
}

TEST_F(LevelOrderAndScaleTest, AChangedScaleIsStoredAsTheNewEntry) {
    addScenes(kDefaultLevelOrder);
    orderOf(unscaled({"Apple_abstract", "Cola_abstract"})).LoadOpenedLevelsData();
    freshRun();
    LevelOrderAndScale order = orderOf({{"Apple_abstract", 1.f}, {"Cola_abstract", 1.5f}});
    // The scale query does the loading here. Until it runs, the store still holds Cola at 1.0 from
    // the first start.
    EXPECT_FLOAT_EQ(order.GetCurrentSceneScale(1, false), 1.5f);
    EXPECT_EQ(
        store().getString("OPENED_LEVELS_DATA"),
        R"({"openedLevels":[{"name":"Apple_abstract","scale":1.0},{"name":"Cola_abstract","scale":1.5}]})");
}

// The list belongs to the run, not to the record: the second record asks for Duck alone, yet it
// still answers with the two levels the first one loaded. After freshRun() the same record gets
// its own order, whose single level gives a maximum index of 0.
TEST_F(LevelOrderAndScaleTest, TheOrderIsLoadedOncePerRunWhateverRecordAsks) {
    addScenes(kDefaultLevelOrder);
    LevelOrderAndScale first = orderOf(unscaled({"Apple_abstract", "Banana_abstract"}));
    EXPECT_EQ(first.GetMaximumLevels(), 1);
    // The game manager decodes a fresh record later in the same run.
    LevelOrderAndScale later = orderOf(unscaled({"Duck_abstract"}));
    EXPECT_EQ(later.GetMaximumLevels(), 1);
    EXPECT_EQ(later.GetCurrentSceneName(1), "Banana_abstract");
    freshRun();
    EXPECT_EQ(later.GetMaximumLevels(), 0) << "the next start reconciles with the new remote order";
    EXPECT_EQ(later.GetCurrentSceneName(0), "Duck_abstract");
}

TEST_F(LevelOrderAndScaleTest, ScaleQuery) {
    addScenes(kDefaultLevelOrder);
    LevelOrderAndScale order = orderOf({{"Apple_abstract", 1.f}, {"Banana_abstract", 0.75f}});
    EXPECT_FLOAT_EQ(order.GetCurrentSceneScale(1, false), 0.75f);
    EXPECT_FLOAT_EQ(order.GetCurrentSceneScale(1, true), 1.f) << "a directly opened level plays unscaled";
    EXPECT_FLOAT_EQ(order.GetCurrentSceneScale(0, false), 1.f);
}

// With two levels the valid indexes are 0 and 1, so 2 is the nearest miss above and -1 the nearest
// below. Apple's scale of 2 tells a fallback to the first level apart from a plain unscaled answer
// of 1.
TEST_F(LevelOrderAndScaleTest, AnIndexOutsideTheOrderIsAnsweredForTheFirstLevel) {
    addScenes(kDefaultLevelOrder);
    LevelOrderAndScale order = orderOf({{"Apple_abstract", 2.f}, {"Banana_abstract", 0.75f}});
    for (int index : {2, 10, -1}) {
        SCOPED_TRACE(index);
        log.clear();
        EXPECT_EQ(order.GetCurrentSceneName(index), "Apple_abstract");
        EXPECT_FLOAT_EQ(order.GetCurrentSceneScale(index, false), 2.f);
        EXPECT_TRUE(log.contains(LogLevel::Error, "level index " + std::to_string(index) + " is outside"));
    }
}

TEST_F(LevelOrderAndScaleTest, NoLevelInTheBuildLeavesAnEmptyOrder) {
    addScenes({"Boot"});
    // With no level to name, the answer comes from the active scene, so one has to be loaded
    // before the query.
    world.loadSceneNow("Boot");
    LevelOrderAndScale order = DecodeDocument<LevelOrderAndScale>(OrbitGameConfig());
    // The highest index of an empty order is -1, so a loop from 0 up to and including the maximum
    // does nothing.
    EXPECT_EQ(order.GetMaximumLevels(), -1);
    EXPECT_EQ(order.GetCurrentSceneName(0), "Boot") << "the active scene";
    EXPECT_FLOAT_EQ(order.GetCurrentSceneScale(0, false), 1.f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "the level order is empty"));
    EXPECT_EQ(store().getString("OPENED_LEVELS_DATA"), R"({"openedLevels":[]})");
}

// An empty list is valid JSON that decodes, so unlike garbage under the key it must not log an
// error. It still counts as nothing to keep, and the order is filled from the remote list.
TEST_F(LevelOrderAndScaleTest, AStoredEmptyListIsRefilledFromTheRemoteOrder) {
    addScenes(kDefaultLevelOrder);
    store().setString("OPENED_LEVELS_DATA", R"({"openedLevels":[]})");
    LevelOrderAndScale order = orderOf(unscaled({"Egypt_abstract", "Head_abstract"}));
    EXPECT_EQ(order.GetMaximumLevels(), 1);
    EXPECT_EQ(order.GetCurrentSceneName(0), "Egypt_abstract");
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

} // namespace
