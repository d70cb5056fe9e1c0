/*
 * Checks how the text of a tuning document becomes a record and how a progression row is then
 * chosen by level number. Decoding starts from a fresh record and overwrites the keys the text
 * holds, so missing keys keep their defaults and an invalid text changes nothing. Whole records
 * are compared through engine::toJson, which saves naming their fields one by one. The last test
 * covers LogAndDecode(), which logs the record held so far before it decodes the new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/PlumeModeConfig.h"
#include "config/PowerUpsSO.h"
#include "config/ProgressionByLevelNumberSO.h"
#include "config/SettingsSO.h"
#include "config/TuningDecoding.h"
#include "platform/services/Log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// ---------------------------------------------------------------- row choice

TEST(ProgressionByLevelNumberSOTest, RowChoiceByLevelNumber) {
    const auto table = DecodeDocument<ProgressionByLevelNumberSO>(OrbitGameConfig());
    struct Case {
        int levelNumber;
        int rowNumber;
        int botAmount;
    };
    // Rows 1 to 10 match by number. Anything else, whether 0, negative or past the end, gets the
    // default row, recognizable by its number 0 and its 5 bots.
    const Case cases[] = {
        {1, 1, 1},   {2, 2, 2},  {6, 6, 3},
        {10, 10, 4}, {11, 0, 5}, // past the table: the default row, number 0
        {0, 0, 5},   {-1, 0, 5}, {1000, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        // Bound as a reference because GetSettings() answers with a row inside the table. Such a
        // row is valid only as long as the table lives and its list is not changed.
        const LevelNumberAndSettings& row = table.GetSettings(c.levelNumber);
        EXPECT_EQ(row.number, c.rowNumber);
        EXPECT_EQ(row.botAmount, c.botAmount);
    }
    // Compares addresses, not contents: level 10 sits at index 9 of the list.
    EXPECT_EQ(&table.GetSettings(10), &table.settingsList[9]) << "the row is shared, not copied";
    EXPECT_EQ(&table.GetSettings(11), &table.defaultForOtherLevelLaps);
}

// The search goes by the number field, not by position: level 4 finds the second row with 1 bot
// and not the third with 2. Level 5 has no row and falls to the default's 9.
TEST(ProgressionByLevelNumberSOTest, TheEarlierOfTwoRowsWithTheSameNumberWins) {
    const auto table = DecodeDocumentText<ProgressionByLevelNumberSO>(R"({"settingsList": [
        {"number": 3, "botAmount": 7}, {"number": 4, "botAmount": 1}, {"number": 4, "botAmount": 2}],
        "defaultForOtherLevelLaps": {"botAmount": 9}})");
    EXPECT_EQ(table.GetSettings(4).botAmount, 1);
    EXPECT_EQ(table.GetSettings(3).botAmount, 7);
    EXPECT_EQ(table.GetSettings(5).botAmount, 9);
}

TEST(ProgressionByLevelNumberSOTest, AnEmptyListGivesEveryLevelTheDefaultRow) {
    const auto table = DecodeDocumentText<ProgressionByLevelNumberSO>(
        R"({"settingsList": [], "defaultForOtherLevelLaps": {"botAmount": 9}})");
    for (int number : {0, 1, 10, 11})
        EXPECT_EQ(table.GetSettings(number).botAmount, 9);
}

// ---------------------------------------------------------------- overwrite semantics

template <class R> void expectAllRecordDefaults(const char* text) {
    // Comparing with R{} shows that decoding left the record alone, but not what the defaults are;
    // a changed default would pass here.
    LogCapture log;
    EXPECT_EQ(engine::toJson(DecodeDocumentText<R>(text)), engine::toJson(R{})) << R::kDocumentName;
}

TEST(TuningDecodingTest, EmptyJsonGivesAllRecordDefaults) {
    expectAllRecordDefaults<ProgressionByLevelNumberSO>("{}");
    expectAllRecordDefaults<SettingsSO>("{}");
    expectAllRecordDefaults<PowerUpsSO>("{}");
    expectAllRecordDefaults<PlumeModeConfig>("{}");
    expectAllRecordDefaults<LevelOrderAndScale>("{}");
    expectAllRecordDefaults<GoalAndProgressionSettings>("{}");

    // The record defaults themselves, where they are not 0, false or empty.
    const SettingsSO general;
    // Written out as literals, so a changed default fails here even though the comparisons above
    // still hold.
    EXPECT_FLOAT_EQ(general.playerSpeed, 3.5f);
    EXPECT_FLOAT_EQ(general.humansOnGenocideModeSpawnInterval, 1.5f);
    EXPECT_FLOAT_EQ(general.rangeAroundPlayerToFindPoint, 4.f);
    EXPECT_FLOAT_EQ(general.coefficientOfDecreasingSwitchDirectionCooldown, 0.5f);
    EXPECT_FLOAT_EQ(general.coefficientOfDecreasingSaveCooldown, 0.33f);
    EXPECT_EQ(general.pointsPrefabName, "berry");
    EXPECT_TRUE(general.showTaskWindow);
    EXPECT_EQ(general.levelToStartOfferBoosters, 3);
    EXPECT_EQ(general.levelToStartShowTimeUI, 0);
    EXPECT_FLOAT_EQ(general.timeAfterLevelStartToShowTimeUI, 0.f);
    const PowerUpsSO powerUps;
    EXPECT_FLOAT_EQ(powerUps.colorBlendingInterval, 0.7f);
    EXPECT_FLOAT_EQ(powerUps.swordIncreaseActorRangeCoefficient, 2.5f);
    EXPECT_FLOAT_EQ(powerUps.digSpeed, 3.f);
    EXPECT_FLOAT_EQ(powerUps.digSpawnInterval, 8.f);
    EXPECT_FLOAT_EQ(powerUps.swordDuration, 0.f);
    EXPECT_TRUE(powerUps.spawnSwords && powerUps.spawnShrooms && powerUps.spawnDig);
    const PlumeModeConfig plume;
    EXPECT_FLOAT_EQ(plume.losingPartsInterval, 0.5f);
    EXPECT_EQ(plume.boostCheckGap, 15);
    EXPECT_FLOAT_EQ(plume.additionY, 0.3f);
    const GoalAndProgressionSettings goals;
    EXPECT_FALSE(goals.killAll || goals.points || goals.swords || goals.shrooms || goals.dig);
}

TEST(TuningDecodingTest, ADocumentMissingKeysKeepsTheRecordDefaults) {
    LogCapture log;
    // A key the record does not know is skipped without an error, as the count at the end of the
    // test confirms.
    const auto general = DecodeDocumentText<SettingsSO>(
        R"({"playerSpeed": 3.3, "timeAfterLevelStartToShowTimeUI": 60, "unknownKey": 1})");
    EXPECT_FLOAT_EQ(general.playerSpeed, 3.3f);
    EXPECT_FLOAT_EQ(general.timeAfterLevelStartToShowTimeUI, 60.f);
    EXPECT_EQ(general.levelToStartShowTimeUI, 0) << "the pause offer then applies from level 1";
    EXPECT_EQ(general.pointsPrefabName, "berry");

    const auto powerUps = DecodeDocumentText<PowerUpsSO>(R"({"swordAmountOfBoost": 1.5, "spawnDig": false})");
    EXPECT_FLOAT_EQ(powerUps.swordAmountOfBoost, 1.5f);
    EXPECT_FLOAT_EQ(powerUps.swordDuration, 0.f);
    EXPECT_FALSE(powerUps.spawnDig);
    EXPECT_TRUE(powerUps.spawnSwords);

    // A list element starts from its own defaults as well: the row sets two fields, and its
    // cooldown step keeps the default of 2.
    const auto goals = DecodeDocumentText<GoalAndProgressionSettings>(
        R"({"progressions": [{"sceneName": "Duck_abstract", "decreaseSaveCooldownAmount": 0.5}], "points": true})");
    ASSERT_EQ(goals.progressions.size(), 1u);
    EXPECT_EQ(goals.progressions[0].sceneName, "Duck_abstract");
    EXPECT_FLOAT_EQ(goals.progressions[0].decreaseSaveCooldownAmount, 0.5f);
    EXPECT_EQ(goals.progressions[0].decreaseBotSaveCooldownEachNPlayedTimes, 2)
        << "element keeps record defaults";
    EXPECT_TRUE(goals.points);
    EXPECT_FALSE(goals.killAll);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// Expects an unchanged record together with an error that names the document, so that the log
// tells which of the texts was refused.
template <class R> void expectInvalidKeepsDefaults(const char* text) {
    LogCapture log;
    EXPECT_EQ(engine::toJson(DecodeDocumentText<R>(text)), engine::toJson(R{})) << R::kDocumentName;
    EXPECT_TRUE(log.contains(LogLevel::Error, std::string("the document \"") + R::kDocumentName + "\""))
        << R::kDocumentName << " with " << text;
}

TEST(TuningDecodingTest, AnInvalidDocumentKeepsTheRecordDefaultsWithAnErrorNamingIt) {
    // The second text breaks off after a valid playerSpeed of 4. That value must not slip into
    // SettingsSO, which has to keep 3.5: a document is taken whole or not at all. The array and
    // the string are valid JSON but not objects.
    for (const char* text : {"not json", "{\"playerSpeed\": 4,", "[1, 2]", "\"text\"", ""}) {
        SCOPED_TRACE(text);
        expectInvalidKeepsDefaults<ProgressionByLevelNumberSO>(text);
        expectInvalidKeepsDefaults<SettingsSO>(text);
        expectInvalidKeepsDefaults<PowerUpsSO>(text);
        expectInvalidKeepsDefaults<PlumeModeConfig>(text);
        expectInvalidKeepsDefaults<LevelOrderAndScale>(text);
        expectInvalidKeepsDefaults<GoalAndProgressionSettings>(text);
    }
}

TEST(TuningDecodingTest, TheDecoderFirstLogsThePrefixWithTheHeldRecord) {
    LogCapture log;
    OrbitGameConfig config;
    config.splatooneModeSettings = R"({"boostCheckGap": 3})";
    PlumeModeConfig held;
    // A value that differs from the default of 0.5 shows which record goes where: 7.0 must appear
    // in the logged text, and 0.5 in the decoded result.
    held.losingPartsInterval = 7.f;
    const PlumeModeConfig decoded = LogAndDecode(held, config);
    EXPECT_EQ(decoded.boostCheckGap, 3);
    EXPECT_FLOAT_EQ(decoded.losingPartsInterval, 0.5f) << "a fresh record, not the held one, is overwritten";
    const auto entries = log.entries();
    // Exactly one entry means that the decoding itself logged nothing. The line is a warning by
    // level although it reports no problem.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].message,
              "PLUME_MODE:{\"losingPartsInterval\":7.0,\"timeOnPlumeToStartLosingParts\":1.0,"
              "\"boostMult\":2.0,\"plumeWidth\":0.6,\"lineAlpha\":0.85,\"boostCheckGap\":15,"
              "\"drawGap\":0.05,\"additionV\":0.2,\"additionY\":0.3}");

    struct Prefix {
        std::string logged, expected;
    };
    log.clear();
    LogAndDecode(ProgressionByLevelNumberSO{}, config);
    LogAndDecode(SettingsSO{}, config);
    LogAndDecode(PowerUpsSO{}, config);
    LogAndDecode(LevelOrderAndScale{}, config);
    LogAndDecode(GoalAndProgressionSettings{}, config);
    const auto lines = log.entries();
    // Has to hold before the lines are indexed below; a document that logged something more while
    // decoding would also shift the lines and stop the test here.
    ASSERT_EQ(lines.size(), 5u);
    // Just the beginnings are compared, enough to fix the prefix and the first fields, so a field
    // added further back in a record does not break the test.
    const std::vector<Prefix> prefixes = {
        {lines[0].message,
         "SETTINGS_BY_LEVEL_NUM: {\"settingsList\":[],\"defaultForOtherLevelLaps\":{\"number\":0,"},
        {lines[1].message, "GENERAL: {\"playerSpeed\":3.5,"},
        {lines[2].message, "POWER_UPS: {\"shroomsAmountOfBoost\":0.0,"},
        {lines[3].message, "LEVEL_ORDER: {\"defaultLevels\":[]}"},
        {lines[4].message,
         "GOALS_AND_SCENES: {\"progressions\":[],\"goalProgressions\":[],\"swords\":false,"},
    };
    // substr from position 0 cuts a shorter line without throwing, so a truncated message shows up
    // as a plain mismatch.
    for (const Prefix& p : prefixes)
        EXPECT_EQ(p.logged.substr(0, p.expected.size()), p.expected);
    for (const auto& line : lines)
        EXPECT_EQ(line.level, LogLevel::Warning);
}

} // namespace
