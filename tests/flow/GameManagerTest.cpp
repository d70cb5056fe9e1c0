// The game manager through the real boot scene and level scenes: the boot,
// the two level counters and their store keys, the level moves, money, the
// directly opened level, and bad data on the way in.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/TuningBounds.h"
#include "content/scenes/Scenes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/Store.h"
#include "support/GameFixture.h"

using engine::LogLevel;
using engine::Store;
using orbit_test::GameFixture;

namespace {

// Passing 0 as the start position lets rfind match only at index 0, so this is a true prefix test
// that never scans the rest of the line. An empty list gives false.
bool anyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Unlike anyStartsWith, this accepts the text anywhere in a line, so a test can look for a
// fragment such as a field path without knowing how the message begins.
bool anyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

class GameManagerTest : public GameFixture {
protected:
    // Moves the level through the game manager and lets the load happen.
    void setLevel(int nextLevel) {
        // SetLevel only asks for the load, and the active scene changes when the frame is
        // finished. Checks on the new scene, the level manager or the counters belong after
        // finishFrame. A test that must look at the pending load calls SetLevel itself.
        gameManager()->SetLevel(nextLevel);
        finishFrame();
    }
};

// ---------------------------------------------------------------- boot

TEST_F(GameManagerTest, FreshInstallBootsIntoTheFirstLevelOnlyAfterTheSdkIsInitialised) {
    // The delay has to be set before the boot scene loads. Running 0.95 s stops just short of the
    // 1.0 s delay, so the boot scene must still be active then, and the wait that follows allows
    // up to 2 s more for the level.
    sdk().setInitializationDelay(1.0);
    world().loadSceneNow(kBootSceneName);
    runSeconds(0.95);
    EXPECT_EQ(activeScene(), kBootSceneName) << "no level before the SDK reports it is initialised";
    ASSERT_TRUE(runUntil([&] { return activeScene() != kBootSceneName; }, 2.0)) << logText();
    EXPECT_GE(world().time().realtimeSinceStartup(), 1.0);

    EXPECT_EQ(activeScene(), "Apple_abstract");
    // The index starts at 0 and points into the level order, while the number starts at 1 and is
    // the one shown to the SDK and the player. They part once the index wraps and the number
    // counts on.
    EXPECT_EQ(GameManager::currentLevel, 0);
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 1);
    EXPECT_TRUE(GameManager::firstLevelOnSession);
    EXPECT_FALSE(GameManager::currentLevelRestarted);
    // The counters are first stored at the first move to the next level.
    EXPECT_FALSE(Store::shared().hasKey(GameManager::kCurrentLevelKey));
    EXPECT_FALSE(Store::shared().hasKey(GameManager::kLevelNumberKey));

    ASSERT_NE(gameManager(), nullptr);
    EXPECT_TRUE(gameManager()->gameObject().survivesSceneLoads());
    EXPECT_FALSE(gameManager()->isCreatedOnLevel);
    // This is the highest index in the order, not the number of levels: index 8 still moves on to
    // 9, and only 9 wraps to 0. A built-in order of ten levels therefore gives 9, and an order of
    // one level gives 0.
    EXPECT_EQ(gameManager()->maxLevels(), 9);
    ASSERT_NE(levelManager(), nullptr) << "the level scene has its manager";
    EXPECT_TRUE(GameManager::bootError.empty());
}

TEST_F(GameManagerTest, BootLogsTheThreeRecordsAsHeldBeforeDecoding) {
    ASSERT_TRUE(boot());
    const std::vector<std::string> warnings = messages(LogLevel::Warning);
    EXPECT_TRUE(anyStartsWith(warnings, "LEVEL_ORDER: {\"defaultLevels\":[]}")) << logText();
    EXPECT_TRUE(anyStartsWith(warnings, "SETTINGS_BY_LEVEL_NUM: {\"settingsList\":[]")) << logText();
    // The 0.5 logged here against the 0.2 held after boot is what shows that the log was written
    // before decoding. If decoding ran first, the line would carry 0.2. Only the start is compared
    // because more fields follow.
    EXPECT_TRUE(anyStartsWith(warnings, "PLUME_MODE:{\"losingPartsInterval\":0.5")) << logText();
    // After decoding the manager holds the documents' values.
    EXPECT_FLOAT_EQ(gameManager()->plumeModeConfig.losingPartsInterval, 0.2f);
    EXPECT_EQ(gameManager()->levelSettingsByNumber.settingsList.size(), 10u);
}

