/*
 * Runs the choice of the next goal, the amount it asks for and the play count of each scene
 * against an in-memory store. A test writes a history as JSON or builds it up by saving wins, then
 * asks a settings object for its answer and often compares the stored text. Goal counts live under
 * PLAYED_GOALS_DATA and scene counts under PLAYED_TIMES_DATA, and both outlast the settings
 * objects. freshRun drops what has been loaded but leaves the store as it is, so a result after it
 * has to come from the stored text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"

using engine::LogLevel;

namespace {

constexpr int kPoints = static_cast<int>(eLevelGoal::collectPoints);
constexpr int kShrooms = static_cast<int>(eLevelGoal::collectShrooms);
constexpr int kDigs = static_cast<int>(eLevelGoal::collectDigs);
constexpr int kSwords = static_cast<int>(eLevelGoal::collectSwords);
constexpr int kKillAll = static_cast<int>(eLevelGoal::killAll);

class GoalAndProgressionSettingsTest : public orbit_test::ConfigTest {
protected:
    static GoalAndProgressionSettings builtIn() {
        return DecodeDocument<GoalAndProgressionSettings>(OrbitGameConfig());
    }
    // Starts from the built-in text and replaces just the five flags, so the progressions and goal
    // amounts stay those of the document. The flags come in the same order as the counts of
    // storeGoalPlays; the compiler can't notice two swapped ones.
    static GoalAndProgressionSettings withFlags(bool points, bool shrooms, bool dig, bool swords,
                                                bool killAll) {
        GoalAndProgressionSettings settings = builtIn();
        settings.points = points;
        settings.shrooms = shrooms;
        settings.dig = dig;
        settings.swords = swords;
        settings.killAll = killAll;
        return settings;
    }
    // Writes the store directly, past any history already loaded. The tests that change the counts
    // case by case follow it with GetNextGoal on a new settings object, which is expected to pick
    // up the new text.
    void storeGoalPlays(int points, int shrooms, int dig, int swords, int killAll) {
        PlayedGoalsCounter counter;
        counter.points.playedTimes = points;
        counter.shrooms.playedTimes = shrooms;
        counter.dig.playedTimes = dig;
        counter.swords.playedTimes = swords;
        counter.killAll.playedTimes = killAll;
        store().setString("PLAYED_GOALS_DATA", engine::toJson(counter));
    }
};

// ---------------------------------------------------------------- goal choice

TEST_F(GoalAndProgressionSettingsTest, FreshInstallPastTheTableIsKillAllWithAmountZero) {
    GoalAndProgressionSettings settings = builtIn();
    const int goal = settings.GetNextGoal();
    EXPECT_EQ(goal, kKillAll);
    EXPECT_EQ(settings.CalculateGoalAmount(static_cast<eLevelGoal>(goal)), 0);
    EXPECT_FALSE(store().hasKey("PLAYED_GOALS_DATA")) << "choosing stores nothing";
}

TEST_F(GoalAndProgressionSettingsTest, TheLeastPlayedEnabledGoalIsChosen) {
    struct Case {
        const char* name;
        bool points, shrooms, dig, swords, killAll;
        int plays[5]; // points, shrooms, dig, swords, killAll
        int expected;
    };
    // The lowest count among the enabled goals wins, and a tie goes to the goal listed earlier.
    // With counts 3, 2, 2, 1, 1 and all goals on, swords and killAll tie at 1 and swords is
    // chosen. With only shrooms and dig on, at 5 and 4, dig wins although the disabled goals stand
    // at 0.
    const Case cases[] = {
        {"equal counts: the earlier in the order", true, false, false, true, false, {0, 0, 0, 0, 0}, kPoints},
        {"after one win with points", true, false, false, true, false, {1, 0, 0, 0, 0}, kSwords},
        {"disabled goals never count", false, true, true, false, false, {0, 5, 4, 0, 0}, kDigs},
        {"all enabled, fewest plays wins", true, true, true, true, true, {3, 2, 2, 1, 1}, kSwords},
        {"all enabled and equal: points first", true, true, true, true, true, {2, 2, 2, 2, 2}, kPoints},
        {"shrooms alone", false, true, false, false, false, {9, 9, 0, 0, 0}, kShrooms},
        {"no goal enabled falls back to killAll",
         false,
         false,
         false,
         false,
         false,
         {0, 0, 0, 0, 0},
         kKillAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeGoalPlays(c.plays[0], c.plays[1], c.plays[2], c.plays[3], c.plays[4]);
        // The check below has to speak for the current case alone, so messages from earlier cases
        // must be gone.
        log.clear();
        EXPECT_EQ(withFlags(c.points, c.shrooms, c.dig, c.swords, c.killAll).GetNextGoal(), c.expected);
        const bool noneEnabled = !(c.points || c.shrooms || c.dig || c.swords || c.killAll);
        EXPECT_EQ(log.contains(LogLevel::Warning, "no goal is enabled"), noneEnabled);
    }
}

TEST_F(GoalAndProgressionSettingsTest, AWinCountsTheGoalSoTheNextChoiceMovesOn) {
    GoalAndProgressionSettings settings = withFlags(true, false, false, true, false);
    ASSERT_EQ(settings.GetNextGoal(), kPoints);
    GoalAndProgressionSettings::SavePlayedGoal(eLevelGoal::collectPoints);
    // The text is compared in full because a later run has to read it back: one win writes all
    // five goals with their type numbers and raises just the count of points.
    EXPECT_EQ(store().getString("PLAYED_GOALS_DATA"),
              R"({"points":{"playedTimes":1,"type":1},"shrooms":{"playedTimes":0,"type":2},)"
              R"("dig":{"playedTimes":0,"type":3},"swords":{"playedTimes":0,"type":4},)"
              R"("killAll":{"playedTimes":0,"type":5}})");
    freshRun(); // the count is reread from the store, also in a later run
    EXPECT_EQ(withFlags(true, false, false, true, false).GetNextGoal(), kSwords);
}

// ---------------------------------------------------------------- goal amount

TEST_F(GoalAndProgressionSettingsTest, TheAmountGrowsWithEarlierPlaysOfTheGoal) {
    struct Case {
        eLevelGoal goal;
        int plays;
        int expected;
    };
    // The amount is the initial amount plus plays times the step, held at the maximum. Points
    // after 3 plays gives 20 + 3 * 10 = 50; after 8 it reaches 100 exactly, and after 20 the sum
    // of 220 is cut to 100. Swords after 4 would be 6 and stops at 5.
    const Case cases[] = {
        {eLevelGoal::collectPoints, 0, 20},  {eLevelGoal::collectPoints, 3, 50},
        {eLevelGoal::collectPoints, 8, 100}, {eLevelGoal::collectPoints, 20, 100},
        {eLevelGoal::collectSwords, 0, 2},   {eLevelGoal::collectSwords, 3, 5},
        {eLevelGoal::collectSwords, 4, 5},   {eLevelGoal::collectShrooms, 1, 3},
        {eLevelGoal::collectDigs, 2, 4},     {eLevelGoal::killAll, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.goal)) + " played " + std::to_string(c.plays));
        storeGoalPlays(c.plays, c.plays, c.plays, c.plays, c.plays);
        GoalAndProgressionSettings settings = withFlags(true, true, true, true, true);
        // Called for its effect, not its result: no freshRun separates the cases, so the newly
        // stored counts have to be taken up before the amount is asked for.
        settings.GetNextGoal();
        EXPECT_EQ(settings.CalculateGoalAmount(c.goal), c.expected);
    }
}

TEST_F(GoalAndProgressionSettingsTest, TheAmountIsClampedToItsLimits) {
    struct Case {
        const char* name;
        int initial, perLevel, max, plays, expected;
    };
    // The maximum is stronger than the initial amount: 20 with a maximum of 10 gives 10. Otherwise
    // the initial amount is the floor, so 20 - 3 * 5 = 5 goes back up to 20. The huge case
    // multiplies 2000000000 by itself, far beyond a 32-bit int, and must still end at 50.
    const Case cases[] = {
        {"a maximum below the initial amount wins", 20, 10, 10, 0, 10},
        {"a negative step stops at the initial amount", 20, -5, 100, 3, 20},
        {"a huge step cannot overflow", 1, 2000000000, 50, 2000000000, 50},
        {"within the limits", 5, 2, 100, 10, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeGoalPlays(c.plays, 0, 0, 0, 0);
        GoalAndProgressionSettings settings = withFlags(true, false, false, false, false);
        settings.goalProgressions = {{"points", c.initial, c.perLevel, c.max}};
        settings.GetNextGoal();
        EXPECT_EQ(settings.CalculateGoalAmount(eLevelGoal::collectPoints), c.expected);
    }
}

TEST_F(GoalAndProgressionSettingsTest, AGoalWithoutProgressionHasAmountZero) {
    // Dig is enabled but gets no entry in the list. The choice still falls on it, and the gap
    // shows only when the amount is asked for, as 0 and a logged error.
    GoalAndProgressionSettings settings = withFlags(false, false, true, false, false);
    settings.goalProgressions = {{"points", 20, 10, 100}};
    ASSERT_EQ(settings.GetNextGoal(), kDigs);
    EXPECT_EQ(settings.CalculateGoalAmount(eLevelGoal::collectDigs), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no goal progression named \"dig\""));
}

TEST_F(GoalAndProgressionSettingsTest, TheAmountUsesTheStoredCountsEvenWithoutAChoiceFirst) {
    storeGoalPlays(3, 0, 0, 0, 0);
    // 20 + 3 * 10 = 50. The points flag is off in the built-in text, which makes no difference to
    // the amount.
    EXPECT_EQ(builtIn().CalculateGoalAmount(eLevelGoal::collectPoints), 50);
}

// ---------------------------------------------------------------- scenes

TEST_F(GoalAndProgressionSettingsTest, FreshScenesHistoryListsEveryProgressionWithZeroPlays) {
    GoalAndProgressionSettings settings = builtIn();
    // On an empty store, asking for a progression already writes the scene history, before any
    // win.
    const auto [progression, plays] = settings.GetProgressionSettingsAndPlayedTimes("Cola_abstract");
    EXPECT_EQ(progression.sceneName, "Cola_abstract");
    EXPECT_FLOAT_EQ(progression.decreaseSaveCooldownAmount, 0.125f);
    EXPECT_EQ(plays, 0);
    std::string expected = R"({"nameAndPlayedTimes":[)";
    const char* scenes[] = {"Apple_abstract",     "Banana_abstract",   "Cola_abstract", "Duck_abstract",
                            "Egypt_abstract",     "Head_abstract",     "UFO_abstract",  "Clock_abstract",
                            "EarthFlat_abstract", "PizzaFlat_abstract"};
    for (std::size_t i = 0; i < std::size(scenes); ++i)
        expected += std::string(i ? "," : "") + R"({"name":")" + scenes[i] + R"(","playedTimes":0})";
    expected += "]}";
    EXPECT_EQ(store().getString("PLAYED_TIMES_DATA"), expected);
}

TEST_F(GoalAndProgressionSettingsTest, WinningASceneTwiceSharpensItsBots) {
    GoalAndProgressionSettings settings = builtIn();
    for (int level = 0; level < 2; ++level) {
        settings.GetProgressionSettingsAndPlayedTimes("Duck_abstract"); // the level starts
        settings.SavePlayedLevel("Duck_abstract");                      // and is won
    }
    // From here on the count has to come from the store, as the loaded history is dropped and new
    // settings objects are decoded.
    freshRun();
    const auto [progression, plays] = builtIn().GetProgressionSettingsAndPlayedTimes("Duck_abstract");
    EXPECT_EQ(progression.sceneName, "Duck_abstract");
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(builtIn().GetProgressionSettingsAndPlayedTimes("Apple_abstract").second, 0);
}

TEST_F(GoalAndProgressionSettingsTest, AWinPastTheTableCountsBothHistories) {
    GoalAndProgressionSettings settings =
        DecodeDocumentText<GoalAndProgressionSettings>(R"({"progressions": [{"sceneName": "Apple_abstract"},
            {"sceneName": "Banana_abstract"}], "goalProgressions": [{"goalName": "shrooms",
            "initialAmountToCollect": 2, "progressionPerLevel": 1, "maxProgress": 5}], "shrooms": true})");
    settings.GetProgressionSettingsAndPlayedTimes("Apple_abstract");
    const int goal = settings.GetNextGoal();
    ASSERT_EQ(goal, kShrooms);
    EXPECT_EQ(settings.CalculateGoalAmount(eLevelGoal::collectShrooms), 2);
    // The win:
    settings.SavePlayedGoal(static_cast<eLevelGoal>(goal));
    settings.SavePlayedLevel("Apple_abstract");
    EXPECT_EQ(store().getString("PLAYED_GOALS_DATA"),
              R"({"points":{"playedTimes":0,"type":1},"shrooms":{"playedTimes":1,"type":2},)"
              R"("dig":{"playedTimes":0,"type":3},"swords":{"playedTimes":0,"type":4},)"
              R"("killAll":{"playedTimes":0,"type":5}})");
    EXPECT_EQ(store().getString("PLAYED_TIMES_DATA"),
              R"({"nameAndPlayedTimes":[{"name":"Apple_abstract","playedTimes":1},)"
              R"({"name":"Banana_abstract","playedTimes":0}]})");
    // The next level past the table asks for one more shroom.
    settings.GetNextGoal();
    // One saved win raises the amount from 2 to 2 + 1 * 1 = 3, here within the same run and on the
    // same settings object.
    EXPECT_EQ(settings.CalculateGoalAmount(eLevelGoal::collectShrooms), 3);
}

TEST_F(GoalAndProgressionSettingsTest, TheStoredSceneListFollowsTheRemoteProgressions) {
    // Covers three kinds of scene at once: Old_abstract is only in the history, Apple_abstract in
    // both, and Moon_abstract only in the progressions.
    store().setString("PLAYED_TIMES_DATA",
                      R"({"nameAndPlayedTimes":[{"name":"Old_abstract","playedTimes":4},)"
                      R"({"name":"Apple_abstract","playedTimes":1}]})");
    GoalAndProgressionSettings settings = DecodeDocumentText<GoalAndProgressionSettings>(
        R"({"progressions": [{"sceneName": "Apple_abstract"}, {"sceneName": "Moon_abstract"}]})");
    EXPECT_EQ(settings.GetProgressionSettingsAndPlayedTimes("Moon_abstract").second, 0);
    EXPECT_EQ(store().getString("PLAYED_TIMES_DATA"),
              R"({"nameAndPlayedTimes":[{"name":"Old_abstract","playedTimes":4},)"
              R"({"name":"Apple_abstract","playedTimes":1},{"name":"Moon_abstract","playedTimes":0}]})")
        << "a new scene is appended with 0 plays; a dropped scene keeps its count";
}

TEST_F(GoalAndProgressionSettingsTest, ASceneWithoutProgressionPlaysWithTheFirstEntry) {
    GoalAndProgressionSettings settings = builtIn();
    const auto [progression, plays] = settings.GetProgressionSettingsAndPlayedTimes("Moon_abstract");
    EXPECT_EQ(progression.sceneName, "Apple_abstract");
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Progression not found by name"));
}

TEST_F(GoalAndProgressionSettingsTest, NoProgressionsGiveTheBotsTheBuiltInProgression) {
    GoalAndProgressionSettings settings =
        DecodeDocumentText<GoalAndProgressionSettings>(R"({"progressions": []})");
    const auto [progression, plays] = settings.GetProgressionSettingsAndPlayedTimes("Apple_abstract");
    // With no first entry to fall back on, a default LevelProgression is returned. Comparing the
    // JSON forms covers the written fields at once.
    EXPECT_EQ(engine::toJson(progression), engine::toJson(LevelProgression{}));
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Progression not found by name"));
}

TEST_F(GoalAndProgressionSettingsTest, SavingASceneBeforeAnyLoadKeepsTheStoredHistory) {
    store().setString("PLAYED_TIMES_DATA",
                      R"({"nameAndPlayedTimes":[{"name":"Apple_abstract","playedTimes":4}]})");
    // The first call of this run that touches the scene history is a save. It has to load the
    // stored 4 before adding 1; counting from an empty history would lose the 4 and leave 1
    // instead of 5.
    builtIn().SavePlayedLevel("Apple_abstract");
    freshRun();
    EXPECT_EQ(builtIn().GetProgressionSettingsAndPlayedTimes("Apple_abstract").second, 5);
}

} // namespace
