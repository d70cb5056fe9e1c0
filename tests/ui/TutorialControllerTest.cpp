// The first level's tutorial in the real level-1 scene: the two windows, the
// frozen worm, the hidden leaderboard rows and the real match afterwards.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "actors/Player.h"
#include "platform/core/GameObject.h"
#include "ui/Leaderboard.h"
#include "ui/ScreensFixture.h"
#include "ui/TutorialController.h"

namespace orbit_test {
namespace {

// The tests swap level manager links for counters, so the start of the real match shows as a
// number instead of through bots in the scene.
class TutorialControllerTest : public ScreensFixture {
protected:
    // Level number 1; the bots controller's spawn and the statistics reset are counted.
    void bootToFirstLevel() {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(bootToLevel(0, 1));
        runFrames(1);
        // Set after the boot and its first frame, so that start-up code filling the links cannot
        // replace the counters.
        LevelManager::links.spawnBots = [this] { ++spawns; };
        LevelManager::links.resetLevelStats = [this] { ++statsResets; };
    }
    TutorialController& tutorial() { return *TutorialController::Instance.get(); }
    bool firstShown() { return tutorial().firstTutorial->activeInHierarchy(); }
    bool secondShown() { return tutorial().secondTutorial->activeInHierarchy(); }
    // The first in-game field stands for the leaderboard rows.
    bool rowsShown() { return Leaderboard::Instance->inGameFields[0]->activeInHierarchy(); }
    // How far the worm crawls in that time.
    float crawled(double seconds) {
        // Measures the straight line between the two positions, not the path. It also advances the
        // game by the given seconds, and that time counts towards the tutorial's own waits.
        const glm::vec3 from = Player::Instance->transform().position();
        runSeconds(seconds);
        return glm::length(Player::Instance->transform().position() - from);
    }
    int spawns = 0;
    int statsResets = 0;
};

TEST_F(TutorialControllerTest, FreshInstallTeachesWithTwoWindowsThenStartsTheRealMatch) {
    bootToFirstLevel();
    ASSERT_TRUE(press("StartGameButton"));
    EXPECT_EQ(stage(), eLevelStage::game);
    EXPECT_TRUE(shown("inGameUI"));
    EXPECT_EQ(spawns, 0) << "the player crawls alone";
    EXPECT_EQ(statsResets, 0);
    EXPECT_FALSE(rowsShown());

    // The first window is due at 2 s: 1.9 s is just short of it, and the 0.2 s spent inside
    // crawled() carries the clock to 2.1 s.
    runSeconds(1.9);
    EXPECT_FALSE(firstShown());
    EXPECT_GT(crawled(0.2), 0.05f) << "the worm crawls before the first window";
    EXPECT_TRUE(firstShown()) << "2 s after the start";
    runSeconds(0.5); // the speed change is a short tween
    EXPECT_LT(crawled(1.0), 0.01f) << "frozen while the window is open";

    ASSERT_TRUE(press("CloseFirstTutorialButton"));
    EXPECT_FALSE(firstShown());
    // The waits after closing add up to 0.5 + 1.0 + 3.3 = 4.8 s, just under the 5 s of the second
    // window; the next 0.3 s makes 5.1 s.
    runSeconds(0.5);
    EXPECT_GT(crawled(1.0), 0.5f) << "free again";
    runSeconds(3.3);
    EXPECT_FALSE(secondShown());
    runSeconds(0.3);
    EXPECT_TRUE(secondShown()) << "5 s after the first window closed";
    // The key must still be absent while the second window is open, because only closing that
    // window finishes the tutorial.
    EXPECT_FALSE(engine::Store::shared().hasKey(TutorialController::kTutorialBeatenKey))
        << "a run killed now plays the tutorial again";
    runSeconds(0.5);
    EXPECT_LT(crawled(1.0), 0.01f);

    ASSERT_TRUE(press("CloseSecondTutorialButton"));
    runFrames(1);
    EXPECT_EQ(engine::Store::shared().getInt(TutorialController::kTutorialBeatenKey), 1);
    EXPECT_TRUE(tutorial().tutorialCompleted);
    // Both counters were 0 after the start button, so this one call each comes from the end of the
    // tutorial.
    EXPECT_EQ(spawns, 1) << "the real match";
    EXPECT_EQ(statsResets, 1);
    EXPECT_TRUE(rowsShown());
    EXPECT_EQ(stage(), eLevelStage::game);
    runSeconds(0.5);
    EXPECT_GT(crawled(1.0), 0.5f);
}

TEST_F(TutorialControllerTest, WindowTimesComeFromTheGeneralSettings) {
    // Written before the boot. The waits below pass each time by 0.1 s: 0.6 against 0.5, then 1.1
    // against 1.0.
    setGeneralSettings({{"tutorialTimeOne", 0.5}, {"tutorialTimeTwo", 1.0}});
    bootToFirstLevel();
    ASSERT_TRUE(press("StartGameButton"));
    runSeconds(0.6);
    ASSERT_TRUE(firstShown());
    ASSERT_TRUE(press("CloseFirstTutorialButton"));
    runSeconds(1.1);
    EXPECT_TRUE(secondShown());
}

TEST_F(TutorialControllerTest, BeatenTutorialStartsTheMatchAtOnce) {
    // Stored before the boot, so the level comes up with the tutorial already beaten.
    engine::Store::shared().setInt(TutorialController::kTutorialBeatenKey, 1);
    bootToFirstLevel();
    EXPECT_TRUE(shown("tutorialUI")) << "the panel still comes with the menu";
    ASSERT_TRUE(press("StartGameButton"));
    EXPECT_EQ(spawns, 1);
    // Longer than the 2 s after which the first window would open, so its absence means that no
    // tutorial is running.
    runSeconds(3.0);
    EXPECT_FALSE(firstShown());
    EXPECT_TRUE(rowsShown());
}

TEST_F(TutorialControllerTest, OnlyTheValueOneCountsAsBeaten) {
    // A stored key is not enough: with 2 the start button still leads into the tutorial, and no
    // bots are spawned.
    engine::Store::shared().setInt(TutorialController::kTutorialBeatenKey, 2);
    bootToFirstLevel();
    EXPECT_FALSE(tutorial().tutorialCompleted);
    ASSERT_TRUE(press("StartGameButton"));
    EXPECT_EQ(spawns, 0);
}

TEST_F(TutorialControllerTest, LaterLevelsHaveNoTutorial) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    // This test loads level number 2 and so cannot use bootToFirstLevel; it sets the one counter
    // it needs itself.
    LevelManager::links.spawnBots = [this] { ++spawns; };
    ASSERT_TRUE(press("StartGameButton"));
    EXPECT_EQ(spawns, 1);
    EXPECT_FALSE(shown("tutorialUI"));
}

} // namespace
} // namespace orbit_test
