// The level manager in the real level scenes: what it builds when the scene
// loads (row, goal, amount, progression, notifications), its stages, the
// timed pause, the level end with its delays, and the play histories.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/GoalAndProgressionSettings.h"
#include "config/OrbitGameConfig.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/RecordingHaptics.h"
#include "platform/nav/PathAgent.h"
#include "platform/services/Store.h"
#include "support/GameFixture.h"

using engine::Store;
using orbit_test::GameFixture;
using orbit_test::LevelLinksRecorder;

namespace {

// The built-in progression document with the goal flags replaced.
std::string progressionWithGoals(bool points, bool shrooms, bool dig, bool swords, bool killAll) {
    // Starting from the built-in document keeps everything but the five flags at its default, so a
    // test changes only which goals are allowed.
    nlohmann::json doc = nlohmann::json::parse(OrbitGameConfig().progressionBySceneAndGoals);
    doc["points"] = points;
    doc["shrooms"] = shrooms;
    doc["dig"] = dig;
    doc["swords"] = swords;
    doc["killAll"] = killAll;
    return doc.dump();
}

// A level table of one tuned row.
std::string tableWithRow(int number, int goal, int goalAmount) {
    // The goal is a plain int and not an eLevelGoal, which lets a test write a number that is no
    // goal.
    nlohmann::json row = {
        {"number", number}, {"botAmount", 2}, {"botSpeed", 2.7}, {"goal", goal}, {"goalAmount", goalAmount}};
    // The default row has number 0, so a test can tell it from the tuned row.
    nlohmann::json fallback = {{"number", 0}, {"botAmount", 5}, {"goal", 5}};
    return nlohmann::json{{"settingsList", {row}}, {"defaultForOtherLevelLaps", fallback}}.dump();
}

// Returns -1 when the history cannot be read or does not list the scene, which keeps "never
// recorded" apart from a recorded count of 0.
int storedScenePlays(const std::string& scene) {
    const std::string text = Store::shared().getString(GoalAndProgressionSettings::kPlayedTimesKey);
    // With exceptions turned off, unreadable text gives a discarded value, which the is_object
    // check below catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object())
        return -1;
    // The document is const, so operator[] cannot add a missing key: the list has to be there.
    for (const auto& entry : doc["nameAndPlayedTimes"])
        if (entry["name"] == scene)
            return entry["playedTimes"].get<int>();
    return -1;
}

// Unlike storedScenePlays, a missing history counts as 0 here, so a test can expect 0 plays where
// no goal was ever stored.
int storedGoalPlays(const char* goal) {
    if (!Store::shared().hasKey(GoalAndProgressionSettings::kPlayedGoalsKey))
        return 0;
    const nlohmann::json doc = nlohmann::json::parse(
        Store::shared().getString(GoalAndProgressionSettings::kPlayedGoalsKey), nullptr, false);
    // The goal must be listed once a history exists, because a lookup in a const document needs
    // its key.
    return doc[goal]["playedTimes"].get<int>();
}

// Tests prepare documents, stored values and subscribers first, then boot, then usually attach a
// recorder, and only then run frames. Boot comes after the preparation because the manager reads
// its settings during the scene load.
class LevelManagerTest : public GameFixture {
protected:
    // A worm-like object with a path agent in the loaded level scene.
    engine::PathAgent* addAgent(const std::string& name, float speed) {
        // Call this only after the boot, so that the object lands in the level scene and not in
        // one that is about to be replaced.
        engine::GameObject* g = engine::GameObject::create(name);
        auto* agent = g->addComponent<engine::PathAgent>();
        agent->setMaxSpeed(speed);
        // Movement starts out allowed, so a later false can only come from the pause or the level
        // end.
        agent->setCanMove(true);
        return agent;
    }
};

// ---------------------------------------------------------------- creation

TEST_F(LevelManagerTest, RowOfTheLevelNumberIsChosenAndTheTablesEndGivesTheDefaultRow) {
    struct Case {
        int number;
        int rowNumber;
        int botAmount;
    };
    // Numbers 1 and 10 have rows of their own. Numbers 11 and 250 lie past the table and get the
    // default row, number 0 with five bots.
    for (const Case c : {Case{1, 1, 1}, Case{10, 10, 4}, Case{11, 0, 5}, Case{250, 0, 5}}) {
        SCOPED_TRACE("level number " + std::to_string(c.number));
        restartSession();
        ASSERT_TRUE(bootToLevel(0, c.number));
        ASSERT_NE(levelManager(), nullptr);
        EXPECT_EQ(levelManager()->currentLevelSettings.number, c.rowNumber);
        EXPECT_EQ(levelManager()->currentLevelSettings.botAmount, c.botAmount);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::menu);
    }
}

