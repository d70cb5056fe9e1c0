// The flow and offer buttons pressed on the real screens of a level scene.
#include <gtest/gtest.h>

#include "config/GoalAndProgressionSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/DisableUIButton.h"
#include "ui/ScreensFixture.h"

namespace orbit_test {
namespace {

using Screens = std::vector<std::string>;

// Presses the buttons of a booted level scene by name and checks where the game goes: the stage,
// the screens shown, the level number after a load and the SDK calls. Level changes take effect
// when the frame is finished, so tests call finishFrame() before they look at the new scene. How
// often a level counts as played is read back from the store, which lets the skip tests separate
// counting the level from moving on.
class FlowButtonsTest : public ScreensFixture {
protected:
    // Takes the level number the player sees and derives the zero-based index from it: number 3
    // boots index 2. The function returns void because the ASSERT macros need that, and a failed
    // one leaves this helper but not the calling test.
    void bootTo(int number) {
        ASSERT_TRUE(bootToLevel(number - 1, number));
        runFrames(1);
    }
    // The times the active scene has been counted as played (store "PLAYED_TIMES_DATA").
    int playedTimesOfThisScene() {
        const std::string text =
            engine::Store::shared().getString(GoalAndProgressionSettings::kPlayedTimesKey);
        // With nothing stored yet the scene counts as never played. Parsing the empty text would
        // throw.
        if (text.empty())
            return 0;
        const nlohmann::json history = nlohmann::json::parse(text);
        for (const auto& entry : history["nameAndPlayedTimes"])
            if (entry["name"].get<std::string>() == activeScene())
                return entry["playedTimes"].get<int>();
        // A stored history that lacks the active scene is reported as a failure, so the 0 returned
        // here is not mistaken for a real count.
        ADD_FAILURE() << activeScene() << " not in " << text;
        return 0;
    }
};

TEST_F(FlowButtonsTest, StartOpensTheBoosterOfferFromLevelThreeOn) {
    struct Case {
        int number;
        eLevelStage stage;
        Screens shown;
        int offers;
    };
    // Level 2 goes straight into the match. Levels 3 and 7 stay in the menu stage with the booster
    // screen open and report one rewarded offer, so 3 is the lower bound and the offer does not
    // end there.
    for (const Case& c :
         {Case{2, eLevelStage::game, {"inGameUI"}, 0}, Case{3, eLevelStage::menu, {"boostersUI"}, 1},
          Case{7, eLevelStage::menu, {"boostersUI"}, 1}}) {
        SCOPED_TRACE(c.number);
        restartSession();
        bootTo(c.number);
        ASSERT_TRUE(press("StartGameButton"));
        EXPECT_EQ(stage(), c.stage);
        EXPECT_EQ(shownScreens(), c.shown);
        EXPECT_EQ(placementCalls("rewardedOfferShown", "ad_rewarded_booster"), c.offers);
    }
}

TEST_F(FlowButtonsTest, BoosterOfferIsLeftWithoutABoosterThroughItsOwnStartButton) {
    bootTo(3);
    ASSERT_TRUE(press("StartGameButton"));
    ASSERT_EQ(shownScreens(), Screens{"boostersUI"});
    // Both screens answer to the same button name. The press goes to the one on the screen now
    // shown, so the same line that opened the offer now starts the match.
    ASSERT_TRUE(press("StartGameButton")) << "the booster screen's plain start button";
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
    EXPECT_EQ(calls("showRewarded"), 0);
}

TEST_F(FlowButtonsTest, OfferThresholdFollowsTheGeneralSettings) {
    // Written before the boot so that the level comes up with it. Level 4 lies above the usual
    // threshold of 3 but below 5, so the match starting at once proves that the setting is used.
    setGeneralSettings({{"levelToStartOfferBoosters", 5}});
    bootTo(4);
    ASSERT_TRUE(press("StartGameButton"));
    EXPECT_EQ(stage(), eLevelStage::game);
}

TEST_F(FlowButtonsTest, SkipButtonShowsOnlyWhenARewardedAdvertisementCanBeOffered) {
    struct Case {
        int number;
        bool rewardedAvailable;
        bool shown;
    };
    // Level 1 offers no skip even with an advertisement ready, and level 2 offers it only when one
    // is available. Both conditions have to hold.
    for (const Case& c : {Case{1, true, false}, Case{2, false, false}, Case{2, true, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.number << " rewarded " << c.rewardedAvailable);
        restartSession();
        bootTo(c.number);
        // Availability must be set before the level ends, because the lose screen decides on the
        // skip button when it is shown.
        sdk().setRewardedAvailable(c.rewardedAvailable);
        levelManager()->StartLevel();
        levelManager()->EndLevel(false, true, true);
        ASSERT_TRUE(shown("loseScreenUI"));
        // Buttons on a newly shown screen are not found during the guard time, so without this
        // wait the skip button would seem missing in the third case as well.
        runSeconds(PressGuard::kGuardSeconds); // the screen takes presses
        EXPECT_EQ(engine::findShownButton("SkipLevelForRewardedButton") != nullptr, c.shown);
        EXPECT_EQ(placementCalls("rewardedOfferShown", "ad_rewarded_level_skip"), c.shown ? 1 : 0);
        // The retry button is found in every case, which shows that the screen is open and takes
        // presses. A missing skip button is therefore really hidden.
        EXPECT_NE(engine::findShownButton("RetryButton"), nullptr);
    }
}

TEST_F(FlowButtonsTest, SkipCountsTheLevelBeforeTheAdvertisementAndMovesOnOnlyWhenWatched) {
    struct Case {
        bool watched;
        int numberAfter;
    };
    for (const Case& c : {Case{true, 3}, Case{false, 2}}) {
        SCOPED_TRACE(c.watched ? "watched" : "closed early");
        restartSession();
        bootTo(2);
        const std::string scene = activeScene();
        sdk().setRewardWatched(c.watched);
        levelManager()->StartLevel();
        levelManager()->EndLevel(false, true, true);
        // Read after the level has ended, so that the difference checked below comes from the
        // press alone.
        const int before = playedTimesOfThisScene();
        const size_t from = mark();

        ASSERT_TRUE(press("SkipLevelForRewardedButton"));
        EXPECT_EQ(playedTimesOfThisScene(), before + 1) << "counted as played on the press";
        EXPECT_EQ(calls("trackEvent", "name", "Level_Skip", from), 1);
        EXPECT_EQ(calls("trackEvent", "parameter", scene, from), 1);
        EXPECT_EQ(placementCalls("showRewarded", "ad_rewarded_level_skip", from), 1);
        finishFrame();
        EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), c.numberAfter);
        // Compares two truth values: the scene must change exactly when the advertisement was
        // watched to its end.
        EXPECT_EQ(activeScene() != scene, c.watched);
        if (!c.watched) {
            EXPECT_EQ(shownScreens(), Screens{"loseScreenUI"}) << "the player stays where they were";
        }
    }
}

TEST_F(FlowButtonsTest, SkipPressedWhenTheAdvertisementIsGoneStillCountsTheLevel) {
    bootTo(2);
    levelManager()->StartLevel();
    levelManager()->EndLevel(false, true, true);
    const int before = playedTimesOfThisScene();
    // Withdrawn after the lose screen has opened, so the button is still there to press. The level
    // is counted, no advertisement is shown and the player stays on level 2.
    sdk().setRewardedAvailable(false);
    ASSERT_TRUE(press("SkipLevelForRewardedButton"));
    EXPECT_EQ(playedTimesOfThisScene(), before + 1);
    EXPECT_EQ(calls("showRewarded"), 0);
    finishFrame();
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 2);
}