TEST_F(GameManagerTest, FrameRateFollowsTheDisplayAndTheScreenStaysAwake) {
    struct Case {
        int refreshRate;
        int expected;
    };
    // A display that reports 0 gets 60, and other rates are taken over as they are, both above and
    // below 120. The rate is static and read while the boot scene starts, so each case sets it
    // first and then loads the scene again.
    for (const Case c : {Case{0, 60}, Case{120, 120}, Case{90, 90}}) {
        GameManager::displayRefreshRate = c.refreshRate;
        world().loadSceneNow(kBootSceneName);
        runFrames(1);
        EXPECT_EQ(GameManager::targetFrameRate, c.expected) << "refresh rate " << c.refreshRate;
        EXPECT_TRUE(GameManager::screenNeverSleeps);
    }
}

TEST_F(GameManagerTest, RatePopUpFlagCountsOnlyTheStoredValueOne) {
    // The value 2 is the telling case: it would switch the flag on if the code tested for non-zero
    // instead of comparing with 1. The value is stored before the boot scene loads, since the flag
    // is worked out during boot.
    for (int stored : {0, 1, 2}) {
        Store::shared().setInt(GameManager::kRatePopUpKey, stored);
        world().loadSceneNow(kBootSceneName);
        runFrames(2);
        EXPECT_EQ(GameManager::SDK_showRatePopUpActivated, stored == 1) << "stored " << stored;
    }
}

// ---------------------------------------------------------------- level moves

TEST_F(GameManagerTest, NextLevelAdvancesBothCountersStoresThemAndWrapsTheIndex) {
    // Index and number are given separately because they move by different rules: the index wraps
    // within the order and the number only grows. With index 9 and number 57 the move gives index
    // 0 and number 58.
    struct Case {
        int index, number;
        int expectedIndex, expectedNumber;
        const char* expectedScene;
    };
    // In the last row boot already plays index 0 in place of 15, yet the move ends at 0 and not at
    // 1. The move therefore does not count on from the repaired index in memory.
    const Case cases[] = {
        {0, 1, 1, 2, "Banana_abstract"},
        {8, 9, 9, 10, "EarthFlat_abstract"},
        {9, 10, 0, 11, "Apple_abstract"}, // from the last index back to the first
        {9, 57, 0, 58, "Apple_abstract"},
        {15, 16, 0, 17, "Apple_abstract"}, // an index the order no longer has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + ", number " + std::to_string(c.number));
        // The counters are static and the store is shared, so each case begins a new session
        // before its own index and number are put in. Otherwise values from the previous case
        // could satisfy or spoil the checks.
        restartSession();
        ASSERT_TRUE(bootToLevel(c.index, c.number)) << logText();
        setLevel(1);
        EXPECT_EQ(activeScene(), c.expectedScene);
        EXPECT_EQ(GameManager::currentLevel, c.expectedIndex);
        EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), c.expectedNumber);
        // The fallback of -1 matches no expected value, so a key that was never written fails the
        // check. With the usual fallback a missing index could pass as the expected 0.
        EXPECT_EQ(Store::shared().getInt(GameManager::kCurrentLevelKey, -1), c.expectedIndex);
        EXPECT_EQ(Store::shared().getInt(GameManager::kLevelNumberKey, -1), c.expectedNumber);
        EXPECT_EQ(Store::shared().pendingChanges(), 0u) << "the counters are flushed";
        EXPECT_FALSE(GameManager::firstLevelOnSession);
    }
}