// Among the allowed goals the one played less often is chosen, and the amount grows with the times
// it was played. A goal the scene cannot offer turns into killAll with amount 0.
TEST_F(LevelManagerTest, GoalPastTheTableComesFromThePlayHistory) {
    struct Case {
        std::string name;
        std::string progression;
        std::string storedGoals; // "" for none
        int index;               // level index: 8 is the flat pizza
        eLevelGoal goal;
        int amount;
    };
    const std::string pointsAndSwords = progressionWithGoals(true, false, false, true, false);
    const std::string pointsOnly = progressionWithGoals(true, false, false, false, false);
    const std::string digOnly = progressionWithGoals(false, false, true, false, false);
    // Builds a stored goal history that lists only points and swords.
    auto goals = [](int points, int swords) {
        return nlohmann::json{{"points", {{"playedTimes", points}, {"type", 1}}},
                              {"swords", {{"playedTimes", swords}, {"type", 4}}}}
            .dump();
    };
    // Points win at 0 plays against 0; after one play of points, swords with 0 plays are chosen.
    // With points as the only goal, 3 plays raise the amount from 20 to 50 and 20 plays raise it
    // to 100. The last two cases differ only in the scene: digging works in the round level, while
    // the flat one falls back to killAll.
    const Case cases[] = {
        {"fresh install, default document", OrbitGameConfig().progressionBySceneAndGoals, "", 0,
         eLevelGoal::killAll, 0},
        {"points and swords never played", pointsAndSwords, "", 0, eLevelGoal::collectPoints, 20},
        {"points played once", pointsAndSwords, goals(1, 0), 0, eLevelGoal::collectSwords, 2},
        {"points played 3 times", pointsOnly, goals(3, 0), 0, eLevelGoal::collectPoints, 50},
        {"points played 20 times", pointsOnly, goals(20, 0), 0, eLevelGoal::collectPoints, 100},
        {"dig in a round level", digOnly, "", 0, eLevelGoal::collectDigs, 2},
        {"dig in a flat level", digOnly, "", 8, eLevelGoal::killAll, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartSession();
        // The progression and the goal history are both set before the boot, because the goal is
        // chosen as the scene loads.
        setRemoteDocument("progressionBySceneAndGoals", c.progression);
        if (!c.storedGoals.empty())
            Store::shared().setString(GoalAndProgressionSettings::kPlayedGoalsKey, c.storedGoals);
        // Level number 11 is the first past the tuned rows, so the goal comes from the progression
        // and not from a row.
        ASSERT_TRUE(bootToLevel(c.index, 11)) << logText();
        EXPECT_EQ(levelManager()->currentGoal, c.goal);
        EXPECT_EQ(levelManager()->currentGoalAmount, c.amount);
        ASSERT_NE(levelManager()->LevelGoal, nullptr);
        // The goal object must carry the same goal and amount as the manager, since it is the one
        // that counts the scores.
        EXPECT_EQ(levelManager()->LevelGoal->goalType, c.goal);
        EXPECT_EQ(levelManager()->LevelGoal->goalAmount, c.amount);
    }
}

// A tuned row keeps its amount of 4 when digging is replaced in a flat scene, whereas a goal taken
// from the play history ends up with amount 0.
TEST_F(LevelManagerTest, TunedDigGoalInAFlatSceneBecomesKillAllWithTheRowsAmount) {
    struct Case {
        int index;
        eLevelGoal goal;
    };
    for (const Case c :
         {Case{0, eLevelGoal::collectDigs}, Case{8, eLevelGoal::killAll}, Case{9, eLevelGoal::killAll}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        restartSession();
        setRemoteDocument("settingsByNumber", tableWithRow(4, 3, 4));
        ASSERT_TRUE(bootToLevel(c.index, 4));
        // In these cases index 0 is round, and 8 and 9 are flat.
        EXPECT_EQ(levelManager()->flatLocation, c.index >= 8);
        EXPECT_EQ(levelManager()->currentGoal, c.goal);
        EXPECT_EQ(levelManager()->currentGoalAmount, 4);
    }
}

TEST_F(LevelManagerTest, RowGoalThatIsNoGoalPlaysKillAll) {
    // The number 9 matches no goal, so the level falls back to killAll and logs a warning.
    setRemoteDocument("settingsByNumber", tableWithRow(2, 9, 3));
    ASSERT_TRUE(bootToLevel(0, 2));
    EXPECT_EQ(levelManager()->currentGoal, eLevelGoal::killAll);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "is not a goal"));
}

