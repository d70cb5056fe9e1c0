// The leader's crown on the player's worm: hidden while the worm is dead or
// waits invisibly for its second chance, back when it returns as the leader.
#include <gtest/gtest.h>

#include "actors/Player.h"
#include "bots/BotsDebug.h"
#include "platform/core/GameObject.h"
#include "ui/ScreensFixture.h"

namespace {

class PlayerCrownTest : public orbit_test::ScreensFixture {
protected:
    Player& player() { return *Player::Instance.get(); }
    bool crownShown() { return player()._crown && player()._crown->activeInHierarchy(); }
    // Level 2 under way with the player leading.
    void leadTheMatch() {
        ASSERT_TRUE(bootToLevel(1, 2));
        sdk().setRewardedAvailable(true);
        sdk().setRewardWatched(true);
        runSeconds(0.5);
        ASSERT_TRUE(press("StartGameButton"));
        runSeconds(0.5);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(BotsDebug::GiveItem(player(), "food3"));
        runSeconds(0.5);
        ASSERT_EQ(levelManager()->LevelGoal->leader.get(), &player());
        ASSERT_TRUE(crownShown());
    }
};

TEST_F(PlayerCrownTest, TheCrownGoesWithTheWormAndComesBackWithIt) {
    leadTheMatch();
    player().Die();
    ASSERT_TRUE(shown("secondChanceUI"));
    EXPECT_FALSE(crownShown()) << "over the place of a worm waiting for its second chance";
    ASSERT_TRUE(press("SecondChanceButton"));
    runSeconds(0.5);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(BotsDebug::GiveItem(player(), "food3"));
    runSeconds(0.5);
    ASSERT_EQ(levelManager()->LevelGoal->leader.get(), &player());
    EXPECT_TRUE(crownShown()) << "back with the worm that leads";
}

TEST_F(PlayerCrownTest, TheLoseScreenShowsNoCrownOfTheDeadLeader) {
    leadTheMatch();
    player().Die();
    ASSERT_TRUE(press("NoThanksSecondChanceButton"));
    ASSERT_TRUE(shown("loseScreenUI"));
    runSeconds(1.0);
    EXPECT_FALSE(crownShown());
}

} // namespace
