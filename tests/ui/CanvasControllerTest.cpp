// The screen switcher in real level scenes: which screens show when, the
// held-back screens while the display is hidden, the second-chance countdown
// and the countdown before the timed booster pause.
#include <gtest/gtest.h>

#include "actors/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ScreensFixture.h"
#include "ui/UIDisablerForCreatives.h"

namespace orbit_test {
namespace {

using Screens = std::vector<std::string>;

class CanvasControllerTest : public ScreensFixture {};

// The first argument of bootToLevel() counts scenes from 0, the second is the level number, so
// case 1 boots (0, 1) and case 2 boots (1, 2).
TEST_F(CanvasControllerTest, FirstFrameShowsTheMenuWithTheTutorialPanelOnlyOnLevelOne) {
    struct Case {
        int number;
        Screens shown;
    };
    for (const Case& c : {Case{1, {"menuUI", "tutorialUI"}}, Case{2, {"menuUI"}}}) {
        SCOPED_TRACE(c.number);
        // Both cases run in one test body, so each starts a new session and sees nothing of the
        // one before.
        restartSession();
        ASSERT_TRUE(bootToLevel(c.number - 1, c.number));
        runFrames(1);
        EXPECT_EQ(shownScreens(), c.shown);
    }
}

TEST_F(CanvasControllerTest, StartShowsTheInGameScreenAlone) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    ASSERT_TRUE(press("StartGameButton"));
    EXPECT_EQ(stage(), eLevelStage::game);
    // The whole list is compared, so this also fails when the menu stays up beside the in-game
    // screen.
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
}

TEST_F(CanvasControllerTest, EndScreensFollowTheLevelEnd) {
    struct Case {
        bool win;
        const char* screen;
    };
    for (const Case& c : {Case{true, "winScreenUI"}, Case{false, "loseScreenUI"}}) {
        SCOPED_TRACE(c.screen);
        restartSession();
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        levelManager()->StartLevel();
        // With true as the last argument the end screen is expected within the same call, so no
        // frames are run before the check.
        levelManager()->EndLevel(c.win, false, true);
        EXPECT_EQ(shownScreens(), Screens{c.screen});
    }
}

TEST_F(CanvasControllerTest, HiddenDisplayHoldsBackTheEndScreenButShowsTheInGameScreen) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    UIDisablerForCreatives::UIVisible = false;
    levelManager()->StartLevel();
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"}) << "the in-game screen shows either way";

    levelManager()->EndLevel(true, false, true);
    EXPECT_TRUE(shownScreens().empty());
    // The held-back screen is not lost: the switcher keeps its object here so that it can be
    // activated when the display comes back. The check uses the object's own name, which starts
    // with a capital, unlike the names in shownScreens().
    ASSERT_NE(screens().gameObjectToActivateIfUIIsDisabled.get(), nullptr);
    EXPECT_EQ(screens().gameObjectToActivateIfUIIsDisabled->name(), "WinScreenUI");
}

TEST_F(CanvasControllerTest, MenuAfterTheTutorialPanelKeepsThePanel) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    // Level number 2 boots without the panel, so it can be in the list below only because of this
    // call, and EnableMenuUI() must not take it away.
    screens().EnableTutorialUI();
    screens().EnableMenuUI();
    EXPECT_EQ(shownScreens(), (Screens{"menuUI", "tutorialUI"}));
}

