// The analytics and advertisement bridge in a real run: level tracking, the
// level-start interstitials and their spacing, the rate pop-up, the rewarded
// second chance, and the SDK's call record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "actors/Player.h"
#include "flow/LevelGoal.h"
#include "platform/core/World.h"
#include "ui/EventsSender.h"
#include "ui/ScreensFixture.h"

namespace orbit_test {
namespace {

using Screens = std::vector<std::string>;

// Boots the real game into a level, drives level changes through the game manager and judges the
// bridge by the SDK calls it leaves behind. A test takes mark() just before the action under test
// and counts calls from that position on, so calls made while booting do not mix in. The
// interstitial tests turn on three things: the stored rate pop-up, the kind of level start, and
// the seconds since start-up or the last interstitial. The rewarded tests press the second-chance
// button or call the bridge directly, and set the SDK's behaviour first.
class EventsSenderTest : public ScreensFixture {
public:
    // The level start of the scene just loaded, as the SDK saw it.
    struct Start {
        int tracked = 0;
        int winInterstitials = 0;
        int loseInterstitials = 0;
        // The defaulted comparison covers the three counts together, so one EXPECT_EQ also catches
        // an advertisement or a tracked start that should not be there.
        friend bool operator==(const Start&, const Start&) = default;
    };

protected:
    // Dereferences the search result at once, so a scene holding the bridge must have been booted
    // first.
    EventsSender& sender() { return *world().findObjectOfType<EventsSender>(); }
    void nextLevel() {
        gameManager()->SetLevel(1);
        finishFrame();
    }
    void restartLevel() {
        gameManager()->SetLevel(2);
        finishFrame();
    }
    Start startSince(size_t from) {
        return Start{calls("trackLevelStarted", "", "", from),
                     placementCalls("showInterstitial", "ad_interstitial_win", from),
                     placementCalls("showInterstitial", "ad_interstitial_lose", from)};
    }
};

// GoogleTest finds this printer through argument-dependent lookup, so it has to stay in the
// namespace that encloses the fixture. Start is public because this free function names it.
void PrintTo(const EventsSenderTest::Start& s, std::ostream* os) {
    *os << "{tracked " << s.tracked << ", win " << s.winInterstitials << ", lose " << s.loseInterstitials
        << "}";
}

TEST_F(EventsSenderTest, BridgeComesWithTheBootSceneAndOutlivesIt) {
    ASSERT_TRUE(bootToLevel(1, 2));
    ASSERT_NE(world().findObjectOfType<EventsSender>(), nullptr);
    EXPECT_TRUE(sender().gameObject().survivesSceneLoads());
    EXPECT_EQ(world().findObjectsOfType<EventsSender>().size(), 1u);
}

TEST_F(EventsSenderTest, FirstLevelAfterStartUpIsTrackedWithoutAdvertisements) {
    ratePopUpShownBefore();
    ASSERT_TRUE(bootToLevel(3, 4));
    EXPECT_EQ(startSince(0), (Start{1, 0, 0}));
    // The SDK is not even asked for availability, so the first level is turned down before that
    // query and not by its answer.
    EXPECT_EQ(calls("isInterstitialAvailable"), 0);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "InitStartLevel_4"));
}

TEST_F(EventsSenderTest, LevelStartInterstitialsAreAtLeastThirtyFiveSecondsApart) {
    // Without the stored pop-up the first move to the next level would request it, and that level
    // would start without advertisements.
    ratePopUpShownBefore();
    ASSERT_TRUE(bootToLevel(0, 1));
    runSeconds(36.0);

    size_t from = mark();
    nextLevel();
    EXPECT_EQ(startSince(from), (Start{1, 1, 0})) << "more than 35 s after start-up";
    EXPECT_TRUE(logged(engine::LogLevel::Info, "StartLevel_2"));

    runSeconds(20.0);
    from = mark();
    nextLevel();
    EXPECT_EQ(startSince(from), (Start{1, 0, 0})) << "20 s after the last one";
    // Availability is still queried when the spacing forbids showing, so an availability query
    // alone does not mean that an interstitial follows.
    EXPECT_EQ(placementCalls("isInterstitialAvailable", "ad_interstitial_win", from), 1);

    // The spacing runs from the last interstitial shown, not from the last level start: 20 s + 16
    // s = 36 s passes the 35 s limit. Had the refused start reset the clock, only 16 s would count
    // and nothing would be shown.
    runSeconds(16.0);
    from = mark();
    nextLevel();
    EXPECT_EQ(startSince(from), (Start{1, 1, 0})) << "36 s after the last one";
}