TEST_F(LevelManagerTest, SceneProgressionAndPlayCountComeFromTheStoredHistory) {
    // Stored before the boot, because the play count is read while the scene loads.
    Store::shared().setString(GoalAndProgressionSettings::kPlayedTimesKey,
                              R"({"nameAndPlayedTimes":[{"name":"Duck_abstract","playedTimes":2}]})");
    // Index 3 opens Duck_abstract, the scene named in the stored history.
    ASSERT_TRUE(bootToLevel(3, 4));
    EXPECT_EQ(levelManager()->currentLevelProgressionAndPlayedTimes.first.sceneName, "Duck_abstract");
    EXPECT_EQ(levelManager()->currentLevelProgressionAndPlayedTimes.second, 2);
    EXPECT_EQ(levelManager()->levelToStartShowTimeUI, 3);
    EXPECT_FLOAT_EQ(levelManager()->timeAfterLevelStartToShowTimeUI, 60.f);
}

// The first level shows neither pop-up nor ads. The second raises the pop-up, but was still
// announced without ads. The third finds the flag set, so ads are allowed and no pop-up comes.
TEST_F(LevelManagerTest, LevelStartAnnouncesAdsOnlyAfterTheFirstLevelAndOnceThePopUpWasShown) {
    struct Started {
        int level;
        bool restart, showAds;
        // Lets EXPECT_EQ compare whole vectors of Started values.
        bool operator==(const Started&) const = default;
    };
    std::vector<Started> started;
    int popUps = 0;
    // Subscribed before the boot, because the boot itself starts the first level and raises this
    // notification.
    LevelManager::onLevelStarted.add([&](int l, bool r, bool a) { started.push_back({l, r, a}); });
    LevelManager::onNeedShowPopUp.add([&](int, bool, bool) {
        ++popUps;
        // What the analytics bridge does with it.
        GameManager::SDK_showRatePopUpActivated = true;
    });

    ASSERT_TRUE(bootToLevel(0, 1));
    EXPECT_EQ(popUps, 0) << "no pop-up on the first level of the session";
    // Moves on to the next level; the recorded starts below carry the numbers 2 and 3.
    gameManager()->SetLevel(1);
    finishFrame();
    EXPECT_EQ(popUps, 1);
    gameManager()->SetLevel(1);
    finishFrame();
    EXPECT_EQ(popUps, 1) << "once shown, never again";
    EXPECT_EQ(started, (std::vector<Started>{{1, false, false}, {2, false, false}, {3, false, true}}));
}

TEST_F(LevelManagerTest, StoredPopUpFlagAllowsAdsFromTheSecondLevelOn) {
    std::vector<bool> showAds;
    LevelManager::onLevelStarted.add([&](int, bool, bool a) { showAds.push_back(a); });
    int popUps = 0;
    LevelManager::onNeedShowPopUp.add([&](int, bool, bool) { ++popUps; });
    // With the flag already stored before the boot, the second level may show ads at once and the
    // pop-up is never raised. The first level still goes without ads.
    Store::shared().setInt(GameManager::kRatePopUpKey, 1);
    ASSERT_TRUE(boot());
    gameManager()->SetLevel(1);
    finishFrame();
    EXPECT_EQ(showAds, (std::vector<bool>{false, true}));
    EXPECT_EQ(popUps, 0);
}