TEST_F(GameManagerTest, BootRepairsAnIndexBeyondTheOrderWithoutStoringIt) {
    ASSERT_TRUE(bootToLevel(15, 16));
    EXPECT_EQ(activeScene(), "Apple_abstract");
    EXPECT_EQ(GameManager::currentLevel, 0);
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 16);
    // The repair lives in memory only: the game plays index 0 while the store keeps 15. The number
    // 16 is within its own range and stays untouched, although the index it came with was not
    // usable.
    EXPECT_EQ(Store::shared().getInt(GameManager::kCurrentLevelKey), 15);
}

TEST_F(GameManagerTest, PreviousLevelStepsBackFromIndexTwoOnAndKeepsTheNumber) {
    struct Case {
        int index;
        int expectedIndex;
        const char* expectedScene;
    };
    // Indexes 0 and 1 stay where they are, and from 2 on the index drops by one, so 5 becomes 4.
    // The number is 7 throughout, which shows that going back never lowers it.
    const Case cases[] = {
        {0, 0, "Apple_abstract"},  {1, 1, "Banana_abstract"}, // index 1 reloads itself
        {2, 1, "Banana_abstract"}, {5, 4, "Egypt_abstract"},
        {15, 0, "Apple_abstract"}, // an index the order no longer has starts over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        restartSession();
        ASSERT_TRUE(bootToLevel(c.index, 7)) << logText();
        // A Ref compares equal to nullptr once the object it points to is destroyed. That proves a
        // reload even for indexes 0 and 1, where the scene name is the same before and after.
        const engine::Ref<LevelManager> before(levelManager());
        setLevel(-1);
        EXPECT_EQ(activeScene(), c.expectedScene);
        EXPECT_EQ(before, nullptr) << "the scene was loaded again";
        EXPECT_EQ(GameManager::currentLevel, c.expectedIndex);
        EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 7);
        EXPECT_EQ(Store::shared().getInt(GameManager::kCurrentLevelKey, -1), c.expectedIndex);
        EXPECT_EQ(Store::shared().getInt(GameManager::kLevelNumberKey, -1), 7);
    }
}

TEST_F(GameManagerTest, RestartReloadsTheSceneAsARestartUntilTheNextLevel) {
    std::vector<bool> restarts;
    // The listener is added before boot so that the first start is recorded too. The three entries
    // expected at the end are the boot, the restart and the move to the next level, in that order.
    LevelManager::onLevelStarted.add([&](int, bool isRestart, bool) { restarts.push_back(isRestart); });
    ASSERT_TRUE(bootToLevel(3, 4));
    ASSERT_EQ(activeScene(), "Duck_abstract");
    const engine::Ref<LevelManager> first(levelManager());

    // SetLevel takes a command and not a level index: 1 moves to the next level, -1 to the
    // previous one and 2 restarts the current one.
    setLevel(2);
    EXPECT_EQ(activeScene(), "Duck_abstract");
    EXPECT_EQ(first, nullptr) << "the scene was loaded again";
    EXPECT_NE(levelManager(), nullptr);
    EXPECT_TRUE(GameManager::currentLevelRestarted);
    EXPECT_TRUE(GameManager::firstLevelOnSession) << "a restart leaves it as it was";
    EXPECT_EQ(GameManager::currentLevel, 3);
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 4);

    setLevel(1);
    EXPECT_EQ(activeScene(), "Egypt_abstract");
    EXPECT_FALSE(GameManager::currentLevelRestarted);
    EXPECT_EQ(restarts, (std::vector<bool>{false, true, false}));
}

TEST_F(GameManagerTest, OtherSetLevelValuesLoadNothing) {
    ASSERT_TRUE(bootToLevel(4, 5));
    LevelManager* manager = levelManager();
    for (int value : {3, -2, 100}) {
        gameManager()->SetLevel(value);
        // This is checked before any frame runs, because a requested load would still be pending
        // at this point. The frames afterwards confirm that scene, manager and counters stay the
        // same.
        EXPECT_FALSE(world().sceneLoadPending()) << value;
        runFrames(2);
        EXPECT_EQ(activeScene(), "Egypt_abstract");
        EXPECT_EQ(levelManager(), manager) << value;
        EXPECT_EQ(GameManager::currentLevel, 4);
        EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 5);
    }
}