TEST_F(EventsSenderTest, NoInterstitialInTheFirstThirtyFiveSecondsOfTheRun) {
    ratePopUpShownBefore();
    ASSERT_TRUE(bootToLevel(0, 1));
    runSeconds(5.0);
    const size_t from = mark();
    nextLevel();
    EXPECT_EQ(startSince(from), (Start{1, 0, 0}));
}

TEST_F(EventsSenderTest, RestartShowsTheLoseInterstitialAndIsNotTrackedAsALevelStart) {
    struct Case {
        bool adsAllowed;
        Start start;
        const char* line;
        engine::LogLevel level;
    };
    // The first case moves from level 1 to level 2 and restarts there: one lose interstitial, no
    // tracked start, a warning line. The second restarts level 1 straight after start-up, which is
    // handled like a first start: tracked once, no advertisement, an info line.
    for (const Case& c : {Case{true, {0, 0, 1}, "RestartLevel_2", engine::LogLevel::Warning},
                          Case{false, {1, 0, 0}, "InitStartLevel_1", engine::LogLevel::Info}}) {
        SCOPED_TRACE(c.adsAllowed ? "advertisements allowed" : "not yet allowed");
        restartSession();
        // Advertisements are allowed after a move to the next level once the
        // rate pop-up has been shown; a restart of the run's first level has none.
        ratePopUpShownBefore();
        ASSERT_TRUE(bootToLevel(0, 1));
        // Both cases wait beyond 35 s, so in the second one the spacing cannot be the reason for
        // the missing interstitial.
        runSeconds(36.0);
        if (c.adsAllowed) {
            nextLevel();
            // The move to level 2 shows an interstitial of its own and restarts the spacing, so
            // the restart needs another 36 s before it may show one.
            runSeconds(36.0);
        }
        // Booting level 1 logs an InitStartLevel_1 line too. Clearing the log makes sure that the
        // line found below comes from the restart.
        log().clear();
        const size_t from = mark();
        restartLevel();
        EXPECT_EQ(startSince(from), c.start);
        EXPECT_TRUE(logged(c.level, c.line));
    }
}

TEST_F(EventsSenderTest, LevelEndsAreTrackedWithScoreZero) {
    struct Case {
        bool win;
        const char* call;
        const char* line;
    };
    for (const Case& c : {Case{true, "trackLevelCompleted", "Level_completed_2"},
                          Case{false, "trackLevelFailed", "Level_failed_2"}}) {
        SCOPED_TRACE(c.call);
        restartSession();
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        levelManager()->StartLevel();
        levelManager()->EndLevel(c.win, !c.win, true);
        ASSERT_EQ(calls(c.call), 1);
        // The assertion above guarantees a non-empty record before back() is used. Taking the last
        // entry also checks that no other SDK call follows the tracking call.
        const engine::SdkStandIn::Call& tracked = sdk().calls().back();
        EXPECT_EQ(tracked.call, c.call);
        EXPECT_EQ(tracked.args["level"], 2);
        EXPECT_EQ(tracked.args["score"], 0);
        EXPECT_TRUE(logged(engine::LogLevel::Info, c.line));
    }
}

