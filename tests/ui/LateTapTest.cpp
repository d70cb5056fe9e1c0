// A tap a moment late: when the second-chance bar runs out the lose screen
// replaces the second-chance screen under the player's finger. No button of
// the lose screen lies under one of the second-chance screen, a newly shown
// screen ignores presses for its first 0.3 s of real time, and a watched
// level skip is not followed by an interstitial.
#include <gtest/gtest.h>

#include "actors/Player.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/ScreensFixture.h"

namespace orbit_test {
namespace {

class LateTapTest : public ScreensFixture {
protected:
    void TearDown() override {
        engine::Camera::setScreenSize(1080, 1920);
        ScreensFixture::TearDown();
    }
    // The worm dies with a second chance on offer, after that long in the menu.
    void dieWithAnOffer(double inMenu = 0.5) {
        ASSERT_TRUE(bootToLevel(1, 2));
        sdk().setRewardedAvailable(true);
        runSeconds(inMenu);
        ASSERT_TRUE(press("StartGameButton"));
        runSeconds(1.0);
        Player::Instance.get()->Die();
        ASSERT_TRUE(shown("secondChanceUI"));
    }
};

void buttonsUnder(const engine::GameObject& object,
                  std::vector<std::pair<std::string, engine::UiRect>>& out) {
    if (object.getComponent<engine::Button>())
        out.emplace_back(object.name(), object.getComponent<engine::RectTransform>()->canvasRect());
    for (const engine::GameObject* child : object.children())
        buttonsUnder(*child, out);
}

TEST_F(LateTapTest, NoLoseScreenButtonLiesUnderASecondChanceButton) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1080, 1920}, {1280, 720}, {1080, 2400}, {720, 1280}}) {
        engine::Camera::setScreenSize(w, h);
        std::vector<std::pair<std::string, engine::UiRect>> lose, chance;
        buttonsUnder(*screens().loseScreenUI, lose);
        buttonsUnder(*screens().secondChanceUI, chance);
        ASSERT_EQ(lose.size(), 3u) << "RETRY, SKIP LEVEL and WATCH REPLAY";
        ASSERT_EQ(chance.size(), 2u);
        for (const auto& [loseName, a] : lose)
            for (const auto& [chanceName, b] : chance)
                EXPECT_FALSE(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
                    << w << "x" << h << ": " << loseName << " lies under " << chanceName;
    }
}

TEST_F(LateTapTest, TheLoseScreenIgnoresPressesForItsFirstMoments) {
    dieWithAnOffer();
    // The bar runs out.
    ASSERT_TRUE(runUntil([&] { return shown("loseScreenUI"); }, 10.0));
    const double shownAt = world().time().realtimeSinceStartup();
    EXPECT_FALSE(engine::pressButton("RetryButton")) << "a tap a moment late";
    EXPECT_FALSE(engine::pressButton("SkipLevelForRewardedButton"));
    runFrames(1);
    EXPECT_FALSE(engine::pressButton("RetryButton"));
    ASSERT_TRUE(runUntil([&] { return engine::findShownButton("RetryButton") != nullptr; }, 1.0));
    EXPECT_NEAR(world().time().realtimeSinceStartup() - shownAt, 0.3, 1.5 * kFrame);
    EXPECT_TRUE(engine::pressButton("RetryButton"));
}

TEST_F(LateTapTest, AWatchedLevelSkipIsNotFollowedByAnInterstitial) {
    ratePopUpShownBefore();
    sdk().setInterstitialAvailable(true);
    // Long enough after the start that the level-start spacing allows one.
    dieWithAnOffer(40.0);
    ASSERT_TRUE(press("NoThanksSecondChanceButton"));
    sdk().setRewardWatched(true);
    const size_t before = mark();
    ASSERT_TRUE(press("SkipLevelForRewardedButton"));
    finishFrame();
    ASSERT_EQ(activeScene(), "Cola_abstract");
    EXPECT_EQ(placementCalls("showRewarded", "ad_rewarded_level_skip", before), 1);
    EXPECT_EQ(calls("showInterstitial", "", "", before), 0) << "an interstitial right after the skip";
}

} // namespace
} // namespace orbit_test