TEST_F(LevelManagerTest, NotificationSubscribersStayAcrossScenesUntilTheyLeave) {
    int calls = 0;
    // The token is the only handle by which this subscriber can be removed later.
    const int token = LevelManager::onLevelStarted.add([&](int, bool, bool) { ++calls; });
    ASSERT_TRUE(boot());
    gameManager()->SetLevel(2);
    finishFrame();
    // One call comes from the boot and one from the SetLevel, so the subscription outlived the
    // change of scene.
    EXPECT_EQ(calls, 2);
    LevelManager::onLevelStarted.remove(token);
    gameManager()->SetLevel(2);
    finishFrame();
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------- first frame and start

TEST_F(LevelManagerTest, FirstFrameShowsTheMenuAndTheTaskWindowAndHidesTheFinishEffects) {
    // The boot stops short of the level's first frame, so a recorder created afterwards still
    // catches the menu and the task window.
    ASSERT_TRUE(bootToLevel(1, 2));
    LevelLinksRecorder links;
    // Created active and tagged before the first frame, which is when the manager gathers the
    // finish effects and hides them.
    engine::GameObject* fx = engine::GameObject::create("Confetti");
    fx->setTag(LevelManager::kFinishFxTag);
    // The level's own finish effects and this one.
    const size_t tagged = world().findGameObjectsWithTag(LevelManager::kFinishFxTag).size();
    runFrames(1);
    EXPECT_FALSE(fx->activeSelf());
    // The list must hold all tagged objects, those built with the level as well as the one added
    // here.
    EXPECT_EQ(levelManager()->finishFX.size(), tagged);
    EXPECT_NE(std::find(levelManager()->finishFX.begin(), levelManager()->finishFX.end(), engine::Ref(fx)),
              levelManager()->finishFX.end());
    for (const auto& each : levelManager()->finishFX)
        EXPECT_FALSE(each->activeSelf());
    EXPECT_EQ(links.count("menu"), 1);
    EXPECT_EQ(links.count("taskWindow"), 1);
    EXPECT_EQ(links.count("tutorialPanel"), 0) << "only level number 1 shows the tutorial panel";
}

// With the tutorial still open, StartLevel hands over to it and spawns no bots; once it is
// completed, the stats are reset and the bots come.
TEST_F(LevelManagerTest, StartOnTheFirstLevelRunsTheTutorialUntilItIsCompleted) {
    struct Case {
        bool tutorialCompleted;
        // The exact calls in their exact order, so an extra call fails the test as well.
        std::vector<std::string> afterStart;
    };
    const Case cases[] = {
        {false, {"inGame", "startTutorial"}},
        {true, {"resetStats", "inGame", "spawnBots"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorialCompleted ? "tutorial completed" : "tutorial not completed");
        restartSession();
        ASSERT_TRUE(bootToLevel(0, 1));
        LevelLinksRecorder links;
        // Set before the first frame, so that both the menu and StartLevel see the same answer.
        links.tutorialCompleted = c.tutorialCompleted;
        runFrames(1);
        EXPECT_EQ(links.count("tutorialPanel"), 1) << "the panel is shown with the menu either way";
        // Drops the calls of the menu frame, so the comparison below covers StartLevel alone.
        links.clear();
        levelManager()->StartLevel();
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
        std::vector<std::string> names;
        for (const auto& call : links.calls())
            names.push_back(call.name);
        EXPECT_EQ(names, c.afterStart);
    }
}

TEST_F(LevelManagerTest, ResurrectionOfferOpensTheSecondChanceScreen) {
    ASSERT_TRUE(bootToLevel(1, 2));
    LevelLinksRecorder links;
    levelManager()->StartLevel();
    levelManager()->OpenWindowWithResurrectionOffer();
    EXPECT_EQ(links.count("secondChance"), 1);
    // The offer is only a screen on top of the match; the level has not ended and the player may
    // still return.
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
}

// ---------------------------------------------------------------- timed pause

TEST_F(LevelManagerTest, TimedPauseComesFromLevelNumberThreeOn) {
    struct Case {
        int number;
        bool pauses;
    };
    // Level 2 lies just below the limit, level 3 on it, and level 12 past the tuned table.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{12, true}}) {
        SCOPED_TRACE("level number " + std::to_string(c.number));
        restartSession();
        ASSERT_TRUE(bootToLevel(0, c.number));
        // No bots: this is about the clock, and a bot could end the match first.
        LevelManager::links.spawnBots = {};
        LevelLinksRecorder links;
        // The agent shows whether the pause really stops movement and does not merely change the
        // stage.
        engine::PathAgent* worm = addAgent("Worm", 4.f);
        runFrames(1);
        levelManager()->StartLevel();
        const double start = now();
        // The countdown is due at 57 seconds: this stops at 56.9, just before it, and the next
        // step ends at 57.1, just after.
        runSeconds(56.9);
        EXPECT_EQ(links.count("countdown"), 0);
        runSeconds(0.2);
        if (!c.pauses) {
            // Takes level 2 to about 67 seconds, well past the moment a pause would have come.
            runSeconds(10.0);
            EXPECT_EQ(links.count("countdown"), 0);
            EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
            EXPECT_TRUE(worm->canMove());
            continue;
        }
        ASSERT_EQ(links.count("countdown"), 1);
        EXPECT_NEAR(links.timesOf("countdown")[0] - start, 57.0, 1.5 * kFrame);
        // The clock now stands at 59.85 seconds. The pause is due at 59.9, so the match still runs
        // here and is paused after the next 0.1 seconds.
        runSeconds(2.75);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
        EXPECT_TRUE(worm->canMove());
        runSeconds(0.1);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::pause)
            << "paused 2.9 s after the countdown began";
        EXPECT_FALSE(worm->canMove());

        // Resuming undoes both effects of the pause, the stage and the stopped agents, and plays
        // the shroom effect once.
        levelManager()->ResumeGameAfterPause();
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
        EXPECT_TRUE(worm->canMove());
        EXPECT_EQ(links.count("shroomEffect"), 1);
        // Longer than the 57 seconds before the first countdown, so a timer started again by the
        // resume would be noticed.
        runSeconds(70.0);
        EXPECT_EQ(links.count("countdown"), 1) << "once per match";
    }
}