TEST_F(FlowButtonsTest, RetryReloadsTheLevelAndNextMovesOneLevelOn) {
    bootTo(2);
    const std::string scene = activeScene();
    levelManager()->StartLevel();
    levelManager()->EndLevel(false, true, true);
    runFrames(1); // the retry button takes its clicks from its first frame on
    ASSERT_TRUE(press("RetryButton"));
    finishFrame();
    EXPECT_EQ(activeScene(), scene);
    EXPECT_TRUE(GameManager::currentLevelRestarted);
    runFrames(1);
    EXPECT_EQ(shownScreens(), Screens{"menuUI"});

    levelManager()->StartLevel();
    levelManager()->EndLevel(true, false, true);
    ASSERT_TRUE(press("NextLevelButton"));
    // The first press has requested the next level but the load waits for the end of the frame, so
    // the button is still pressable. Level 2 must become 3 and not 4.
    EXPECT_TRUE(press("NextLevelButton")) << "a second press in the same frame";
    finishFrame();
    EXPECT_EQ(GameManager::CurrentLevelForSDKAndPlayer(), 3) << "one level on, not two";
    // The static index is zero-based, so index 2 is the level shown to the player as 3.
    EXPECT_EQ(GameManager::currentLevel, 2);
}

TEST_F(FlowButtonsTest, CreativesPanelShowsOnlyWithTheUiDisablerAndItsHideSwitchAlternates) {
    bootTo(2);
    EXPECT_FALSE(shown("creativesUI"));
    gameManager()->useUIDisabler = true;
    // Reloads the level, since the panel's visibility is settled when a scene starts and the flag
    // was changed after that.
    gameManager()->SetLevel(2);
    finishFrame();
    runFrames(1);
    ASSERT_TRUE(shown("creativesUI"));
    std::vector<bool> passed;
    DisableUIButton::onHideUIButton.add([&](bool hide) { passed.push_back(hide); });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(press("DisableUIButton"));
    EXPECT_EQ(passed, (std::vector<bool>{false, true, false})) << "the editor value first, then its opposite";
}

TEST_F(FlowButtonsTest, PressesByNameFindOnlyShownPressableButtons) {
    bootTo(2);
    runSeconds(PressGuard::kGuardSeconds); // the menu takes presses
    EXPECT_EQ(engine::findShownButton("RetryButton"), nullptr) << "on a hidden screen";
    EXPECT_EQ(engine::findShownButton("NoSuchButton"), nullptr);
    engine::Button* byClass = engine::findShownButton("StartGameButton");
    ASSERT_NE(byClass, nullptr);
    // A button is found by its component class or by its object name, and both searches must give
    // the same object.
    EXPECT_EQ(byClass, engine::findShownButton("MenuStartButton")) << "the object name answers too";
    EXPECT_NE(engine::findShownButton("ShopButton"), nullptr);

    byClass->interactable = false;
    EXPECT_EQ(engine::findShownButton("StartGameButton"), nullptr);
    EXPECT_FALSE(press("StartGameButton"));
    // Clicking the object directly is refused as well, so the check does not depend on the search
    // by name.
    EXPECT_FALSE(byClass->click());
    EXPECT_EQ(stage(), eLevelStage::menu);
    byClass->interactable = true;

    ASSERT_TRUE(press("ShopButton"));
    EXPECT_EQ(shownScreens(), Screens{"shopUI"});
    ASSERT_TRUE(press("ShopCloseButton"));
    EXPECT_EQ(shownScreens(), Screens{"menuUI"});
}

} // namespace
} // namespace orbit_test
