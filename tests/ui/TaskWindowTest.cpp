// The menu's goal window: which window shows, its sentence, and the icon it
// gives the leaderboard.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/Leaderboard.h"
#include "ui/ScreensFixture.h"
#include "ui/TaskWindow.h"
#include "ui/TaskWindowController.h"

namespace orbit_test {
namespace {

// Each test boots a level, runs one frame and then reads the window components and the leaderboard
// icon directly.
class TaskWindowTest : public ScreensFixture {
protected:
    // The windows shown now: (type, text).
    std::vector<std::pair<eTaskType, std::string>> shownWindows() {
        // Collects every window that is active in the scene, not just the first, so comparing the
        // whole list also fails when a second window stays open.
        std::vector<std::pair<eTaskType, std::string>> out;
        for (TaskWindow* w : TaskWindowController::Instance->taskWindows)
            if (w->gameObject().activeInHierarchy())
                out.emplace_back(w->windowTaskType, w->doTaskText->text);
        return out;
    }
};

TEST_F(TaskWindowTest, LevelGoalPicksTheWindowAndTheSentence) {
    struct Case {
        const char* food;
        eLevelGoal goal;
        int amount;
        eTaskType window;
        const char* text;
        const char* icon; // the leaderboard's row icon; empty: hidden
    };
    // The food name decides the window only for collectPoints: the last four rows keep
    // "spherePoint" and still expect the window of their own goal. The amount goes into the
    // sentence, so 20 gives "Collect 20 of this", while killAll has a fixed text without a number.
    const Case cases[] = {
        {"spherePoint", eLevelGoal::collectPoints, 20, eTaskType::sphere, "Collect 20 of this",
         "icon_sphere"},
        {"berry", eLevelGoal::collectPoints, 30, eTaskType::berry, "Collect 30 of this", "icon_berry"},
        {"watermelon", eLevelGoal::collectPoints, 5, eTaskType::watermellon, "Collect 5 of this",
         "icon_watermelon"},
        {"pumpkin", eLevelGoal::collectPoints, 8, eTaskType::pumpkin, "Collect 8 of this", "icon_pumpkin"},
        {"spherePoint", eLevelGoal::collectShrooms, 3, eTaskType::shroom, "Grow UP 3 times", "icon_shroom"},
        {"spherePoint", eLevelGoal::collectDigs, 2, eTaskType::dig, "Dig in 2 times", "icon_dig"},
        {"spherePoint", eLevelGoal::collectSwords, 4, eTaskType::sword, "Arm yourself 4 times",
         "icon_pepper"},
        {"spherePoint", eLevelGoal::killAll, 0, eTaskType::killAll, "Stay Alive!", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.food << " " << toString(c.goal));
        // Each row starts from a restarted session, and its settings and goal are written before
        // the boot so that the level comes up with them.
        restartSession();
        setGeneralSettings({{"pointsPrefabName", c.food}});
        setLevelGoal(2, c.goal, c.amount);
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        EXPECT_EQ(shownWindows(), (std::vector<std::pair<eTaskType, std::string>>{{c.window, c.text}}));
        engine::Image* icon = Leaderboard::Instance->icon1;
        // Only the killAll row has an empty icon name; its icon must be disabled, and the sprite
        // is then not compared.
        EXPECT_EQ(icon->enabled(), std::string(c.icon) != "");
        if (icon->enabled()) {
            EXPECT_EQ(icon->sprite, c.icon);
        }
        // An unknown food name also ends in the sphere window, so without this check the
        // "spherePoint" rows could pass through the fallback.
        EXPECT_FALSE(log().contains(engine::LogLevel::Error, TaskWindowController::kPointTypeError));
    }
}

TEST_F(TaskWindowTest, UnknownFoodNameFallsBackToTheSphereWithAnError) {
    // The double l matches the enum value's spelling, not the setting's, which is "watermelon";
    // that makes it an unknown name here.
    setGeneralSettings({{"pointsPrefabName", "watermellon"}});
    setLevelGoal(2, eLevelGoal::collectPoints, 12);
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    // The fallback replaces only the food: the amount of 12 still reaches the sentence.
    EXPECT_EQ(shownWindows(),
              (std::vector<std::pair<eTaskType, std::string>>{{eTaskType::sphere, "Collect 12 of this"}}));
    EXPECT_TRUE(logged(engine::LogLevel::Error, "Point type is incorrect"));
}

TEST_F(TaskWindowTest, NoWindowAndNoIconWhenTheSettingsTurnTheWindowOff) {
    setGeneralSettings({{"showTaskWindow", false}});
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    EXPECT_TRUE(shownWindows().empty());
    // Unlike the killAll goal, which disables the icon, this case leaves it enabled with an empty
    // sprite.
    EXPECT_TRUE(Leaderboard::Instance->icon1->enabled());
    EXPECT_EQ(Leaderboard::Instance->icon1->sprite, "") << "no icon type was given";
}

TEST_F(TaskWindowTest, KillAllWindowIgnoresWhatItIsGiven) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    for (TaskWindow* w : TaskWindowController::Instance->taskWindows)
        if (w->windowTaskType == eTaskType::killAll) {
            // Called directly with the parts of a collecting sentence, to show that this window
            // keeps its own text.
            w->FillWindow("Collect", "9", "of this");
            EXPECT_EQ(w->doTaskText->text, "Stay Alive!");
        }
}

} // namespace
} // namespace orbit_test