TEST_F(GameManagerTest, EditorLevelNumberChangesOnlyTheMemory) {
    ASSERT_TRUE(bootToLevel(0, 2));
    // Memory goes from 2 to 8 while the store keeps the 2 that the session was booted with.
    GameManager::IncreaseCurrentLevelForEditor(8);
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 8);
    EXPECT_EQ(Store::shared().getInt(GameManager::kLevelNumberKey), 2);
}

// ---------------------------------------------------------------- money

TEST_F(GameManagerTest, MoneyOperationsFollowTheirRules) {
    std::vector<std::pair<std::string, int>> raised;
    // The listener runs inside the grant, so it sees the balance as it was before the reward. It
    // would also fail on the plain AddMoney(20), where the balance is still 0, if that call raised
    // the event before its grant.
    GameManager::onAddMoney.add([&](int amount) {
        raised.emplace_back("add", amount);
        EXPECT_EQ(GameManager::GetMoney(), 20) << "raised before the grant";
    });
    GameManager::onMinusMoney.add([&](int amount) { raised.emplace_back("minus", amount); });
    EXPECT_EQ(GameManager::GetMoney(), 0) << "absent balance";

    // The balance runs 0, 20, 20 after the ignored -5, 20 after the unwatched reward, 1020 after
    // the watched one, then 20 and -30. Only the watched reward raises the add event; AddMoney
    // raises none. Each MinusMoney call raises its own event.
    GameManager::AddMoney(20);
    GameManager::AddMoney(-5);
    EXPECT_EQ(GameManager::GetMoney(), 20) << "a negative amount changes nothing";
    GameManager::AddMoneyForRewarded(false);
    EXPECT_EQ(GameManager::GetMoney(), 20);
    GameManager::AddMoneyForRewarded(true);
    EXPECT_EQ(GameManager::GetMoney(), 1020);
    GameManager::MinusMoney(1000);
    GameManager::MinusMoney(50);
    EXPECT_EQ(GameManager::GetMoney(), -30) << "no lower bound";
    EXPECT_EQ(raised,
              (std::vector<std::pair<std::string, int>>{{"add", 1000}, {"minus", 1000}, {"minus", 50}}));
    EXPECT_EQ(Store::shared().getInt(GameManager::kMoneyKey), -30);
}

TEST_F(GameManagerTest, MoneyStopsAtTheEndsOfTheStoredIntegerInsteadOfWrapping) {
    GameManager::AddMoney(INT_MAX);
    GameManager::AddMoney(10);
    EXPECT_EQ(GameManager::GetMoney(), INT_MAX);
    // Three calls are needed to reach the lower end: the first brings the balance from INT_MAX to
    // 0, the second to INT_MIN + 1, and only the third would go below INT_MIN and has to be
    // stopped there.
    GameManager::MinusMoney(INT_MAX);
    GameManager::MinusMoney(INT_MAX);
    GameManager::MinusMoney(INT_MAX);
    EXPECT_EQ(GameManager::GetMoney(), INT_MIN);
}

// ---------------------------------------------------------------- a level opened directly