TEST_F(EventsSenderTest, RatePopUpIsRequestedOncePerInstallation) {
    ASSERT_TRUE(bootToLevel(0, 1));
    EXPECT_EQ(calls("showRatePopUp"), 0) << "not on the first level of the run";
    nextLevel();
    EXPECT_EQ(calls("showRatePopUp"), 1);
    EXPECT_EQ(engine::Store::shared().getInt(GameManager::kRatePopUpKey), 1);
    EXPECT_EQ(engine::Store::shared().pendingChanges(), 0u) << "stored for good at once";
    EXPECT_TRUE(GameManager::SDK_showRatePopUpActivated);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "PopUp showed!"));
    EXPECT_TRUE(logged(engine::LogLevel::Info, "InitStartLevel_2")) << "that level has no advertisements yet";
    // Two further moves in the same run must leave the count at one.
    nextLevel();
    nextLevel();
    EXPECT_EQ(calls("showRatePopUp"), 1);

    // The next run of the same installation.
    restartSession();
    ratePopUpShownBefore();
    ASSERT_TRUE(bootToLevel(2, 3));
    nextLevel();
    // Counted without a mark: restartSession() has also started a new call record, or the request
    // from the first half would show up here.
    EXPECT_EQ(calls("showRatePopUp"), 0);
}

TEST_F(EventsSenderTest, SendEventsOffMakesTheBridgeDoNothing) {
    ratePopUpShownBefore();
    ASSERT_TRUE(bootToLevel(1, 2));
    EventsSender& bridge = sender();
    // The flag is changed while the component is disabled, so the enabling that follows already
    // runs with events off.
    bridge.setEnabled(false);
    bridge.sendEvents = false;
    bridge.setEnabled(true);
    runSeconds(36.0);
    // The boot happened with events still on and has left calls in the record, so counting starts
    // here.
    const size_t from = mark();
    nextLevel();
    runFrames(1);
    levelManager()->StartLevel();
    Player::Instance->Die();
    ASSERT_TRUE(shown("secondChanceUI"));
    ASSERT_TRUE(press("SecondChanceButton"));
    levelManager()->EndLevel(false, true, true);
    for (const char* call : {"trackLevelStarted", "trackLevelFailed", "showInterstitial", "showRewarded",
                             "showRatePopUp", "trackEvent"})
        EXPECT_EQ(calls(call, "", "", from), 0) << call;
}

// The player dies on level 2 while a bot is alive: the second chance is offered.
class SecondChanceForRewardedTest : public EventsSenderTest {
protected:
    void dieWithABotAlive() {
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        levelManager()->StartLevel();
        runFrames(1);
        // The offer depends on a living bot, so a match without one would make the tests built on
        // this helper fail for the wrong reason.
        ASSERT_FALSE(LevelGoal::links.aliveBots().empty());
        Player::Instance->Die();
        ASSERT_EQ(shownScreens(), Screens{"secondChanceUI"});
        // Kept because the tracked event must carry the name of the scene in which the worm died.
        scene = activeScene();
    }
    std::string scene;
};

TEST_F(SecondChanceForRewardedTest, WatchedAdvertisementResurrectsTheWorm) {
    dieWithABotAlive();
    const size_t from = mark();
    ASSERT_TRUE(press("SecondChanceButton"));
    EXPECT_EQ(calls("trackEvent", "name", "ad_rewarded_second_chance", from), 1);
    EXPECT_EQ(calls("trackEvent", "parameter", scene, from), 1);
    EXPECT_EQ(placementCalls("showRewarded", "ad_rewarded_second_chance", from), 1);
    EXPECT_EQ(shownScreens(), Screens{"inGameUI"});
    // Runs past the full length of the bar, because a countdown left running after the
    // resurrection would end the level in this time.
    runSeconds(CanvasController::Instance->fillDuration + 1.0);
    EXPECT_EQ(stage(), eLevelStage::game) << "the bar's end does nothing once the screen has gone";
    EXPECT_FALSE(Player::Instance->IsDead());
    EXPECT_FALSE(Player::Instance->resurrectionInvis);
}

