// Boosters bought with a rewarded advertisement, before the match on the
// booster screen and in the timed pause on the countdown screen, through the
// real buttons, the booster controller and the advertisement bridge.
#include <gtest/gtest.h>

#include "actors/ActorLinks.h"
#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "platform/physics/Colliders.h"
#include "ui/LevelBoosterController.h"
#include "ui/ScreensFixture.h"

namespace orbit_test {
namespace {

using Screens = std::vector<std::string>;

// Buys boosters through the real buttons at the two places that offer them, the booster screen
// before the match and the countdown screen during it. bootWithOffers() always comes first; then
// openBoosterScreen() leads to the early offer and untilPause() waits for the later one. A
// purchase passes through the advertisement bridge, and its result decides whether the type joins
// the shared list of active boosters and changes the player. The tests check that list, the effect
// on the worm, the screen and the SDK calls.
class LevelBoosterControllerTest : public ScreensFixture {
protected:
    // Level number 3 (boosters on offer), the countdown 2 s into the match.
    void bootWithOffers() {
        setGeneralSettings({{"timeAfterLevelStartToShowTimeUI", 5}});
        ASSERT_TRUE(bootToLevel(2, 3));
        runFrames(1);
    }
    void openBoosterScreen() {
        ASSERT_TRUE(press("StartGameButton"));
        ASSERT_EQ(shownScreens(), Screens{"boostersUI"});
    }
    void untilPause() {
        // The wait gives up after 10 s of game time, so a pause that does not come fails the test
        // and does not hang it. One more frame is run before the screen is checked.
        ASSERT_TRUE(runUntil([&] { return stage() == eLevelStage::pause; }, 10.0));
        runFrames(1);
        ASSERT_TRUE(shown("TimeUI"));
    }
    float eatRadius() { return Player::Instance->eatTrigger->radius(); }
    // Returns the controller's static list by reference, so each call sees its present contents.
    // The list belongs to no scene and has to be emptied explicitly for a restart.
    const std::vector<eBoosterType>& active() { return LevelBoosterController::activeBoosters; }
};

TEST_F(LevelBoosterControllerTest, BoosterBeforeTheMatchStartsItWhetherOrNotTheAdvertisementWasWatched) {
    struct Case {
        bool watched;
        std::vector<eBoosterType> active;
        float radiusFactor;
    };
    // Watching the advertisement activates the magnet and makes the eating radius four times as
    // large. Closing it early leaves the list empty and the radius as it was, with a factor of 1.
    for (const Case& c : {Case{true, {eBoosterType::magnet}, 4.f}, Case{false, {}, 1.f}}) {
        SCOPED_TRACE(c.watched ? "watched" : "closed early");
        restartSession();
        bootWithOffers();
        sdk().setRewardWatched(c.watched);
        // Taken after the boot and before the purchase, as the base for the factor below.
        const float radius = eatRadius();
        openBoosterScreen();
        ASSERT_TRUE(press("BoosterButton:magnet"));
        EXPECT_EQ(calls("trackItem", "name", "magnet"), 1);
        EXPECT_EQ(placementCalls("showRewarded", "ad_rewarded_booster"), 1);
        EXPECT_EQ(active(), c.active);
        EXPECT_FLOAT_EQ(eatRadius(), radius * c.radiusFactor);
        EXPECT_EQ(stage(), eLevelStage::game) << "the match starts either way";
        EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
    }
}

TEST_F(LevelBoosterControllerTest, EachBoosterTakesItsEffectOnThePlayer) {
    struct Case {
        const char* button;
        eBoosterType type;
    };
    for (const Case& c : {Case{"BoosterButton:sword", eBoosterType::sword},
                          Case{"BoosterButton:length", eBoosterType::length},
                          Case{"BoosterButton:secondLife", eBoosterType::secondLife}}) {
        SCOPED_TRACE(c.button);
        restartSession();
        bootWithOffers();
        // The worm's length is noted before the purchase, so only the growth is compared: 6 parts
        // for the length booster and 0 for the others.
        const int parts = SnakeTail::Instance->PartsCount();
        openBoosterScreen();
        ASSERT_TRUE(press(c.button));
        // The prefix before the type name is 14 characters long, colon included, so
        // BoosterButton:sword leaves sword, the name that is tracked.
        EXPECT_EQ(calls("trackItem", "name", std::string(c.button).substr(14)), 1);
        EXPECT_TRUE(ActorLinks::isBoosterActive(c.type));
        Player& player = *Player::Instance.get();
        // The effects are compared in every case and not just the matching one, so a booster that
        // also sets off another's effect fails here.
        EXPECT_EQ(player.inShovelMode, c.type == eBoosterType::sword);
        EXPECT_EQ(SnakeTail::Instance->PartsCount() - parts, c.type == eBoosterType::length ? 6 : 0);
        // The helmet is optional on the player, and its visibility is compared only when there is
        // one.
        if (player.helmetForSecondLife) {
            EXPECT_EQ(player.helmetForSecondLife->activeSelf(), c.type == eBoosterType::secondLife);
        }
    }
}

TEST_F(LevelBoosterControllerTest, SecondLifeBoosterTakesTheFirstDeathInsteadOfTheOffer) {
    bootWithOffers();
    openBoosterScreen();
    ASSERT_TRUE(press("BoosterButton:secondLife"));
    const size_t from = mark();
    // The booster uses up this death at once: the player counts as already resurrected, no offer
    // is reported and the match goes on.
    Player::Instance->Die();
    EXPECT_FALSE(shown("secondChanceUI"));
    EXPECT_TRUE(Player::Instance->alreadyResurrected);
    EXPECT_EQ(placementCalls("rewardedOfferShown", "ad_rewarded_second_chance", from), 0);
    EXPECT_EQ(stage(), eLevelStage::game);
}

TEST_F(LevelBoosterControllerTest,
       BoosterBoughtBeforeAndPickedAgainInThePauseGivesAnInterstitialAndResumesAtOnce) {
    bootWithOffers();
    openBoosterScreen();
    ASSERT_TRUE(press("BoosterButton:magnet"));
    untilPause();
    // The first purchase has already shown a rewarded advertisement and tracked an item. Counting
    // from here shows that the second pick does neither.
    const size_t from = mark();
    ASSERT_TRUE(press("BoosterButton:magnet"));
    EXPECT_EQ(placementCalls("showInterstitial", "ad_interstitial_timer_screen", from), 1);
    EXPECT_EQ(calls("showRewarded", "", "", from), 0);
    EXPECT_EQ(calls("trackItem", "", "", from), 0);
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"}) << "the countdown screen closes after the pick";
    // The list holds the magnet once, so picking an active booster again adds no second entry.
    EXPECT_EQ(active(), std::vector<eBoosterType>{eBoosterType::magnet});
}

TEST_F(LevelBoosterControllerTest, NewBoosterInThePauseIsAppliedAndTheGameResumes) {
    bootWithOffers();
    ASSERT_TRUE(press("StartGameButton"));
    // The first press opened the booster screen and this one leaves it, which starts the match
    // with no active booster.
    ASSERT_TRUE(press("StartGameButton")) << "no booster before the match";
    untilPause();
    ASSERT_TRUE(press("BoosterButton:sword"));
    EXPECT_TRUE(Player::Instance->inShovelMode);
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
}

TEST_F(LevelBoosterControllerTest, NoRewardedAdvertisementLeavesTheScreenAsItIs) {
    bootWithOffers();
    sdk().setRewardedAvailable(false);
    openBoosterScreen();
    // The press is accepted but has no effect: the match does not start, unlike after an
    // advertisement that is closed early.
    ASSERT_TRUE(press("BoosterButton:length"));
    EXPECT_EQ(stage(), eLevelStage::menu);
    EXPECT_EQ(shownScreens(), Screens{"boostersUI"});
    EXPECT_EQ(calls("showRewarded"), 0);
    EXPECT_EQ(calls("trackItem"), 0);

    ASSERT_TRUE(press("StartGameButton"));
    untilPause();
    ASSERT_TRUE(press("BoosterButton:length"));
    // A second of waiting shows that the pause holds and that the countdown screen does not close
    // later on its own.
    runSeconds(1.0);
    EXPECT_EQ(stage(), eLevelStage::pause);
    EXPECT_TRUE(shown("TimeUI"));
    EXPECT_TRUE(active().empty());
}

TEST_F(LevelBoosterControllerTest, CountdownScreenWaitsForALateAdvertisementResult) {
    bootWithOffers();
    ASSERT_TRUE(press("StartGameButton"));
    ASSERT_TRUE(press("StartGameButton"));
    untilPause();
    // Must be set before the press. The result then comes 1 s later: after 0.5 s the pause still
    // holds, and after 0.5 + 0.7 = 1.2 s the booster is active and the match runs again.
    sdk().setAdDuration(1.0);
    ASSERT_TRUE(press("BoosterButton:magnet"));
    runSeconds(0.5);
    EXPECT_EQ(stage(), eLevelStage::pause);
    EXPECT_TRUE(shown("TimeUI")) << "the advertisement is still on screen";
    runSeconds(0.7);
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
    EXPECT_EQ(active(), std::vector<eBoosterType>{eBoosterType::magnet});
}

TEST_F(LevelBoosterControllerTest, RestartPlaysWithoutTheBoosters) {
    bootWithOffers();
    openBoosterScreen();
    ASSERT_TRUE(press("BoosterButton:magnet"));
    // Makes sure that there is a booster to lose, otherwise the empty list after the restart would
    // prove nothing.
    ASSERT_FALSE(active().empty());
    gameManager()->SetLevel(2);
    finishFrame();
    EXPECT_TRUE(active().empty());
    EXPECT_FALSE(ActorLinks::isBoosterActive(eBoosterType::magnet));
}

} // namespace
} // namespace orbit_test