TEST_F(GameManagerTest, LevelOpenedDirectlyMakesItsOwnManagerWithTheBuiltInRecords) {
    // No boot scene runs here, so the level has to provide its own manager. The number 3 comes
    // from the scene itself: Cola_abstract sits at index 2 of the built-in order, and numbers
    // start at 1.
    world().loadSceneNow("Cola_abstract");
    GameManager* manager = gameManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), GameManager::kCreatedOnLevelName);
    EXPECT_TRUE(manager->isCreatedOnLevel);
    EXPECT_TRUE(manager->useUIDisabler);
    EXPECT_TRUE(manager->gameObject().survivesSceneLoads());
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 3);

    // The level manager had its records during its own creation.
    ASSERT_NE(levelManager(), nullptr);
    EXPECT_EQ(levelManager()->currentLevelSettings.number, 3);
    EXPECT_EQ(levelManager()->currentLevelSettings.botAmount, 2);
    EXPECT_FLOAT_EQ(levelManager()->levelScale, 1.f);
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::menu);

    // The SDK comes up; the manager decodes again but loads nothing.
    runSeconds(2.0);
    EXPECT_EQ(activeScene(), "Cola_abstract");
    EXPECT_EQ(gameManager(), manager);
    EXPECT_EQ(manager->levelSettingsByNumber.settingsList.size(), 10u);
}

// ---------------------------------------------------------------- bad data

// Only level scenes are played. An order naming the boot scene would reload
// it for ever; one naming nothing the build knows would play nothing. Either
// way the built-in order is played, with an error naming the document.
TEST_F(GameManagerTest, LevelOrderWithNoLevelSceneOfTheBuildPlaysTheBuiltInOrder) {
    // The rows cover the ways an order can end up without a playable level: only the boot scene,
    // an empty name, a scene the build lacks, a name that is not a string, an empty list and a
    // missing list.
    const char* orders[] = {
        R"({"defaultLevels":[{"name":"Boot","scale":1.0}]})",
        R"({"defaultLevels":[{"name":"Boot","scale":1.0},{"name":"","scale":1.0}]})",
        R"({"defaultLevels":[{"name":"Atlantis_abstract","scale":1.0}]})",
        R"({"defaultLevels":[{"name":7,"scale":1.0}]})",
        R"({"defaultLevels":[]})",
        "{}",
    };
    for (const char* order : orders) {
        SCOPED_TRACE(order);
        restartSession();
        setRemoteDocument("levelsSettings", order);
        ASSERT_TRUE(boot(3.0)) << logText();
        EXPECT_EQ(activeScene(), "Apple_abstract");
        EXPECT_TRUE(GameManager::bootError.empty());
        EXPECT_TRUE(anyContains(messages(LogLevel::Error), "\"levelsSettings\" names no level scene"))
            << logText();
        EXPECT_EQ(gameManager()->levelOrderAndScale.GetMaximumLevels(), 9);
        // The number of GameManager objects is taken once boot is over and compared again two
        // seconds later. Together with the active scene it shows that nothing goes on loading
        // after the fallback.
        const int loads = static_cast<int>(world().findObjectsOfType<GameManager>().size());
        runSeconds(2.0);
        EXPECT_EQ(activeScene(), "Apple_abstract") << "no scene is reloaded";
        EXPECT_EQ(static_cast<int>(world().findObjectsOfType<GameManager>().size()), loads);
    }
}

// The boot scene listed among levels is dropped; the levels around it play.
TEST_F(GameManagerTest, TheBootSceneIsNeverALevel) {
    setRemoteDocument(
        "levelsSettings",
        R"({"defaultLevels":[{"name":"Boot","scale":1.0},{"name":"Cola_abstract","scale":1.0}]})");
    ASSERT_TRUE(boot(3.0)) << logText();
    EXPECT_EQ(activeScene(), "Cola_abstract");
    // One level is left after the boot scene is dropped, so the highest index is 0. Cola_abstract
    // has moved up to index 0 and is the level that boot opens.
    EXPECT_EQ(gameManager()->levelOrderAndScale.GetMaximumLevels(), 0);
}