TEST_F(SecondChanceForRewardedTest, ClosedAdvertisementEndsTheLevelThroughTheRealDeath) {
    dieWithABotAlive();
    sdk().setRewardWatched(false);
    ASSERT_TRUE(press("SecondChanceButton"));
    EXPECT_EQ(stage(), eLevelStage::levelEnd);
    runSeconds(1.6);
    EXPECT_EQ(shownScreens(), Screens{"loseScreenUI"});
    // The bar's whole time passes once more after the lose screen has appeared. A countdown still
    // alive would fail the level again and raise the count below to two.
    runSeconds(CanvasController::Instance->fillDuration);
    EXPECT_EQ(calls("trackLevelFailed"), 1);
}

TEST_F(SecondChanceForRewardedTest, NoAdvertisementLeavesTheCountdownRunning) {
    dieWithABotAlive();
    // The advertisement disappears after the offer is already on screen. The press itself still
    // succeeds, but it neither shows nor tracks anything and does not stop the bar.
    sdk().setRewardedAvailable(false);
    const size_t from = mark();
    ASSERT_TRUE(press("SecondChanceButton"));
    EXPECT_EQ(calls("showRewarded", "", "", from), 0);
    EXPECT_EQ(calls("trackEvent", "", "", from), 0);
    EXPECT_TRUE(shown("secondChanceUI"));
    runSeconds(CanvasController::Instance->fillDuration + 0.1);
    EXPECT_EQ(shownScreens(), Screens{"loseScreenUI"});
}

TEST_F(EventsSenderTest, SkinAdvertisementsAskForAvailabilityOnlyOnTheWinScreen) {
    ASSERT_TRUE(bootToLevel(1, 2));
    sdk().setRewardedAvailable(false);
    std::vector<bool> results;
    // The handler writes into the local vector by reference. The checks right after each request
    // rely on the result arriving before the request returns.
    const auto handler = [&](bool unlocked) { results.push_back(unlocked); };
    sender().UnlockSkinForRewardedFromWinScreen("cat", handler);
    EXPECT_EQ(calls("showRewarded"), 0);
    EXPECT_TRUE(results.empty());
    sender().UnlockSkinForRewardedFromShop("rabbit", handler);
    EXPECT_EQ(calls("trackItem", "name", "rabbit"), 1);
    // The show call is recorded although no advertisement is available, so this count stands for
    // attempts and not for advertisements watched.
    EXPECT_EQ(placementCalls("showRewarded", "ad_rewarded_skin_shop"), 1);
    EXPECT_EQ(results, std::vector<bool>{false}) << "shown without asking; nothing to show gives false";

    sdk().setRewardedAvailable(true);
    sender().UnlockSkinForRewardedFromWinScreen("cat", handler);
    EXPECT_EQ(placementCalls("showRewarded", "ad_rewarded_skin_win"), 1);
    // The refused win-screen request has added no entry: false comes from the shop and true from
    // the second win-screen request.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(EventsSenderTest, EveryCallOfTheseFlowsReachesTheAnalyticsFile) {
    ratePopUpShownBefore();
    ASSERT_TRUE(bootToLevel(2, 3));
    runSeconds(36.0);
    nextLevel();
    runFrames(1);
    ASSERT_TRUE(press("StartGameButton"));
    ASSERT_TRUE(press("BoosterButton:magnet"));
    levelManager()->EndLevel(true, false, true);

    // The file is read while the game is still running, so the calls must have been written out by
    // now and not first at shutdown.
    std::ifstream file(dataDir() / engine::SdkStandIn::kAnalyticsFileName);
    std::stringstream text;
    text << file.rdbuf();
    // Each text is searched for on its own, so the order of the calls is not checked, but key
    // order and spacing within an entry are. The run starts on level 3 and moves on once, hence 3
    // in the start and 4 in the completion.
    for (const char* expected : {R"("call":"trackLevelStarted","args":{"level":3})",
                                 R"("call":"showInterstitial","args":{"placement":"ad_interstitial_win"})",
                                 R"("call":"rewardedOfferShown","args":{"placement":"ad_rewarded_booster"})",
                                 R"("call":"trackItem","args":{"name":"magnet"})",
                                 R"("call":"showRewarded","args":{"placement":"ad_rewarded_booster"})",
                                 R"("call":"trackLevelCompleted","args":{"level":4,"score":0})"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
}

} // namespace
} // namespace orbit_test