// An end at 30 seconds comes before the countdown. An end at 58 falls between the countdown at 57
// and the pause at 59.9, so the countdown is counted but the pause must not follow.
TEST_F(LevelManagerTest, TimedPauseDoesNothingOnceTheLevelHasEnded) {
    struct Case {
        double endAfter;
        int countdowns;
    };
    // Before the countdown; and between the countdown and the pause.
    for (const Case c : {Case{30.0, 0}, Case{58.0, 1}}) {
        SCOPED_TRACE("level ends after " + std::to_string(c.endAfter) + " s");
        restartSession();
        ASSERT_TRUE(bootToLevel(2, 3));
        LevelManager::links.spawnBots = {};
        LevelLinksRecorder links;
        levelManager()->StartLevel();
        runSeconds(c.endAfter);
        levelManager()->EndLevel(false, true, false);
        runSeconds(10.0);
        EXPECT_EQ(links.count("countdown"), c.countdowns);
        // A late pause would have replaced levelEnd with the pause stage.
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::levelEnd);
    }
}

// ---------------------------------------------------------------- level end

TEST_F(LevelManagerTest, EndScreensComeAfterTheirDelays) {
    struct Case {
        const char* name;
        bool collectionGoal; // collectPoints rather than killAll
        bool isWin, playerDead, instantEnd;
        const char* screen;
        double delay;
    };
    // An instant end has no delay. Otherwise a collection level lost while the player is alive
    // waits 3 seconds, which leaves time for the camera to go to the winning bot, and every other
    // end waits 1.5 seconds.
    const Case cases[] = {
        {"player died", false, false, true, false, "lose", 1.5},
        {"player died in a collection level", true, false, true, false, "lose", 1.5},
        {"a bot reached the goal first", true, false, false, false, "lose", 3.0},
        {"killAll lost without death", false, false, false, false, "lose", 1.5},
        {"no thanks on the second chance", true, false, true, true, "lose", 0.0},
        {"won", true, true, false, false, "win", 1.5},
        {"won at once", false, true, false, true, "win", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartSession();
        // Without this document the level plays killAll, the default for level number 11 with no
        // history.
        if (c.collectionGoal)
            setRemoteDocument("progressionBySceneAndGoals",
                              progressionWithGoals(true, false, false, false, false));
        // Both lists are filled by the onLevelEnd handler, whose calls are matched against the
        // screens kept by the recorder.
        std::vector<std::pair<int, bool>> ends;
        std::vector<double> endTimes;
        LevelManager::onLevelEnd.add([&](int level, bool complete) {
            ends.emplace_back(level, complete);
            endTimes.push_back(now());
        });
        ASSERT_TRUE(bootToLevel(0, 11));
        LevelLinksRecorder links;
        // The delays depend on the goal, so a wrong goal would make the case meaningless.
        ASSERT_EQ(levelManager()->currentGoal,
                  c.collectionGoal ? eLevelGoal::collectPoints : eLevelGoal::killAll);
        levelManager()->StartLevel();
        // Lets the match run for a while, so that a delay counted from the level start would not
        // pass for one counted from its end.
        runSeconds(1.0);
        const double end = now();
        levelManager()->EndLevel(c.isWin, c.playerDead, c.instantEnd);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::levelEnd) << "at once";
        // One second more than the longest delay, so every screen has appeared and a second one
        // would be noticed.
        runSeconds(4.0);
        ASSERT_EQ(links.count(c.screen), 1) << logText();
        EXPECT_EQ(links.count(c.isWin ? "lose" : "win"), 0);
        EXPECT_NEAR(links.timesOf(c.screen)[0] - end, c.delay, 1.5 * kFrame);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], std::make_pair(11, c.isWin));
        // The notification waits for the screen and is not raised at the moment EndLevel is
        // called.
        EXPECT_NEAR(endTimes[0], links.timesOf(c.screen)[0], 1e-9) << "raised with the end screen";
    }
}