TEST_F(GameManagerTest, UnwritableDataFolderLeavesThePlayInMemory) {
    // A data folder that is a plain file cannot hold the store.
    const std::filesystem::path notAFolder = dataDir() / "not-a-folder";
    { std::ofstream(notAFolder) << "x"; }
    // The path already exists as a plain file, so no folder can be made there. The store has to be
    // opened on it before boot, so that the whole session, including the level move, runs without
    // a file behind it.
    Store::shared().open(notAFolder);
    ASSERT_FALSE(Store::shared().isPersistent());

    ASSERT_TRUE(boot()) << logText();
    setLevel(1);
    EXPECT_EQ(activeScene(), "Banana_abstract");
    // The counter is still readable after the move because the store answers from memory even when
    // it cannot save.
    EXPECT_EQ(Store::shared().getInt(GameManager::kCurrentLevelKey), 1);
}

// The logged text is matched as a fragment. For text that does not parse it names the document,
// and for a value of the wrong type it mostly names the field, such as settingsList[0].number.
struct BadDocument {
    const char* document;
    const char* text;
    const char* logged; // text of the log line that names the problem
};

TEST_F(GameManagerTest, BadRemoteDocumentsAreLoggedAndTheGameStaysPlayable) {
    // Two kinds of damage are mixed: text that is not a JSON object at all, including the empty
    // string, and valid JSON with values of the wrong type. Some rows also carry an unknown key,
    // which must not stop the boot either.
    const BadDocument cases[] = {
        {"settingsByNumber", "{not json", "\"settingsByNumber\" is not a valid JSON object"},
        {"settingsByNumber", R"({"settingsList":[{"number":"one"}],"defaultForOtherLevelLaps":[],"extra":1})",
         "settingsList[0].number"},
        {"levelsSettings", "[1,2", "\"levelsSettings\" is not a valid JSON object"},
        {"levelsSettings", R"({"defaultLevels":5})", "the remote level order cannot be read"},
        {"levelsSettings", R"({"defaultLevels":[5,6]})", "the remote level order cannot be read"},
        {"levelsSettings",
         R"({"defaultLevels":[{"name":3,"scale":"big"},{"name":"Apple_abstract","scale":1.0},)"
         R"({"name":"Banana_abstract","scale":"huge"}]})",
         "defaultLevels[0].name"},
        {"splatooneModeSettings", R"({"boostMult":"fast","unknownKey":1})", "boostMult"},
        {"splatooneModeSettings", "", "\"splatooneModeSettings\" is not a valid JSON object"},
        {"generalSettings", "not json", "\"generalSettings\" is not a valid JSON object"},
        {"generalSettings", R"({"playerSpeed":"quick","levelToStartShowTimeUI":2.5,"bogus":true})",
         "playerSpeed"},
        {"progressionBySceneAndGoals", "{{{", "\"progressionBySceneAndGoals\" is not a valid JSON object"},
        {"progressionBySceneAndGoals", R"({"progressions":{"a":1},"killAll":"yes"})", "progressions"},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(std::string(c.document) + ": " + c.text);
        restartSession();
        setRemoteDocument(c.document, c.text);
        ASSERT_TRUE(boot()) << logText();
        EXPECT_EQ(activeScene(), "Apple_abstract");
        EXPECT_TRUE(anyContains(messages(LogLevel::Warning, true), c.logged)) << logText();
        ASSERT_NE(levelManager(), nullptr);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::menu);
        // A whole round is played after the bad document, from menu through game and level end to
        // the next scene, so that a bad value which only does harm later is caught as well.
        levelManager()->StartLevel();
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
        levelManager()->EndLevel(true, false, false);
        runSeconds(2.0);
        setLevel(1);
        EXPECT_EQ(activeScene(), "Banana_abstract");
    }
}

TEST_F(GameManagerTest, InvalidDocumentsFallBackToTheirBuiltInTexts) {
    setRemoteDocument("settingsByNumber", "{not json");
    setRemoteDocument("generalSettings", "nope");
    ASSERT_TRUE(boot());
    // These values come from the built-in texts: ten rows of level settings, one bot in the first
    // level, and the timed screen from level 3 after 60 seconds. The two documents are replaced
    // independently of each other.
    EXPECT_EQ(gameManager()->levelSettingsByNumber.settingsList.size(), 10u);
    EXPECT_EQ(levelManager()->currentLevelSettings.botAmount, 1);
    EXPECT_EQ(levelManager()->GeneralSettings.levelToStartShowTimeUI, 3);
    EXPECT_FLOAT_EQ(levelManager()->GeneralSettings.timeAfterLevelStartToShowTimeUI, 60.f);
}

