// Remote values beyond their bounds come out of decoding at the bound, with
// a warning naming the field; values inside pass untouched.
#include <gtest/gtest.h>

#include <string>

#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/PlumeModeConfig.h"
#include "config/PowerUpsSO.h"
#include "config/ProgressionByLevelNumberSO.h"
#include "config/SettingsSO.h"
#include "config/TuningBounds.h"
#include "config/TuningDecoding.h"
#include "platform/services/Log.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(TuningBounds, OutOfRangeValuesAreBoundedWithAWarningEach) {
    // One capture serves the whole test and is not cleared, so the log checks look for the field
    // name and the value, not just for a warning.
    LogCapture log;
    // 3.4e38 lies just below the largest float, so it arrives as a finite number and it is the
    // bound, not an overflow, that brings it down. The warning quotes the value as received, not
    // the bounded one.
    const auto power = DecodeDocumentText<PowerUpsSO>(
        R"({"digSpeed":1e30,"shroomsAmountOfBoost":3.4e38,"swordDuration":-5,"shroomsDuration":8.0})");
    EXPECT_FLOAT_EQ(power.digSpeed, 1000.f);
    EXPECT_FLOAT_EQ(power.shroomsAmountOfBoost, kMaxLevelScale) << "the shroom scales the worm";
    EXPECT_FLOAT_EQ(power.swordDuration, 0.f);
    EXPECT_FLOAT_EQ(power.shroomsDuration, 8.f) << "a value inside passes untouched";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "POWER_UPS: \"digSpeed\" is 1e+30"));

    const auto general = DecodeDocumentText<SettingsSO>(R"({"playerSpeed":1e20,"placePointsInterval":1e9})");
    EXPECT_FLOAT_EQ(general.playerSpeed, 1000.f);
    EXPECT_FLOAT_EQ(general.placePointsInterval, 86400.f);

    // Integers are bounded too, here from the smallest 32-bit value up to 0, and the alpha of 7
    // comes down to 1.
    const auto plume = DecodeDocumentText<PlumeModeConfig>(R"({"boostCheckGap":-2147483648,"lineAlpha":7})");
    EXPECT_EQ(plume.boostCheckGap, 0);
    EXPECT_FLOAT_EQ(plume.lineAlpha, 1.f);

    // Bounds reach into nested records, both the rows of a list and the default row. Power-up
    // amounts and goal amounts have separate limits, while the 3 for shrooms stays as it is.
    const auto rows = DecodeDocumentText<ProgressionByLevelNumberSO>(
        R"({"settingsList":[{"number":1,"swordsAmount":2147483647,"shroomsAmount":3,"goalAmount":2147483647}],)"
        R"("defaultForOtherLevelLaps":{"digAmount":1000000}})");
    // ASSERT leaves the test here if the row is missing, since indexing an empty vector below
    // would be undefined.
    ASSERT_EQ(rows.settingsList.size(), 1u);
    EXPECT_EQ(rows.settingsList[0].swordsAmount, kMaxPowerUpPoolSize);
    EXPECT_EQ(rows.settingsList[0].shroomsAmount, 3);
    EXPECT_EQ(rows.settingsList[0].goalAmount, 100000);
    EXPECT_EQ(rows.defaultForOtherLevelLaps.digAmount, kMaxPowerUpPoolSize);
    // A field inside a nested record is named by its path with a dot.
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"defaultForOtherLevelLaps.digAmount\" is 1000000"));

    const auto goals = DecodeDocumentText<GoalAndProgressionSettings>(
        R"({"goalProgressions":[{"goalName":"points","initialAmountToCollect":2147483647,)"
        R"("progressionPerLevel":2147483647,"maxProgress":-1}]})");
    ASSERT_EQ(goals.goalProgressions.size(), 1u);
    EXPECT_EQ(goals.goalProgressions[0].initialAmountToCollect, 100000);
    EXPECT_EQ(goals.goalProgressions[0].maxProgress, 0);

    // A tiny positive scale is raised to the minimum, but 0.0 is left alone: raising it too would
    // turn a level meant to play unscaled into a very small one.
    const auto order = DecodeDocumentText<LevelOrderAndScale>(
        R"({"defaultLevels":[{"name":"A","scale":3.4e38},{"name":"B","scale":1e-20},{"name":"C","scale":0.0},)"
        R"({"name":"D","scale":1.5}]})");
    ASSERT_EQ(order.defaultLevels.size(), 4u);
    EXPECT_FLOAT_EQ(order.defaultLevels[0].scale, kMaxLevelScale);
    EXPECT_FLOAT_EQ(order.defaultLevels[1].scale, kMinLevelScale);
    EXPECT_FLOAT_EQ(order.defaultLevels[2].scale, 0.f) << "no positive number: the level plays unscaled";
    EXPECT_FLOAT_EQ(order.defaultLevels[3].scale, 1.5f);
}

// The decoded records are thrown away, since the log is the result here. A built-in value outside
// its bounds would show as a warning and a text that does not decode as an error, so a change to a
// default document or to a bound can fail this test.
TEST(TuningBounds, TheBuiltInDocumentsPassUntouched) {
    LogCapture log;
    // A config built this way already holds the built-in texts, with no SDK involved.
    const OrbitGameConfig builtIn;
    (void)DecodeDocument<ProgressionByLevelNumberSO>(builtIn);
    (void)DecodeDocument<LevelOrderAndScale>(builtIn);
    (void)DecodeDocument<SettingsSO>(builtIn);
    (void)DecodeDocument<PowerUpsSO>(builtIn);
    (void)DecodeDocument<PlumeModeConfig>(builtIn);
    (void)DecodeDocument<GoalAndProgressionSettings>(builtIn);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}
