/*
 * Checks that the JSON texts built into the game decode into their settings records without loss,
 * keep a fixed key order and hold the expected values. The first test walks each text beside the
 * record decoded from it, so a key the record doesn't know shows up by its path. The key-order
 * test reads the raw texts alone, and the remaining tests compare decoded fields with tables
 * written out here, two of them also against default-constructed records. A deliberate change to a
 * built-in text or a record default therefore needs the matching table changed too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConfigTestSupport.h"
#include "config/DefaultDocuments.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/OrbitGameConfig.h"
#include "config/PlumeModeConfig.h"
#include "config/PowerUpsSO.h"
#include "config/ProgressionByLevelNumberSO.h"
#include "config/SettingsSO.h"
#include "config/TuningDecoding.h"

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Lists the keys of one object in the order they stand in the text. The parameter has to be
// ordered_json: plain json sorts its keys by name, and the order checks would then see sorted keys
// instead of the written order.
std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Every key of the document is a field of the decoded record and holds an
// equal value there (numbers as 32-bit floats): no key of a built-in text is
// misspelt or of the wrong type.
void expectKeptByRecord(const json& document, const json& decoded, const std::string& path) {
    // The walk follows the document, not the record, so a field that only the record has goes
    // unreported, while a key that only the document has fails. Both sides descend together, and
    // path grows with each step, by ".settingsList" and then "[3]" for example, only to label a
    // failure.
    if (document.is_object()) {
        ASSERT_TRUE(decoded.is_object()) << path;
        for (const auto& [key, value] : document.items()) {
            // This must come before decoded[key]: on a const json, operator[] with a missing key
            // is undefined behaviour. A failed ASSERT leaves only the current call, so the callers
            // higher up go on with their next keys.
            ASSERT_TRUE(decoded.contains(key)) << path << "." << key << " is not a field of the record";
            expectKeptByRecord(value, decoded[key], path + "." + key);
        }
    } else if (document.is_array()) {
        ASSERT_TRUE(decoded.is_array()) << path;
        // The loop uses the document's index on both arrays, so their lengths must agree first.
        ASSERT_EQ(document.size(), decoded.size()) << path;
        for (std::size_t i = 0; i < document.size(); ++i)
            expectKeptByRecord(document[i], decoded[i], path + "[" + std::to_string(i) + "]");
    } else if (document.is_number()) {
        ASSERT_TRUE(decoded.is_number()) << path;
        // Both sides are narrowed to float before comparing. The text's 3.3 is read as a double,
        // while a 32-bit field holds about 3.29999995, so compared as doubles they could differ;
        // as floats they are the same value. Whole numbers take this branch too and compare
        // exactly up to 16777216.
        EXPECT_EQ(document.get<float>(), decoded.get<float>()) << path;
    } else {
        EXPECT_EQ(document, decoded) << path;
    }
}

// Decodes one text into R and checks both the messages logged and the values kept. R needs a
// kDocumentName, which starts the path in failure messages, and must be accepted by
// DecodeDocumentText and engine::toJson.
template <class R> void expectDocumentDecodesWhole(std::string_view text) {
    LogCapture log;
    const R record = DecodeDocumentText<R>(text);
    // A warning or error fails the check even when the values agree, as they would if a rejected
    // value happened to equal the record's default.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u) << R::kDocumentName;
    // The record is written back to JSON so that both sides can be walked alike. Plain json is
    // enough here because keys are looked up by name, not by position.
    expectKeptByRecord(json::parse(text), json::parse(engine::toJson(record)), R::kDocumentName);
}

TEST(DefaultDocumentsTest, EveryKeyOfEveryBuiltInDocumentIsDecoded) {
    const BuiltInDocumentTexts& texts = BuiltInDocuments();
    expectDocumentDecodesWhole<ProgressionByLevelNumberSO>(texts.settingsByNumber);
    expectDocumentDecodesWhole<SettingsSO>(texts.generalSettings);
    expectDocumentDecodesWhole<PowerUpsSO>(texts.powerUpSettings);
    expectDocumentDecodesWhole<PlumeModeConfig>(texts.splatooneModeSettings);
    expectDocumentDecodesWhole<LevelOrderAndScale>(texts.levelsSettings);
    expectDocumentDecodesWhole<GoalAndProgressionSettings>(texts.progressionBySceneAndGoals);
}

// Compares whole key lists, so a missing, extra or moved key fails. The decoding test above can't
// notice a key that the text lacks.
TEST(DefaultDocumentsTest, KeysStandInTheDocumentedOrder) {
    const BuiltInDocumentTexts& texts = BuiltInDocuments();
    const auto settings = ordered_json::parse(texts.settingsByNumber);
    const std::vector<std::string> rowKeys = {
        "number",        "botAmount", "botSpeed",         "goal",       "goalAmount",        "swordsAmount",
        "shroomsAmount", "digAmount", "suicideBotBrains", "stupidBots", "botsEvadePowerups", "splatoonMode"};
    EXPECT_EQ(keysOf(settings), (std::vector<std::string>{"settingsList", "defaultForOtherLevelLaps"}));
    // Each row has to list the full set of twelve keys, even those with a zero or false value. An
    // empty list would pass this loop; the row count is asserted in the table test below.
    for (const auto& row : settings["settingsList"])
        EXPECT_EQ(keysOf(row), rowKeys);
    EXPECT_EQ(keysOf(settings["defaultForOtherLevelLaps"]), rowKeys);

    EXPECT_EQ(keysOf(ordered_json::parse(texts.generalSettings)),
              (std::vector<std::string>{
                  "playerSpeed", "showTaskWindow", "tutorialTimeOne", "tutorialTimeTwo", "pointsPrefabName",
                  "placePointsInterval", "levelToStartShowTimeUI", "levelToStartOfferBoosters",
                  "amountAliveBotsToStartChase", "rangeAroundPlayerToFindPoint",
                  "timeAfterLevelStartToShowTimeUI", "humansOnGenocideModeSpawnInterval",
                  "coefficientOfDecreasingSaveCooldown", "coefficientOfDecreasingSwitchDirectionCooldown"}));
    EXPECT_EQ(
        keysOf(ordered_json::parse(texts.powerUpSettings)),
        (std::vector<std::string>{"shroomsAmountOfBoost", "shroomsDuration", "shroomsSpawnInterval",
                                  "colorBlendingInterval", "swordIncreaseActorRangeCoefficient",
                                  "swordAmountOfBoost", "swordDuration", "swordSpawnInterval", "digSpeed",
                                  "digSpawnInterval", "spawnSwords", "spawnShrooms", "spawnDig"}));
    EXPECT_EQ(keysOf(ordered_json::parse(texts.splatooneModeSettings)),
              (std::vector<std::string>{"losingPartsInterval", "timeOnPlumeToStartLosingParts", "boostMult",
                                        "plumeWidth", "lineAlpha", "boostCheckGap", "drawGap", "additionV",
                                        "additionY"}));
    const auto goals = ordered_json::parse(texts.progressionBySceneAndGoals);
    EXPECT_EQ(keysOf(goals), (std::vector<std::string>{"progressions", "goalProgressions", "swords",
                                                       "shrooms", "dig", "points", "killAll"}));
    for (const auto& progression : goals["progressions"])
        EXPECT_EQ(
            keysOf(progression),
            (std::vector<std::string>{
                "sceneName", "defaultBotSaveCooldown", "defaultBotSwitchDirectionCooldown",
                "defaultProbabilityToGoForLevelGoalOnTurning", "decreaseBotSaveCooldownEachNPlayedTimes",
                "decreaseBotSwitchDirectionCooldownEachNPlayedTimes",
                "growProbabilityToGoForLevelGoalEachNPlayedTimes", "decreaseSaveCooldownAmount",
                "decreaseSwitchDirectionAmount", "growProbabilityToGoForGoalAmount", "saveCooldownMinLimit",
                "switchDirectionMinLimit", "probabilityToGoForLevelGoalMaxLimit"}));
    for (const auto& goal : goals["goalProgressions"])
        EXPECT_EQ(keysOf(goal), (std::vector<std::string>{"goalName", "initialAmountToCollect",
                                                          "progressionPerLevel", "maxProgress"}));
}

TEST(DefaultDocumentsTest, TheLevelNumberTableDecodesToTheDocumentedRows) {
    const auto table = DecodeDocument<ProgressionByLevelNumberSO>(OrbitGameConfig());
    struct Row {
        int number, botAmount, goal, goalAmount, swords, shrooms, dig;
        bool suicide, stupid, evade;
    };
    // The columns follow the members of Row. The entry for number 4, for instance, expects 3 bots,
    // goal 5 with goalAmount 2, then 2 swords, 2 shrooms and 1 dig. botSpeed and splatoonMode have
    // no column because every row expects the same 2.7 and true.
    const Row rows[] = {
        {1, 1, 5, 0, 0, 0, 0, true, false, true},   {2, 2, 5, 1, 2, 0, 0, true, false, true},
        {3, 2, 5, 0, 1, 2, 1, true, false, true},   {4, 3, 5, 2, 2, 2, 1, true, false, true},
        {5, 3, 5, 0, 3, 3, 1, true, false, true},   {6, 3, 5, 2, 3, 3, 2, false, true, false},
        {7, 3, 5, 0, 4, 2, 2, false, true, false},  {8, 4, 5, 0, 4, 3, 1, false, false, false},
        {9, 4, 5, 0, 5, 3, 0, false, false, false}, {10, 4, 5, 0, 4, 4, 0, false, false, false},
        {0, 5, 5, 0, 3, 3, 3, false, false, false}, // defaultForOtherLevelLaps
    };
    ASSERT_EQ(table.settingsList.size(), 10u);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // There are eleven expected rows for ten list entries: indexes 0 to 9 read the list, and
        // index 10 takes the fallback, whose number is 0.
        const LevelNumberAndSettings& s = i < 10 ? table.settingsList[i] : table.defaultForOtherLevelLaps;
        SCOPED_TRACE(r.number);
        EXPECT_EQ(s.number, r.number);
        EXPECT_EQ(s.botAmount, r.botAmount);
        EXPECT_FLOAT_EQ(s.botSpeed, 2.7f);
        EXPECT_EQ(s.goal, r.goal);
        EXPECT_EQ(s.goalAmount, r.goalAmount);
        EXPECT_EQ(s.swordsAmount, r.swords);
        EXPECT_EQ(s.shroomsAmount, r.shrooms);
        EXPECT_EQ(s.digAmount, r.dig);
        EXPECT_EQ(s.suicideBotBrains, r.suicide);
        EXPECT_EQ(s.stupidBots, r.stupid);
        EXPECT_EQ(s.botsEvadePowerups, r.evade);
        EXPECT_TRUE(s.splatoonMode);
    }
}

// Sets decoded documents beside default-constructed records. The fields in the table have
// different values in the two, so a field that kept its default instead of taking the document's
// value can't pass unseen.
TEST(DefaultDocumentsTest, DocumentValuesDifferFromRecordDefaultsWhereDocumented) {
    const OrbitGameConfig config;
    const auto general = DecodeDocument<SettingsSO>(config);
    const auto powerUps = DecodeDocument<PowerUpsSO>(config);
    const auto plume = DecodeDocument<PlumeModeConfig>(config);
    struct Value {
        const char* field;
        float document, record;
    };
    const SettingsSO g;
    const PowerUpsSO p;
    const PlumeModeConfig m;
    const Value values[] = {
        {"playerSpeed", general.playerSpeed, g.playerSpeed}, // 3.3 / 3.5
        {"humansOnGenocideModeSpawnInterval", general.humansOnGenocideModeSpawnInterval,
         g.humansOnGenocideModeSpawnInterval},
        {"rangeAroundPlayerToFindPoint", general.rangeAroundPlayerToFindPoint,
         g.rangeAroundPlayerToFindPoint},
        {"coefficientOfDecreasingSaveCooldown", general.coefficientOfDecreasingSaveCooldown,
         g.coefficientOfDecreasingSaveCooldown},
        {"levelToStartShowTimeUI", float(general.levelToStartShowTimeUI), float(g.levelToStartShowTimeUI)},
        {"timeAfterLevelStartToShowTimeUI", general.timeAfterLevelStartToShowTimeUI,
         g.timeAfterLevelStartToShowTimeUI},
        {"shroomsAmountOfBoost", powerUps.shroomsAmountOfBoost, p.shroomsAmountOfBoost},
        {"colorBlendingInterval", powerUps.colorBlendingInterval, p.colorBlendingInterval},
        {"swordDuration", powerUps.swordDuration, p.swordDuration},
        {"digSpeed", powerUps.digSpeed, p.digSpeed},
        {"digSpawnInterval", powerUps.digSpawnInterval, p.digSpawnInterval},
        {"losingPartsInterval", plume.losingPartsInterval, m.losingPartsInterval},
    };
    // Matched to values by position, so an entry added or moved there needs the same change here;
    // the loop is bounded by values and would read past a shorter table. Index 3, for example, is
    // coefficientOfDecreasingSaveCooldown, with 0.6 in the document and 0.33 in the record.
    const float expected[][2] = {{3.3f, 3.5f}, {1.f, 1.5f}, {5.5f, 4.f}, {0.6f, 0.33f},
                                 {3.f, 0.f},   {60.f, 0.f}, {2.f, 0.f},  {0.1f, 0.7f},
                                 {8.f, 0.f},   {7.5f, 3.f}, {24.f, 8.f}, {0.2f, 0.5f}};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i].field);
        EXPECT_FLOAT_EQ(values[i].document, expected[i][0]);
        EXPECT_FLOAT_EQ(values[i].record, expected[i][1]);
    }
    // Strings don't fit the float table and are compared on their own. The three numbers after
    // them are checked in the document only.
    EXPECT_EQ(general.pointsPrefabName, "spherePoint");
    EXPECT_EQ(g.pointsPrefabName, "berry");
    EXPECT_FLOAT_EQ(general.tutorialTimeOne, 2.f);
    EXPECT_FLOAT_EQ(general.tutorialTimeTwo, 5.f);
    EXPECT_EQ(plume.boostCheckGap, 15);
}

TEST(DefaultDocumentsTest, LevelProgressionDocumentAgainstRecordDefaults) {
    const auto goals = DecodeDocument<GoalAndProgressionSettings>(OrbitGameConfig());
    const LevelProgression record;
    struct FloatField {
        const char* name;
        // A pointer to member lets a single loop read the same field from each decoded progression
        // and from the default record.
        float LevelProgression::*member;
        float document, record;
    };
    // The last two columns are the document's value and the record's default. Only
    // decreaseSaveCooldownAmount differs among these, 0.125 against 0.1.
    const FloatField floats[] = {
        {"defaultBotSaveCooldown", &LevelProgression::defaultBotSaveCooldown, 3.5f, 3.5f},
        {"defaultBotSwitchDirectionCooldown", &LevelProgression::defaultBotSwitchDirectionCooldown, 3.f, 3.f},
        {"defaultProbabilityToGoForLevelGoalOnTurning",
         &LevelProgression::defaultProbabilityToGoForLevelGoalOnTurning, 0.03f, 0.03f},
        {"decreaseSaveCooldownAmount", &LevelProgression::decreaseSaveCooldownAmount, 0.125f, 0.1f},
        {"decreaseSwitchDirectionAmount", &LevelProgression::decreaseSwitchDirectionAmount, 0.1f, 0.1f},
        {"growProbabilityToGoForGoalAmount", &LevelProgression::growProbabilityToGoForGoalAmount, 0.025f,
         0.025f},
        {"saveCooldownMinLimit", &LevelProgression::saveCooldownMinLimit, 1.f, 1.f},
        {"switchDirectionMinLimit", &LevelProgression::switchDirectionMinLimit, 1.f, 1.f},
        {"probabilityToGoForLevelGoalMaxLimit", &LevelProgression::probabilityToGoForLevelGoalMaxLimit, 0.1f,
         0.1f},
    };
    struct IntField {
        const char* name;
        int LevelProgression::*member;
        int document, record;
    };
    const IntField ints[] = {
        {"decreaseBotSaveCooldownEachNPlayedTimes",
         &LevelProgression::decreaseBotSaveCooldownEachNPlayedTimes, 1, 2},
        {"decreaseBotSwitchDirectionCooldownEachNPlayedTimes",
         &LevelProgression::decreaseBotSwitchDirectionCooldownEachNPlayedTimes, 1, 2},
        {"growProbabilityToGoForLevelGoalEachNPlayedTimes",
         &LevelProgression::growProbabilityToGoForLevelGoalEachNPlayedTimes, 1, 2},
    };
    std::vector<std::string> scenes;
    // An empty list would skip the field checks, but scenes would then be empty as well and the
    // name comparison below would fail.
    for (const LevelProgression& progression : goals.progressions) {
        scenes.push_back(progression.sceneName);
        for (const FloatField& f : floats) {
            EXPECT_FLOAT_EQ(progression.*f.member, f.document) << progression.sceneName << " " << f.name;
            EXPECT_FLOAT_EQ(record.*f.member, f.record) << f.name;
        }
        for (const IntField& f : ints) {
            EXPECT_EQ(progression.*f.member, f.document) << progression.sceneName << " " << f.name;
            EXPECT_EQ(record.*f.member, f.record) << f.name;
        }
    }
    EXPECT_EQ(record.sceneName, "");
    // The order here is the document's own: EarthFlat_abstract stands before PizzaFlat_abstract,
    // the reverse of kDefaultLevelOrder.
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"Apple_abstract", "Banana_abstract", "Cola_abstract", "Duck_abstract",
                                        "Egypt_abstract", "Head_abstract", "UFO_abstract", "Clock_abstract",
                                        "EarthFlat_abstract", "PizzaFlat_abstract"}));
}

TEST(DefaultDocumentsTest, GoalProgressionsFlagsAndLevelOrder) {
    const OrbitGameConfig config;
    const auto goals = DecodeDocument<GoalAndProgressionSettings>(config);
    struct Goal {
        const char* name;
        int initial, perLevel, max;
    };
    // Each entry reads initial amount, step per play, maximum. For points that gives 20, 30, 40
    // and so on up to 100.
    const Goal expected[] = {
        {"points", 20, 10, 100}, {"swords", 2, 1, 5}, {"shrooms", 2, 1, 5}, {"dig", 2, 1, 5}};
    ASSERT_EQ(goals.goalProgressions.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(goals.goalProgressions[i].goalName, expected[i].name);
        EXPECT_EQ(goals.goalProgressions[i].initialAmountToCollect, expected[i].initial);
        EXPECT_EQ(goals.goalProgressions[i].progressionPerLevel, expected[i].perLevel);
        EXPECT_EQ(goals.goalProgressions[i].maxProgress, expected[i].max);
    }
    // killAll is the only goal enabled in the built-in text, so the play counts can't move the
    // choice to another goal there.
    EXPECT_FALSE(goals.swords || goals.shrooms || goals.dig || goals.points);
    EXPECT_TRUE(goals.killAll);

    const auto order = DecodeDocument<LevelOrderAndScale>(config);
    std::vector<std::string> names;
    for (const LevelNameAndScale& level : order.defaultLevels) {
        names.push_back(level.name);
        EXPECT_EQ(level.scale, 1.f);
    }
    EXPECT_EQ(names, orbit_test::kDefaultLevelOrder);
}

} // namespace