TEST_F(GameManagerTest, GarbageStoredHistoryIsLoggedAndTheGameStaysPlayable) {
    struct Case {
        const char* key;
        const char* stored;
    };
    // The rows go from text that does not parse, through valid JSON of the wrong shape, to single
    // bad entries within a good shape. The play count of 1e30 is a valid JSON number but far
    // beyond what an int can hold.
    const Case cases[] = {
        {"OPENED_LEVELS_DATA", "garbage{"},
        {"OPENED_LEVELS_DATA", R"({"openedLevels":"Apple"})"},
        {"OPENED_LEVELS_DATA", R"({"openedLevels":[{"name":"Nowhere","scale":1.0},{"name":7}]})"},
        {"PLAYED_TIMES_DATA", "[1,2,3]"},
        {"PLAYED_TIMES_DATA", R"({"nameAndPlayedTimes":[{"name":"Apple_abstract","playedTimes":"many"}]})"},
        {"PLAYED_GOALS_DATA", "\"just a string\""},
        {"PLAYED_GOALS_DATA", R"({"points":7,"killAll":{"playedTimes":1e30}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        restartSession();
        // The history is planted after the new session begins and before boot, so that boot finds
        // it in the store.
        Store::shared().setString(c.key, c.stored);
        ASSERT_TRUE(boot()) << logText();
        EXPECT_EQ(activeScene(), "Apple_abstract");
        EXPECT_GT(log().count(LogLevel::Warning) + log().count(LogLevel::Error), 0u);
        // Several fragments are accepted because the message may name either the store key or a
        // field inside the document, depending on how deep the damage lies.
        EXPECT_TRUE(anyContains(messages(LogLevel::Warning, true), c.key) ||
                    anyContains(messages(LogLevel::Warning, true), "points") ||
                    anyContains(messages(LogLevel::Warning, true), "openedLevels") ||
                    anyContains(messages(LogLevel::Warning, true), "nameAndPlayedTimes"))
            << logText();
        levelManager()->StartLevel();
        levelManager()->EndLevel(true, false, false);
        runSeconds(2.0);
        setLevel(1);
        EXPECT_EQ(activeScene(), "Banana_abstract");
    }
}

TEST_F(GameManagerTest, StoredLevelKeysOfTheWrongTypeReadAsAbsent) {
    Store::shared().setString(GameManager::kCurrentLevelKey, "three");
    // A float is not cut down to an int: 2.5 does not turn into level 2. Both keys count as
    // missing, which gives the fresh start of index 0 and number 1.
    Store::shared().setFloat(GameManager::kLevelNumberKey, 2.5f);
    ASSERT_TRUE(boot());
    EXPECT_EQ(activeScene(), "Apple_abstract");
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 1);
}

} // namespace