// The loss comes first and stands. The two wins after it, one of them instant, must bring no
// screen, no notification, no haptic pulse and no play count.
TEST_F(LevelManagerTest, OnlyTheFirstEndLevelCounts) {
    engine::RecordingHaptics haptics;
    int ends = 0;
    LevelManager::onLevelEnd.add([&](int, bool) { ++ends; });
    ASSERT_TRUE(bootToLevel(0, 11));
    LevelLinksRecorder links;
    levelManager()->StartLevel();
    // The last bot dies and the player reaches the goal in the same frame.
    levelManager()->EndLevel(false, true, false);
    levelManager()->EndLevel(true, false, false);
    levelManager()->EndLevel(true, false, true);
    runSeconds(5.0);
    EXPECT_EQ(links.count("lose"), 1);
    EXPECT_EQ(links.count("win"), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(haptics.count(engine::HapticPulse::Success), 0);
    // The result is 0 and not -1, so the scene is listed in the history but its count did not go
    // up.
    EXPECT_EQ(storedScenePlays("Apple_abstract"), 0) << "a loss counts nothing";
}

// A win always counts the scene. The goal is counted only past the tuned rows, where the history
// decides which goal comes next: number 5 has a row, number 11 has none.
TEST_F(LevelManagerTest, WinCountsTheSceneAndPastTheTableAlsoTheGoal) {
    struct Case {
        int number;
        int goalPlays, scenePlays;
    };
    for (const Case c : {Case{5, 0, 1}, Case{11, 1, 1}}) {
        SCOPED_TRACE("level number " + std::to_string(c.number));
        restartSession();
        engine::RecordingHaptics haptics;
        ASSERT_TRUE(bootToLevel(3, c.number));
        levelManager()->StartLevel();
        levelManager()->EndLevel(true, false, false);
        // No time has run since EndLevel, so the pulse and the stored counts come with the call
        // and do not wait for the win screen.
        EXPECT_EQ(haptics.count(engine::HapticPulse::Success), 1);
        EXPECT_EQ(storedGoalPlays("killAll"), c.goalPlays);
        EXPECT_EQ(storedScenePlays("Duck_abstract"), c.scenePlays);
        EXPECT_EQ(Store::shared().pendingChanges(), 0u) << "the histories are flushed";
        // Lets the win screen, due after 1.5 seconds, appear before the next load.
        runSeconds(2.0);
        // The next visit of the scene sees the count.
        gameManager()->SetLevel(2);
        finishFrame();
        // The manager read its count when the scene loaded, so only a new load can show the win.
        EXPECT_EQ(levelManager()->currentLevelProgressionAndPlayedTimes.second, 1);
    }
}

// Level number 4 has a tuned row, where a win would count the scene alone; the debug save counts
// the goal too.
TEST_F(LevelManagerTest, DebugSaveCountsGoalAndSceneOnAnyRow) {
    ASSERT_TRUE(bootToLevel(1, 4));
    levelManager()->SaveThisLevelAsPlayedOnDebugMode();
    EXPECT_EQ(storedGoalPlays("killAll"), 1);
    EXPECT_EQ(storedScenePlays("Banana_abstract"), 1);
}

// The slowdown takes two seconds whatever the starting speed, so agents at 4 and 2 come to rest
// together. Movement is switched off only at the end.
TEST_F(LevelManagerTest, LevelEndSlowsEveryWormToAStopOverTwoSeconds) {
    ASSERT_TRUE(bootToLevel(0, 2));
    engine::PathAgent* a = addAgent("WormA", 4.f);
    engine::PathAgent* b = addAgent("WormB", 2.f);
    engine::PathAgent* inactive = addAgent("Hidden", 3.f);
    // Hidden before the level ends, so the slowdown must pass it over and leave both its speed and
    // its movement flag as they were.
    inactive->gameObject().setActive(false);
    runFrames(1);
    levelManager()->StartLevel();
    levelManager()->EndLevel(false, true, false);
    // Half way through, the speed lies strictly between the start value and zero, which rules out
    // both an instant stop and no slowdown.
    runSeconds(1.0);
    EXPECT_LT(a->maxSpeed(), 4.f);
    EXPECT_GT(a->maxSpeed(), 0.f);
    EXPECT_TRUE(a->canMove());
    // The total is now 2.1 seconds, just past the end of the slowdown.
    runSeconds(1.1);
    EXPECT_FLOAT_EQ(a->maxSpeed(), 0.f);
    EXPECT_FLOAT_EQ(b->maxSpeed(), 0.f);
    EXPECT_FALSE(a->canMove());
    EXPECT_FALSE(b->canMove());
    EXPECT_FLOAT_EQ(inactive->maxSpeed(), 3.f) << "only agents on active objects";
    EXPECT_TRUE(inactive->canMove());
}

TEST_F(LevelManagerTest, WinShowsTheFinishEffectsWhileTheDisplayIsVisible) {
    struct Case {
        bool visible;
        bool shown;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.visible ? "display visible" : "display hidden");
        restartSession();
        // The lambda refers to the loop's own case, so this link must not be called after the
        // iteration ends.
        LevelManager::links.displayVisible = [&] { return c.visible; };
        ASSERT_TRUE(bootToLevel(0, 2));
        LevelLinksRecorder links;
        engine::GameObject* fx = engine::GameObject::create("Fireworks");
        fx->setTag(LevelManager::kFinishFxTag);
        runFrames(1);
        // The effect has to start out hidden, or the checks after the win would prove nothing.
        ASSERT_FALSE(fx->activeSelf());
        levelManager()->StartLevel();
        levelManager()->EndLevel(true, false, false);
        // The win screen is due at 1.5 seconds: the effect is checked at 1.4 and again at 1.6.
        runSeconds(1.4);
        EXPECT_FALSE(fx->activeSelf()) << "not before the win screen";
        runSeconds(0.2);
        EXPECT_EQ(fx->activeSelf(), c.shown);
    }
}

} // namespace
