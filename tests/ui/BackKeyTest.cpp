// Esc (the back key) on a real level's screens: it closes the dialog on top
// — the skin offer window, the settings, the skins shop, the pause screen —
// pauses a running match when no dialog is open, and leaves the plain menu
// and the end screens as they are.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "ui/BackKey.h"
#include "ui/PauseMenu.h"
#include "ui/ScreensFixture.h"
#include "ui/SettingsWindow.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinOpening.h"
#include "ui/UISkinsShop.h"

using namespace orbit_test;

namespace {

class BackKeyTest : public ScreensFixture {
protected:
    void bootAtNumber(int number) {
        engine::Store::shared().setInt("TUTORIAL_BEATEN", 1);
        engine::Store::shared().flush();
        ASSERT_TRUE(bootToLevel(0, number)) << logText();
        runFrames(2);
        ASSERT_TRUE(shown("menuUI"));
    }
    // Waits out the press guard of a screen that has just come up.
    // Frames, not game seconds: the pause screen stops game time.
    void settle() { runFrames(static_cast<int>((PressGuard::kGuardSeconds + 0.2) / kFrame)); }
    bool settingsOpen() { return SettingsWindow::Instance && SettingsWindow::Instance->IsOpen(); }
    bool pauseShown() { return PauseMenu::Instance && PauseMenu::Instance->Shown(); }
    UISkinOpenWindow& offer() { return *world().findObjectOfType<UISkinOpenWindow>(true); }
};

} // namespace

TEST_F(BackKeyTest, OnThePlainMenuNothingHappens) {
    bootAtNumber(2);
    settle();
    const std::vector<std::string> before = shownScreens();
    EXPECT_FALSE(BackKey::DialogOpen());
    EXPECT_FALSE(BackKey::Press());
    runFrames(2);
    EXPECT_EQ(shownScreens(), before);
    EXPECT_EQ(stage(), eLevelStage::menu);
    EXPECT_FALSE(pauseShown());
}

TEST_F(BackKeyTest, TheShopAndTheSettingsOpenedFromTheMenuCloseBackToIt) {
    bootAtNumber(2);
    // Each dialog as the player opens it, then the key.
    const struct {
        const char* openButton;
        const char* dialog;
    } cases[] = {{"ShopButton", "shop"}, {"MenuSettingsButton", "settings"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        settle();
        ASSERT_TRUE(press(c.openButton));
        runFrames(1);
        settle();
        const bool isShop = std::string(c.dialog) == "shop";
        ASSERT_TRUE(isShop ? shown("shopUI") : settingsOpen());
        EXPECT_FALSE(shown("menuUI"));
        EXPECT_TRUE(BackKey::DialogOpen());

        EXPECT_TRUE(BackKey::Press());
        runFrames(2);
        EXPECT_FALSE(shown("shopUI"));
        EXPECT_FALSE(settingsOpen());
        EXPECT_TRUE(shown("menuUI"));
        EXPECT_EQ(stage(), eLevelStage::menu);
        // Back on the plain menu the key does nothing more.
        EXPECT_FALSE(BackKey::Press());
    }
}

TEST_F(BackKeyTest, InAMatchTheKeyPausesClosesTheSettingsThenThePauseScreen) {
    bootAtNumber(2);
    levelManager()->StartLevel();
    runSeconds(1.0);
    ASSERT_EQ(stage(), eLevelStage::game);
    EXPECT_FALSE(BackKey::DialogOpen());

    EXPECT_TRUE(BackKey::Press());
    runFrames(1);
    ASSERT_TRUE(pauseShown()) << "no dialog open: a running match pauses";
    settle();
    ASSERT_TRUE(press("PauseSettingsButton"));
    runFrames(1);
    ASSERT_TRUE(settingsOpen());

    EXPECT_TRUE(BackKey::Press());
    runFrames(1);
    EXPECT_FALSE(settingsOpen());
    EXPECT_TRUE(pauseShown()) << "the settings go back to the pause screen";

    EXPECT_TRUE(BackKey::Press());
    runFrames(1);
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_TRUE(shown("inGameUI"));
}

TEST_F(BackKeyTest, TheSkinOfferOnTheWinScreenClosesAsNoThanksAndTheWinScreenStays) {
    // Level number 5 ends a block of five: the win screen offers the cat skin.
    bootAtNumber(5);
    levelManager()->StartLevel();
    runFrames(5);
    levelManager()->EndLevel(true, false, true);
    runFrames(1);
    ASSERT_TRUE(shown("winScreenUI"));
    UISkinOpening& progress = *world().findObjectOfType<UISkinOpening>(true);
    runSeconds(progress.delay + progress.duration + 0.5);
    ASSERT_TRUE(offer().IsShown());
    settle();
    const size_t since = mark();
    const std::string ownership = engine::Store::shared().getString(UISkinsShop::kDataKey, "");

    EXPECT_TRUE(BackKey::DialogOpen());
    EXPECT_TRUE(BackKey::Press());
    runFrames(1);
    EXPECT_FALSE(offer().IsShown());
    EXPECT_EQ(placementCalls("showRewarded", UISkinOpenWindow::kRewardedPlacement, since), 0)
        << "closing the offer asks for no advertisement";
    EXPECT_EQ(engine::Store::shared().getString(UISkinsShop::kDataKey, ""), ownership)
        << "the skin stays locked";
    EXPECT_TRUE(shown("winScreenUI"));

    // The win screen is no dialog: the key leaves it up.
    EXPECT_FALSE(BackKey::Press());
    runFrames(1);
    EXPECT_TRUE(shown("winScreenUI"));
}
