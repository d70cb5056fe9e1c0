// The in-match display widgets in real level scenes: the praise text on the
// player's per-match statistics, the recording switch with its tags and the
// held-back end screen, the device clock with a fake clock, the finish
// effects, and the small scale, spin, facing and real-time helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <map>

#include "actors/Player.h"
#include "bots/BotsDebug.h"
#include "content/scenes/Scenes.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/FakeDeviceClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "stats/PlayerTracker.h"
#include "ui/ClockTime.h"
#include "ui/DisableUIButton.h"
#include "ui/Rotator.h"
#include "ui/ScreensFixture.h"
#include "ui/UIDisablerForCreatives.h"
#include "ui/UIWowText.h"
#include "ui/WorldSpaceCanvasRot.h"
#include "ui/YoyoScaler.h"

namespace orbit_test {
namespace {

using Screens = std::vector<std::string>;

// Starts a level 2 match, with or without the creatives panel, and gives the tests short ways to
// the praise widget and the player's statistics. The start helpers use ASSERT, so a test does not
// go on with a match that failed to start.
class DisplayWidgetsTest : public ScreensFixture {
protected:
    // Level number 2 (no booster offer before the match), in play.
    void startMatch() {
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        levelManager()->StartLevel();
        runFrames(2);
    }
    // The same level with the creatives panel (the recording switch's button).
    void startMatchWithCreativesPanel() {
        ASSERT_TRUE(bootToLevel(1, 2));
        // The flag is set before the level is set again, so the panel is looked for in a level
        // entered with the flag on.
        gameManager()->useUIDisabler = true;
        gameManager()->SetLevel(2);
        finishFrame();
        runFrames(1);
        ASSERT_TRUE(shown("creativesUI"));
        levelManager()->StartLevel();
        runFrames(2);
    }
    UIWowText& praise() { return *world().findObjectOfType<UIWowText>(true); }
    // Counts how often the praise animation was triggered since the widget's scene came up. The
    // number only grows, so tests compare it with a running total or with a value read before the
    // step.
    int plays() { return praise().animator->triggerCount(UIWowText::kPlayTrigger); }
    static PlayerTracker& tracker() { return PlayerTracker::GetTracker("PLAYER"); }
    // Hands the item to the player, then plays one second so that it can be collected, counted and
    // praised before the caller looks.
    void give(const std::string& item) {
        ASSERT_TRUE(BotsDebug::GiveItem(*Player::Instance, item));
        runSeconds(1.0);
    }
};

// ---------------------------------------------------------------- praise

TEST_F(DisplayWidgetsTest, PraiseFollowsTheKindsOfOneMatchAndFoodAloneShowsNothing) {
    // Plays one match through the steps below and keeps a running total. The two foods leave it at
    // 0, the sword makes it 1, food keeps it at 1, then mushroom, dig, kill and the second sword
    // bring it to 5. The second sword shows that a kind can be praised again in the same match.
    startMatch();
    ASSERT_TRUE(praise().isActiveAndEnabled());
    EXPECT_TRUE(praise().animator->gameObject().getComponent<engine::Animator>()->updateUnscaled)
        << "the pop-up plays in real time (AnimatorUnscaledTime)";

    struct Step {
        const char* action;
        std::string shown; // "" : nothing new
    };
    const Step steps[] = {
        {"food1", ""},
        {"food3", ""},
        {"sword", praise().swordCollectText},
        {"food2", ""},
        {"shroom", praise().mushroomsCollectText},
        {"dig", praise().digCollectText},
        {"kill", praise().killText},
        {"sword", praise().swordCollectText},
    };
    int expectedPlays = 0;
    // Empty until the first praise, which is what shownText() must return after the two opening
    // food steps.
    std::string last;
    for (const Step& s : steps) {
        if (std::string(s.action) == "kill") {
            // A kill is no item to give, so it goes straight to the tracker, and one frame is
            // enough for it to show.
            tracker().TrackAction(EActionType::WormKilled);
            runFrames(1);
        } else {
            give(s.action);
        }
        if (!s.shown.empty()) {
            ++expectedPlays;
            last = s.shown;
        }
        EXPECT_EQ(plays(), expectedPlays) << "after " << s.action;
        // After food the text must be the one from the praise before, since the widget does not
        // clear it.
        EXPECT_EQ(praise().shownText(), last) << "after " << s.action;
        for (engine::Text* label : praise().labels)
            EXPECT_EQ(label->text, last);
    }
    EXPECT_GE(tracker().LevelStats().CollectedFood(), 6) << "the food was counted, only not praised";
}

TEST_F(DisplayWidgetsTest, PraiseForChangesInOneUpdateTakesTheFirstKindInTheOrderKillMushroomSwordDig) {
    startMatch();
    UIWowText& wow = praise();
    struct Case {
        int kills, shrooms, swords, digs, food;
        std::string expected;
    };
    // The first four rows set neighbours in the order against each other: kill with mushroom,
    // mushroom with sword, sword with dig, dig with food. Together they prove the whole order. The
    // fifth row moves everything at once, and the last moves food alone, which must trigger
    // nothing.
    const Case cases[] = {
        {1, 1, 0, 0, 0, wow.killText},         {0, 1, 1, 0, 0, wow.mushroomsCollectText},
        {0, 0, 1, 1, 1, wow.swordCollectText}, {0, 0, 0, 1, 1, wow.digCollectText},
        {1, 1, 1, 1, 1, wow.killText},         {0, 0, 0, 0, 3, ""},
    };
    for (const Case& c : cases) {
        PlayerStats now;
        now.SetWormsKilled(c.kills);
        now.SetCollectedMushrooms(c.shrooms);
        now.SetCollectedSword(c.swords);
        now.SetCollectedDig(c.digs);
        now.SetCollectedFood(c.food);
        const int before = plays();
        const std::string shownBefore = wow.shownText();
        // The widget last saw all zeros; then every kind of the case moved at once.
        wow.setEnabled(false);
        // This refers to the tracker's live counts, not to a copy. They are zeroed, copied to
        // lastStats and then set to the case, so the one HandleStatsUpdate() call sees all the
        // differences together. The widget is switched off meanwhile, so that the test makes this
        // comparison by hand.
        auto& level = static_cast<PlayerStats&>(tracker().LevelStats());
        level.Clone(PlayerStats());
        wow.lastStats.Clone(level);
        level.Clone(now);
        wow.HandleStatsUpdate();
        EXPECT_EQ(plays() - before, c.expected.empty() ? 0 : 1);
        // The food-only row expects the text left by the row before it, the kill text.
        EXPECT_EQ(wow.shownText(), c.expected.empty() ? shownBefore : c.expected);
        EXPECT_EQ(wow.lastStats.WormsKilled(), c.kills) << "each later update compares with these counts";
        // The food count must be taken over even when nothing was praised, as in the last row,
        // where it becomes 3.
        EXPECT_EQ(wow.lastStats.CollectedFood(), c.food);
        wow.setEnabled(true);
    }
}

TEST_F(DisplayWidgetsTest, PerMatchResetWhileThePraiseIsShownPraisesNothing) {
    startMatch();
    give("sword");
    tracker().TrackAction(EActionType::WormKilled);
    const int before = plays();
    const std::string shownBefore = praise().shownText();
    // The sword count drops from 1 to 0 here and returns to 1 with the sword given below. If the
    // widget kept the old 1 to compare with, it would see 1 against 1 and stay silent, so it has
    // to follow counts downwards too, without praising.
    PlayerTracker::ResetAllLevelStats();
    EXPECT_EQ(plays(), before) << "counts going back to 0 are no feat";
    give("food1");
    EXPECT_EQ(plays(), before);
    give("sword");
    EXPECT_EQ(plays(), before + 1);
    EXPECT_EQ(praise().shownText(), praise().swordCollectText);
    // Makes sure a praise was up before the reset; otherwise the test would not cover its own
    // case.
    EXPECT_NE(shownBefore, "");
}

// ---------------------------------------------------------------- recording switch

TEST_F(DisplayWidgetsTest, RecordingSwitchHidesAndRestoresEveryTaggedObjectAndReleasesTheHeldWinScreen) {
    startMatchWithCreativesPanel();
    // Both lists are gathered while everything still shows and are kept, so the same objects are
    // checked after hiding and again after showing.
    const std::vector<engine::GameObject*> disabled =
        world().findGameObjectsWithTag(UIDisablerForCreatives::kDisableTag);
    const std::vector<engine::GameObject*> hidden =
        world().findGameObjectsWithTag(UIDisablerForCreatives::kHideTag);
    ASSERT_GE(disabled.size(), 5u) << "arrows, praise, leaderboard, the panel's other switches and the label";
    ASSERT_EQ(hidden.size(), 1u) << "the HIDE UI button";
    // An image that was partly transparent gets exactly that alpha back.
    hidden[0]->getComponent<engine::Image>()->color.a = 0.6f;

    // One button does both: this press hides the interface and the next one shows it again.
    ASSERT_TRUE(press("DisableUIButton"));
    EXPECT_FALSE(UIDisablerForCreatives::UIVisible);
    for (engine::GameObject* g : disabled)
        EXPECT_FALSE(g->activeSelf()) << g->name();
    // Objects with the hide tag stay active and only lose their alpha. Were the button deactivated
    // like the others, nobody could press it to bring the interface back.
    EXPECT_EQ(hidden[0]->getComponent<engine::Image>()->color.a, 0.f);
    EXPECT_TRUE(engine::findShownButton("DisableUIButton")) << "still pressable, to come back";
    EXPECT_FALSE(engine::findShownButton("DisableTrailButton"));

    // The match is won while the interface is hidden, so both the win screen and the finish
    // effects have to stay away.
    levelManager()->EndLevel(true, false, true);
    runFrames(2);
    EXPECT_EQ(shownScreens(), Screens{"creativesUI"}) << "the win screen is held back";
    for (engine::GameObject* fx : levelManager()->finishFX)
        EXPECT_FALSE(fx->activeSelf()) << "no confetti while recording";

    ASSERT_TRUE(press("DisableUIButton"));
    EXPECT_TRUE(UIDisablerForCreatives::UIVisible);
    for (engine::GameObject* g : disabled)
        EXPECT_TRUE(g->activeSelf()) << g->name();
    EXPECT_FLOAT_EQ(hidden[0]->getComponent<engine::Image>()->color.a, 0.6f);
    // The win screen appears on this press without another EndLevel() call, so the switch itself
    // has to activate the screen that was held back.
    EXPECT_EQ(shownScreens(), (Screens{"winScreenUI", "creativesUI"})) << "released at levelEnd";
}

TEST_F(DisplayWidgetsTest, SecondHideWhileHiddenKeepsTheFirstListsSoShowingRestoresEverything) {
    startMatchWithCreativesPanel();
    auto* disabler = world().findObjectOfType<UIDisablerForCreatives>();
    ASSERT_NE(disabler, nullptr);
    const auto disabled = world().findGameObjectsWithTag(UIDisablerForCreatives::kDisableTag);
    engine::Image* hideButton =
        world().findGameObjectsWithTag(UIDisablerForCreatives::kHideTag).at(0)->getComponent<engine::Image>();
    const float alpha = hideButton->color.a;
    disabler->EnableUI(false);
    // By now the tagged objects are inactive and the image's alpha is 0. If this call stored the
    // state anew, that 0 would replace the real alpha and the image would stay invisible after
    // EnableUI(true).
    disabler->EnableUI(false);
    // Still as many entries as there were tagged objects before the first call: none lost, none
    // added twice.
    EXPECT_EQ(disabler->toDisable.size(), disabled.size());
    disabler->EnableUI(true);
    for (engine::GameObject* g : disabled)
        EXPECT_TRUE(g->activeSelf()) << g->name();
    EXPECT_EQ(hideButton->color.a, alpha);
}

TEST_F(DisplayWidgetsTest, MenuHeldBackInTheNextLevelShowsWhenTheInterfaceComesBack) {
    startMatchWithCreativesPanel();
    ASSERT_TRUE(press("DisableUIButton"));
    // The recording continues into the next level: its menu is held back.
    gameManager()->SetLevel(1);
    finishFrame();
    runFrames(2);
    // UIVisible is static, so it stays false across the change of level, while the new scene
    // brings a switch with its own state. That switch hides on its first press, although the
    // interface is hidden already, and shows on its second, hence the two presses below.
    ASSERT_FALSE(UIDisablerForCreatives::UIVisible);
    EXPECT_EQ(shownScreens(), Screens{"creativesUI"});
    ASSERT_TRUE(press("DisableUIButton")); // this scene's switch starts with "hide"
    ASSERT_TRUE(press("DisableUIButton"));
    EXPECT_TRUE(UIDisablerForCreatives::UIVisible);
    EXPECT_EQ(shownScreens(), (Screens{"menuUI", "creativesUI"})) << "the player can go on";
}

// ---------------------------------------------------------------- finish effects

TEST_F(DisplayWidgetsTest, EveryLevelSceneHasAFinishEffectThatPlaysAtAWinOnly) {
    // Goes through every level scene twice, once won and once lost, always as level number 2. A
    // scene added to levelSceneNames() is covered without a change here and must have at least one
    // finish effect.
    for (size_t i = 0; i < levelSceneNames().size(); ++i) {
        for (bool win : {true, false}) {
            restartSession();
            ASSERT_TRUE(bootToLevel(static_cast<int>(i), 2)) << levelSceneNames()[i];
            runFrames(1);
            ASSERT_FALSE(levelManager()->finishFX.empty()) << levelSceneNames()[i];
            std::vector<engine::GameObject*> fxs;
            for (const auto& fx : levelManager()->finishFX)
                fxs.push_back(fx.get());
            for (engine::GameObject* fx : fxs) {
                EXPECT_FALSE(fx->activeSelf()) << "hidden from the first frame on";
                EXPECT_EQ(fx->tag(), "FinishFX");
            }
            levelManager()->StartLevel();
            // With false as the last argument the end screen comes after a wait of 1.5 s. The
            // checks stand on both sides of it: at 1.4 s the effects are still hidden, at 1.7 s
            // they are active if the match was won.
            levelManager()->EndLevel(win, !win, false);
            runSeconds(1.4);
            for (engine::GameObject* fx : fxs)
                EXPECT_FALSE(fx->activeSelf()) << "not before the end screen";
            runSeconds(0.3);
            for (engine::GameObject* fx : fxs)
                EXPECT_EQ(fx->activeSelf(), win) << levelSceneNames()[i] << (win ? " win" : " loss");
            if (win) {
                runFrames(1);
                const engine::Transform& cam = engine::Camera::main()->transform();
                for (engine::GameObject* fx : fxs) {
                    // For unit vectors the dot product is the cosine of the angle between them, so
                    // above 0.999 means less than about 2.6 degrees apart. Up and forward together
                    // fix the whole orientation to that of the camera.
                    EXPECT_GT(glm::dot(fx->transform().up(), cam.up()), 0.999f) << "rises up the screen";
                    EXPECT_GT(glm::dot(fx->transform().forward(), cam.forward()), 0.999f);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- clock

TEST_F(DisplayWidgetsTest, ClockShowsTheTwelveHourTimeAndTheDesignatorOfTheDeviceClock) {
    // Nothing hands this clock to the widget; creating it is enough. It is made before the match
    // starts, so it is in place when the widget first writes its text.
    engine::FakeDeviceClock device;
    struct Case {
        int hour, minute;
        const char* time;
        const char* designator;
    };
    // The rows cover the edges of the twelve-hour form: hour 0 is written as 12 AM, hour 12 stays
    // 12 but is PM, 23 becomes 23 - 12 = 11 PM, and 9:07 gets a leading zero in the hour as well
    // as in the minute.
    const Case cases[] = {
        {0, 5, "12:05", "AM"},
        {12, 0, "12:00", "PM"},
        {23, 59, "11:59", "PM"},
        {9, 7, "09:07", "AM"},
    };
    startMatch();
    ClockTime* clock = world().findObjectOfType<ClockTime>();
    ASSERT_NE(clock, nullptr) << "on the in-game screen";
    for (const Case& c : cases) {
        device.setTimeOfDay(c.hour, c.minute, 30);
        runFrames(1);
        EXPECT_EQ(clock->timeText->text, c.time);
        EXPECT_EQ(clock->designatorText->text, c.designator);
    }
}

TEST_F(DisplayWidgetsTest, ClockTextChangesExactlyWhenTheDeviceMinuteChanges) {
    engine::FakeDeviceClock device;
    // One second before the minute turns. Half a second of play later the text must be the same,
    // and it changes within one frame once the device says 10:05.
    device.setTimeOfDay(10, 4, 59);
    startMatch();
    ClockTime* clock = world().findObjectOfType<ClockTime>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->timeText->text, "10:04") << "written at its first frame";
    runSeconds(0.5);
    EXPECT_EQ(clock->timeText->text, "10:04");
    device.setTimeOfDay(10, 5, 0);
    runFrames(1);
    EXPECT_EQ(clock->timeText->text, "10:05");
    // An hour later to the minute (a zone change): a different minute too.
    device.setTimeOfDay(11, 5, 0);
    runFrames(1);
    // The minute field is 5 both before and after. A widget that compared only that field would
    // see no change and keep showing 10:05.
    EXPECT_EQ(clock->timeText->text, "11:05");
}

// ---------------------------------------------------------------- small helpers

TEST_F(DisplayWidgetsTest, PulsingButtonScalesBackAndForthWhileShownAndRaysTurnEveryFrame) {
    startMatch();
    levelManager()->EndLevel(true, false, true);
    runFrames(1);
    // Looked up below the win screen, so a button of the same name elsewhere in the scene cannot
    // be taken by mistake.
    engine::Transform* found = screens().winScreenUI->transform().find("NextLevelButton");
    ASSERT_NE(found, nullptr);
    engine::GameObject* next = &found->gameObject();
    auto* scaler = next->getComponent<YoyoScaler>();
    ASSERT_NE(scaler, nullptr);
    // Each wait lasts one move, so the checks fall on the turning points: scaleTo1 after one move,
    // scaleTo2 after two and scaleTo1 again after three. The third shows that the movement repeats
    // and does not stop after one round trip.
    runSeconds(scaler->durationOfOneMove);
    EXPECT_NEAR(next->transform().localScale().x, scaler->scaleTo1.x, 0.02f);
    runSeconds(scaler->durationOfOneMove);
    EXPECT_NEAR(next->transform().localScale().x, scaler->scaleTo2.x, 0.02f);
    runSeconds(scaler->durationOfOneMove);
    EXPECT_NEAR(next->transform().localScale().x, scaler->scaleTo1.x, 0.02f) << "back the other way";

    screens().winScreenUI->setActive(false);
    // Read after the screen was switched off, so any later difference would mean that the scaler
    // still runs while hidden.
    const float held = next->transform().localScale().x;
    runSeconds(0.3);
    EXPECT_EQ(next->transform().localScale().x, held) << "paused while hidden";

    screens().winScreenUI->setActive(true);
    auto* rays = world().findObjectOfType<Rotator>();
    ASSERT_NE(rays, nullptr);
    const glm::quat start = rays->transform().localRotation();
    // The rays turn by zAngle on each frame, whatever the frame's length, so ten frames give ten
    // times that angle: 0.5 would give 5. The sign is dropped because the angle between two
    // rotations does not tell the direction.
    runFrames(10);
    EXPECT_NEAR(engine::rotations::angle(start, rays->transform().localRotation()),
                std::abs(rays->zAngle) * 10.f, 0.01f);
}

} // namespace
} // namespace orbit_test