namespace {

// This fixture has no setLevel helper, so its test calls SetLevel and finishFrame itself, in that
// order.
class StoredNumbersTest : public GameFixture {};

// Stored level counters out of their range are repaired when read, with a
// warning, before the game counts on from them.
TEST_F(StoredNumbersTest, OutOfRangeLevelCountersAreRepairedOnLoad) {
    struct Case {
        int index, number;
        int expectedIndex, expectedNumber, indexAfterNext;
        const char* warned;
    };
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int. A bad index becomes 0 and stays 0 after the next move, while a number below 1 becomes 1
    // and one that is too large becomes kMaxLevelNumber.
    const Case cases[] = {
        {2147483647, 5, 0, 5, 0, "\"currentLevel\" 2147483647 is outside the level order"},
        {-2147483647 - 1, 5, 0, 5, 0, "\"currentLevel\" -2147483648 is outside"},
        {1, -2147483647 - 1, 1, 1, 2, "\"currLvlSdk\" -2147483648 is outside"},
        {1, 0, 1, 1, 2, "\"currLvlSdk\" 0 is outside"},
        {1, 2147483647, 1, GameManager::kMaxLevelNumber, 2, "\"currLvlSdk\" 2147483647 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warned);
        restartSession();
        ASSERT_TRUE(bootToLevel(c.index, c.number)) << logText();
        EXPECT_EQ(GameManager::currentLevel, c.expectedIndex);
        EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), c.expectedNumber);
        EXPECT_TRUE(anyContains(messages(engine::LogLevel::Warning), c.warned)) << logText();
        // Won, and NEXT pressed: the counters move on without overflowing.
        gameManager()->SetLevel(1);
        finishFrame();
        EXPECT_EQ(GameManager::currentLevel, c.indexAfterNext);
        // The number grows by one until it reaches its upper limit and then stays there: 5 gives
        // 6, and kMaxLevelNumber gives itself. Since 2147483647 is reported as outside the range,
        // the limit is lower and adding 1 cannot overflow.
        EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(),
                  std::min(c.expectedNumber + 1, GameManager::kMaxLevelNumber));
        EXPECT_EQ(engine::Store::shared().getInt(GameManager::kLevelNumberKey),
                  GameManager::CurrentLevelForSDKAndPlayer());
    }
}

class RemoteBoundsTest : public GameFixture {};

// Remote pool sizes and level scales beyond their bounds are bounded, with a
// warning; the level still plays.
TEST_F(RemoteBoundsTest, PoolSizesAndScalesFromTheRemoteConfigurationAreBounded) {
    // The same row serves as the only list entry and as the default for other levels. It holds a
    // huge value, a merely large one and a negative one, so that both ends of the pool range are
    // tried.
    const std::string row =
        R"({"number":1,"botAmount":1,"botSpeed":2.7,"goal":5,"goalAmount":0,)"
        R"("swordsAmount":2147483647,"shroomsAmount":10000000,"digAmount":-5,"splatoonMode":true})";
    setRemoteDocument("settingsByNumber",
                      R"({"settingsList":[)" + row + R"(],"defaultForOtherLevelLaps":)" + row + "}");
    // Both scales are positive numbers a float can hold, 3.4e38 lying just under its maximum. They
    // are therefore well-formed values, and only the bounds can turn them into kMaxLevelScale and
    // kMinLevelScale.
    setRemoteDocument(
        "levelsSettings",
        R"({"defaultLevels":[{"name":"Apple_abstract","scale":3.4e38},{"name":"Banana_abstract","scale":1e-30}]})");
    ASSERT_TRUE(boot()) << logText();
    const LevelNumberAndSettings& tuned = levelManager()->currentLevelSettings;
    EXPECT_EQ(tuned.swordsAmount, kMaxPowerUpPoolSize);
    EXPECT_EQ(tuned.shroomsAmount, kMaxPowerUpPoolSize);
    // The lower bound for a pool is 0, so -5 becomes an empty pool.
    EXPECT_EQ(tuned.digAmount, 0);
    EXPECT_TRUE(
        anyContains(messages(engine::LogLevel::Warning), "\"settingsList[0].swordsAmount\" is 2147483647"))
        << logText();
    EXPECT_TRUE(anyContains(messages(engine::LogLevel::Warning), "\"defaultLevels[0].scale\" is 3.4e+38"))
        << logText();
    EXPECT_FLOAT_EQ(gameManager()->levelOrderAndScale.GetCurrentSceneScale(0, false), kMaxLevelScale);
    EXPECT_FLOAT_EQ(gameManager()->levelOrderAndScale.GetCurrentSceneScale(1, false), kMinLevelScale);
    // The level is started and run for a second because the bounded pool sizes and scale have to
    // work in play, not just read back correctly.
    levelManager()->StartLevel();
    runSeconds(1.0);
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
}

} // namespace