// With 5 s set, the screen comes up at 2 s showing 3, turns to 2 at 3 s and to 1 at 4 s, and the
// match pauses at 5 s. Until that pause the stage stays game and the buttons on the screen cannot
// be pressed.
TEST_F(CanvasControllerTest, CountdownCountsDownEachSecondAndOffersTheBoosterOnlyOnceThePauseHasBegun) {
    setGeneralSettings({{"timeAfterLevelStartToShowTimeUI", 5}});
    ASSERT_TRUE(bootToLevel(2, 3));
    runFrames(1);
    levelManager()->StartLevel();
    const double start = now();
    ASSERT_TRUE(runUntil([&] { return shown("TimeUI"); }, 3.0));
    EXPECT_NEAR(now() - start, 2.0, 0.05) << "5 s of play less the 3 s countdown";
    EXPECT_EQ(placementCalls("rewardedOfferShown", "ad_rewarded_booster"), 1);
    EXPECT_EQ(screens().timerText->text, "3") << "the first second keeps the editor value";
    EXPECT_EQ(engine::findShownButton("NoThanksOnTimeUIButton"), nullptr) << "not pressable before the pause";
    EXPECT_EQ(engine::findShownButton("BoosterButton:magnet"), nullptr);

    runSeconds(1.0);
    EXPECT_EQ(screens().timerText->text, "2");
    runSeconds(1.0);
    EXPECT_EQ(screens().timerText->text, "1");
    EXPECT_EQ(stage(), eLevelStage::game);
    ASSERT_TRUE(runUntil([&] { return stage() == eLevelStage::pause; }, 1.0));
    runFrames(1);
    EXPECT_NE(engine::findShownButton("NoThanksOnTimeUIButton"), nullptr) << "pressable in the pause";
    runSeconds(0.2);
    // The last step to 0 arrives although the match is already paused.
    EXPECT_EQ(screens().timerText->text, "0");
    EXPECT_TRUE(shown("TimeUI")) << "the screen stays until it is left through its buttons";

    ASSERT_TRUE(press("NoThanksOnTimeUIButton"));
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
    EXPECT_EQ(placementCalls("showInterstitial", "ad_interstitial_timer_screen"), 1);
}

TEST_F(CanvasControllerTest, CountdownAfterTheLevelEndedShowsNothingButReportsTheOffer) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    levelManager()->StartLevel();
    levelManager()->EndLevel(false, true, true);
    // Only calls after this mark count, so an offer reported earlier in the match cannot satisfy
    // the check.
    const size_t from = mark();
    screens().StartTimeUIRoutine();
    // Longer than the 3 s countdown, so the screen had its full time to appear.
    runSeconds(3.5);
    EXPECT_FALSE(shown("TimeUI"));
    EXPECT_EQ(placementCalls("rewardedOfferShown", "ad_rewarded_booster", from), 1);
}

// The player dies on level 2 with a rewarded advertisement available: the
// second-chance offer comes up with its bar full.
class SecondChanceTest : public CanvasControllerTest {
protected:
    void offer() {
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        levelManager()->StartLevel();
        runFrames(1);
        levelEnds = 0;
        // Added after the level has started and just before the death, so levelEnds counts the
        // ends that follow. Dying alone must not end the level: the offer has to be the one screen
        // shown.
        LevelManager::onLevelEnd.add([this](int, bool) { ++levelEnds; });
        ASSERT_NE(Player::Instance.get(), nullptr);
        Player::Instance->Die();
        ASSERT_EQ(shownScreens(), Screens{"secondChanceUI"});
    }
    int levelEnds = 0;
};

TEST_F(SecondChanceTest, BarRunningOutEndsTheLevelAsLostAtOnce) {
    offer();
    engine::Image* bar = screens().secondChanceFillImage;
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    EXPECT_EQ(placementCalls("rewardedOfferShown", "ad_rewarded_second_chance"), 1);
    // The bar empties evenly over fillDuration: 1 at the start, 0.5 at half time, and 0 at the
    // end, where the level is lost. The extra 0.1 s in the second wait steps safely past that end.
    runSeconds(screens().fillDuration / 2);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(stage(), eLevelStage::game);
    runSeconds(screens().fillDuration / 2 + 0.1);
    EXPECT_EQ(stage(), eLevelStage::levelEnd);
    EXPECT_EQ(shownScreens(), Screens{"loseScreenUI"}) << "at once, without the 1.5 s wait";
    EXPECT_EQ(levelEnds, 1);
}

TEST_F(SecondChanceTest, DeclineEndsTheLevelOnceAndTheLaterBarEndDoesNothing) {
    offer();
    runSeconds(1.0);
    ASSERT_TRUE(press("NoThanksSecondChanceButton"));
    EXPECT_EQ(shownScreens(), Screens{"loseScreenUI"});
    EXPECT_EQ(levelEnds, 1);
    // The bar had fillDuration less 1 s left when the offer was declined, so this wait runs about
    // 2 s past its end. A bar still running would end the level a second time and raise both
    // counts to 2.
    runSeconds(screens().fillDuration + 1.0);
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(calls("trackLevelFailed"), 1);
    EXPECT_EQ(shownScreens(), Screens{"loseScreenUI"});
}

} // namespace
} // namespace orbit_test
