// Dead ends found by playing, through the real level scenes: a second chance
// taken during the timed countdown, the tutorial closed after the level
// ended, a death after the win. Each time the player must keep a way on, and
// an ended level must stay ended and be counted once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "actors/Player.h"
#include "bots/BotsController.h"
#include "bots/BotsDebug.h"
#include "platform/services/Store.h"
#include "ui/ScreensFixture.h"

namespace {

using orbit_test::ScreensFixture;

class LevelEndsStayEndedTest : public ScreensFixture {
protected:
    Player& player() { return *Player::Instance.get(); }
    bool anyButton() { return !engine::shownButtonNames().empty(); }

    // Runs frame by frame for that long; fails when for more than 3 s the
    // game was neither playing nor offering a pressable button.
    void runWatchingForDeadEnds(double seconds, const std::string& what) {
        double stuck = 0;
        for (double t = 0; t < seconds; t += kFrame) {
            runFrames(1);
            if (stage() == eLevelStage::game || anyButton()) {
                stuck = 0;
                continue;
            }
            stuck += kFrame;
            ASSERT_LE(stuck, 3.0) << what << ": stage " << toString(stage()) << ", no pressable button";
        }
    }
    int playsOf(const std::string& scene) {
        const nlohmann::json record = nlohmann::json::parse(
            engine::Store::shared().getString("PLAYED_TIMES_DATA", "{}"), nullptr, false);
        if (!record.is_object() || !record.contains("nameAndPlayedTimes"))
            return 0;
        for (const auto& e : record["nameAndPlayedTimes"])
            if (e["name"] == scene)
                return e["playedTimes"].get<int>();
        return 0;
    }
};

TEST_F(LevelEndsStayEndedTest, ASecondChanceDuringTheTimedCountdownLeadsBackToTheCountdownAndItsPause) {
    setGeneralSettings({{"levelToStartShowTimeUI", 2}, {"timeAfterLevelStartToShowTimeUI", 8}});
    ASSERT_TRUE(bootToLevel(1, 2));
    sdk().setRewardedAvailable(true);
    sdk().setRewardWatched(true);
    runSeconds(0.5);
    ASSERT_TRUE(press("StartGameButton"));
    // The countdown starts 5 s into the match; the worm dies 1 s later.
    ASSERT_TRUE(runUntil([&] { return shown("TimeUI"); }, 6.0));
    runSeconds(1.0);
    player().Die();
    ASSERT_TRUE(shown("secondChanceUI"));
    ASSERT_TRUE(press("SecondChanceButton"));
    ASSERT_EQ(stage(), eLevelStage::game);
    runWatchingForDeadEnds(12.0, "after the second chance");
    // The countdown came back and the pause waits on its screen.
    EXPECT_EQ(stage(), eLevelStage::pause);
    EXPECT_TRUE(shown("TimeUI"));
    ASSERT_TRUE(press("NoThanksOnTimeUIButton"));
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_TRUE(shown("inGameUI"));
}

TEST_F(LevelEndsStayEndedTest, AGoalReachedDuringTheTutorialEndsTheLevelOnceAndForGood) {
    setLevelGoal(1, eLevelGoal::collectPoints, 5);
    ASSERT_TRUE(bootToLevel(0, 1));
    runSeconds(0.5);
    ASSERT_TRUE(press("StartGameButton"));
    ASSERT_TRUE(
        runUntil([&] { return engine::findShownButton("CloseFirstTutorialButton") != nullptr; }, 4.0));
    // A window is open; the worm eats its way to the goal.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(BotsDebug::GiveItem(player(), "food3"));
    ASSERT_TRUE(runUntil([&] { return stage() == eLevelStage::levelEnd; }, 2.0));
    // Whatever of the tutorial is still pressable is pressed, as a player would.
    for (int i = 0; i < 20 * 60; ++i) {
        press("CloseFirstTutorialButton");
        press("CloseSecondTutorialButton");
        runFrames(1);
        ASSERT_EQ(stage(), eLevelStage::levelEnd) << "frame " << i << " after the level ended";
    }
    EXPECT_TRUE(shown("winScreenUI"));
    EXPECT_TRUE(engine::findShownButton("NextLevelButton"));
    EXPECT_TRUE(BotsDebug::BotsState().empty()) << "no bots after the end";
    EXPECT_EQ(playsOf("Apple_abstract"), 1);
    EXPECT_EQ(calls("trackLevelCompleted", "", "", 0), 1);
}

TEST_F(LevelEndsStayEndedTest, ADeathAfterTheWinLeavesTheWinScreenAndNext) {
    ASSERT_TRUE(bootToLevel(1, 2));
    sdk().setRewardedAvailable(true);
    runSeconds(0.5);
    ASSERT_TRUE(press("StartGameButton"));
    runSeconds(1.0);
    const int bots = static_cast<int>(BotsDebug::BotsState().size());
    ASSERT_GT(bots, 0);
    for (int i = 0; i < bots; ++i)
        BotsDebug::KillBot(i);
    ASSERT_EQ(stage(), eLevelStage::levelEnd);
    // While slowing down after the win, before and after the win screen
    // shows, the worm runs into something.
    runSeconds(0.5);
    player().Die();
    runSeconds(1.5);
    ASSERT_TRUE(shown("winScreenUI"));
    player().Die();
    runSeconds(2.0);
    EXPECT_FALSE(shown("secondChanceUI"));
    EXPECT_FALSE(shown("loseScreenUI"));
    EXPECT_TRUE(shown("winScreenUI"));
    EXPECT_FALSE(player().IsDead());
    EXPECT_EQ(calls("trackLevelFailed"), 0);
    EXPECT_EQ(calls("trackLevelCompleted"), 1);
    EXPECT_TRUE(press("NextLevelButton"));
    finishFrame();
    EXPECT_EQ(activeScene(), "Cola_abstract");
}

TEST_F(LevelEndsStayEndedTest, ASkipPressedAgainAfterACancelledAdvertisementCountsOnePlay) {
    ASSERT_TRUE(bootToLevel(1, 2));
    sdk().setRewardedAvailable(false); // the death is the real one
    runSeconds(0.5);
    ASSERT_TRUE(press("StartGameButton"));
    runSeconds(1.0);
    player().Die();
    sdk().setRewardedAvailable(true);
    sdk().setRewardWatched(false);
    ASSERT_TRUE(
        runUntil([&] { return engine::findShownButton("SkipLevelForRewardedButton") != nullptr; }, 4.0));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(press("SkipLevelForRewardedButton"));
        runSeconds(0.5);
    }
    EXPECT_EQ(activeScene(), "Banana_abstract") << "the advertisement was cancelled";
    EXPECT_EQ(playsOf("Banana_abstract"), 1);
}

} // namespace
