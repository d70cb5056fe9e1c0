// The off-screen locator in a real level scene with bots: which bots get an
// arrow, where the arrow sits on the screen edge and how it is turned, and
// how the persistent manager carries on into the next level; the display
// widgets the arrows keep off, and the colours they wear in the safe palette.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "actors/CameraController.h"
#include "actors/CameraFOVScaler.h"
#include "bots/BotsTestFixture.h"
#include "config/GameSettings.h"
#include "content/actors/ActorContent.h"
#include "flow/GameManager.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/CanvasController.h"
#include "ui/LocatorManager.h"
#include "ui/LocatorPointer.h"
#include "ui/LocatorTarget.h"

namespace orbit_test {
namespace {

// Drives the off-screen arrows of a running match and reads back what they show. The fixture tests
// start through bootWithBots, which stops the player, the bots and the camera's own movement, so
// the test alone decides what is in view. They aim the camera with look, move bots with place, and
// let physics steps or frames pass before reading an arrow, because the arrows are updated while
// the match runs. The manager is reached through its singleton, and entryOf and arrowOf map a bot
// to its entry and arrow. The keep-out test needs no scene: it feeds plain rectangles to the
// function that finds a free spot on the border.
class LocatorTest : public BotsFixture {
protected:
    // The screen size is set through a static call and would carry over into later tests, so the
    // portrait size is restored here even for tests that never changed it.
    void TearDown() override {
        engine::Camera::setScreenSize(1080, 1920);
        BotsFixture::TearDown();
    }

    // Returns false when the match does not start, so callers wrap it in ASSERT_TRUE; nothing
    // after it is usable otherwise.
    bool bootWithBots(int bots) {
        LevelRow row;
        row.botAmount = bots;
        row.swordsAmount = row.shroomsAmount = row.digAmount = 0;
        if (!bootMatch(row))
            return false;
        freezePlayer();
        for (Bot* b : spawned())
            pin(*b);
        // The camera stays where the test puts it.
        engine::Camera* cam = engine::Camera::main();
        // Either component may be absent. They are disabled rather than removed, and without this
        // they could override the position or field of view that a test relies on.
        if (auto* follow = cam->getComponent<CameraController>())
            follow->setEnabled(false);
        if (auto* fov = cam->getComponent<CameraFOVScaler>())
            fov->setEnabled(false);
        // Set after the scaler is off so that the value holds. The tests build their distances on
        // it: 30 units ahead of the camera the view reaches 30 * tan(30°), about 17.3 units, above
        // and below the centre.
        cam->fieldOfView = 60.f;
        return true;
    }
    // A bot that stays exactly where it is put.
    static void pin(Bot& b) {
        freeze(b);
        if (b.ai)
            b.ai->setEnabled(false);
    }
    static LocatorManager& manager() { return *LocatorManager::Instance(); }
    // Matches by the address of the target bot. The result points into the manager's own list, so
    // don't keep it across a call to Init, which rebuilds that list; a bot without an entry gives
    // null.
    static LocatorItemData* entryOf(Bot& b) {
        for (LocatorItemData& e : manager().locators)
            if (e.Target() == &b)
                return &e;
        return nullptr;
    }
    // Needs a bot that has an entry with an arrow, as neither pointer is checked. Use arrowShown
    // where one may be missing.
    static LocatorPointer& arrowOf(Bot& b) { return *entryOf(b)->Pointer(); }
    // The arrow is drawn: its entry is active, its object shown and opaque.
    static bool arrowShown(Bot& b) {
        // The checks run from the outside in, so a missing entry, arrow or group reads as not
        // shown instead of crashing. An arrow that is part way through a fade counts as shown only
        // above half opacity.
        LocatorItemData* e = entryOf(b);
        if (!e || !e->IsActive())
            return false;
        LocatorPointer* p = e->Pointer();
        return p && p->gameObject().activeInHierarchy() && p->group && p->group->alpha > 0.5f;
    }
    static void look(const glm::vec3& from, const glm::vec3& at) {
        engine::Transform& cam = engine::Camera::main()->transform();
        cam.setPosition(from);
        cam.lookAt(at);
    }
    // The collider is synced right after the transform is set, so that physics queries see the bot
    // at its new place. A bot without a sphere collider is only moved.
    static void place(Bot& b, const glm::vec3& at) {
        b.transform().setPosition(at);
        for (engine::Collider* c : {static_cast<engine::Collider*>(b.getComponent<engine::SphereCollider>())})
            if (c)
                c->syncPose();
    }
    // Where a ray from `from` toward the level's centre meets the level object.
    static glm::vec3 surfaceSeenFrom(const glm::vec3& from) {
        // The negated position serves as the ray's direction, which works because the level object
        // is centred on the world origin. Only layer 0 is tested, so hits on objects in other
        // layers don't count.
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::raycast(from, -from, hit, 1000.f, engine::layerBit(0)));
        // Moves the point 0.4 units back toward the viewer, so that a bot placed there is in front
        // of the surface and not inside it. This needs `from` to differ from the origin.
        return hit.point + glm::normalize(from) * 0.4f;
    }
    static glm::vec2 arrowArea(Bot& b) {
        return arrowOf(b).gameObject().parent()->getComponent<engine::RectTransform>()->canvasRect().size();
    }
    // The arrow's turn on the screen, degrees counter-clockwise from the right, 0..360.
    static float screenTurn(LocatorPointer& p) {
        // Turns the unit vector that points right by the arrow's local rotation and measures where
        // it ends up. atan2 gives -180 to 180, so negative results gain a full turn: -90 becomes
        // 270.
        const glm::vec3 x = p.gameObject().transform().localRotation() * glm::vec3(1.f, 0.f, 0.f);
        float a = std::atan2(x.y, x.x) * 57.29578f;
        return a < 0.f ? a + 360.f : a;
    }
};

// Checks the entries of the first Init, then runs Init again on the same match. The counts must
// stay the same, which shows that the second call replaces arrows and markers and does not add to
// them.
TEST_F(LocatorTest, InitMakesOneArrowPerLivingBotUnderTheInGameScreenAndStartsOverWhenCalledAgain) {
    ASSERT_TRUE(bootWithBots(3));
    ASSERT_NE(LocatorManager::Instance(), nullptr);
    ASSERT_EQ(manager().locators.size(), 3u);
    engine::GameObject* parent = manager().pointerParent.get();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->parent(), CanvasController::Instance->inGameUI);
    for (int i = 0; i < 3; ++i) {
        LocatorItemData* e = entryOf(bot(i));
        ASSERT_NE(e, nullptr) << "bot " << i;
        EXPECT_TRUE(e->IsActive());
        EXPECT_EQ(e->Pointer()->gameObject().parent(), parent);
        EXPECT_EQ(e->Locator(), bot(i).getComponent<LocatorTarget>());
    }

    // Taken before the second Init. This reference tests false once its object is destroyed, where
    // a plain pointer would be left dangling.
    const engine::Ref<LocatorPointer> oldArrow(&arrowOf(bot(0)));
    manager().Init();
    runFrames(1);
    EXPECT_FALSE(oldArrow) << "the old arrows are destroyed";
    EXPECT_EQ(manager().locators.size(), 3u);
    std::vector<LocatorTarget*> markers;
    bot(0).gameObject().getComponents(markers);
    EXPECT_EQ(markers.size(), 1u) << "one marker per bot after a second Init";
}

// One bot goes through the positions in order, so the arrow has to appear and also to disappear
// again. The second half then kills the bot while its arrow is showing.
TEST_F(LocatorTest, ArrowIsShownExactlyWhileItsBotIsOutOfViewOrBehindTheObjectAndGoesWhenItDies) {
    ASSERT_TRUE(bootWithBots(1));
    Bot& b = bot(0);
    const glm::vec3 eye(0.f, 0.f, -60.f);
    look(eye, glm::vec3(0.f));

    struct Case {
        const char* where;
        glm::vec3 at;
        bool arrow;
    };
    // The eye is at z = -60, so the near side faces negative z, and casting from the opposite
    // point finds the far side. At x = 120 the bot is well outside: at that depth the view reaches
    // about 35 units up, and even a 16:9 screen shows only about 62 units sideways.
    const Case cases[] = {
        {"on the near side, in view", surfaceSeenFrom(eye), false},
        {"on the far side, inside the view but behind the object", surfaceSeenFrom(-eye), true},
        {"far off to the right, out of view", glm::vec3(120.f, 0.f, 0.f), true},
        {"back in view", surfaceSeenFrom(eye), false},
    };
    for (const Case& c : cases) {
        place(b, c.at);
        // Two steps are allowed for the arrow to follow the move before it is read.
        runPhysicsStep();
        runPhysicsStep();
        EXPECT_EQ(arrowShown(b), c.arrow) << c.where;
        const std::vector<std::string> names = manager().shownArrowBotNames();
        EXPECT_EQ(names.size(), c.arrow ? 1u : 0u) << c.where;
        if (c.arrow && !names.empty()) {
            EXPECT_EQ(names[0], b.botName);
        }
    }

    // The last case left the bot in view with no arrow. It is moved out first, so that the hiding
    // after its death is a real change.
    place(b, glm::vec3(120.f, 0.f, 0.f));
    runPhysicsStep();
    ASSERT_TRUE(arrowShown(b));
    b.Die();
    runPhysicsStep();
    EXPECT_FALSE(entryOf(b)->IsActive());
    EXPECT_FALSE(arrowOf(b).gameObject().activeSelf()) << "hidden at the next physics step";
    // The other side is out of view as well, so a living bot would have an arrow here.
    place(b, glm::vec3(-120.f, 0.f, 0.f));
    runSeconds(0.5);
    EXPECT_FALSE(arrowOf(b).gameObject().activeSelf()) << "never shown again in this match";
    EXPECT_TRUE(manager().shownArrowBotNames().empty());
}

// Each case puts the bot far outside the view in a known direction and expects the arrow where
// that direction meets the border of the arrows' area.
TEST_F(LocatorTest, ArrowSitsOnTheScreenEdgeTowardItsBotAndPointsThatWay) {
    ASSERT_TRUE(bootWithBots(1));
    Bot& b = bot(0);
    const glm::vec3 owner = player().transform().position();
    // Looking straight along +Z at the player: world right and up are the screen's.
    look(owner - glm::vec3(0.f, 0.f, 30.f), owner);
    engine::Camera& cam = *engine::Camera::main();
    const float halfHeightAt30 = 30.f * std::tan(glm::radians(cam.fieldOfView * 0.5f));

    // The edge is given as shares of the half area, so (1, 0) is the middle of the right side and
    // (1, 1) the top-right corner. A negative angle means that the expected angle is worked out
    // from the area's shape.
    struct Case {
        const char* where;
        glm::vec2 screenSizePx;
        glm::vec3 offset; // from the player, world units
        glm::vec2 edge;   // the arrow's place as a share of the half area
        float angle;      // degrees
    };
    // Five times the visible half height, about 86.6 units. On a square screen the same distance
    // sideways gives the exact diagonal; on a 16:9 screen the sideways distance must grow by 16/9,
    // to about 154, to stay on the line to the corner.
    const float corner = halfHeightAt30 * 5.f;
    // The edge mapping alone: the display widgets' keep-out has its own tests below.
    manager().keepOut.clear();
    const Case cases[] = {
        {"right", {1080, 1920}, {200.f, 0.f, 0.f}, {1.f, 0.f}, 0.f},
        {"above", {1080, 1920}, {0.f, 200.f, 0.f}, {0.f, 1.f}, 90.f},
        {"left", {1080, 1920}, {-200.f, 0.f, 0.f}, {-1.f, 0.f}, 180.f},
        {"below", {1080, 1920}, {0.f, -200.f, 0.f}, {0.f, -1.f}, 270.f},
        // Up and right at 45° on a square screen: the top-right corner.
        {"above right, square screen", {1200, 1200}, {corner, corner, 0.f}, {1.f, 1.f}, 45.f},
        // The same direction on a landscape screen still lands in the corner.
        {"above right, landscape", {1920, 1080}, {corner * 16.f / 9.f, corner, 0.f}, {1.f, 1.f}, -1.f},
    };
    for (const Case& c : cases) {
        // The size must be set before the physics step, since both the projection and the arrows'
        // area depend on it.
        engine::Camera::setScreenSize(static_cast<int>(c.screenSizePx.x), static_cast<int>(c.screenSizePx.y));
        place(b, owner + c.offset);
        runPhysicsStep();
        ASSERT_TRUE(arrowShown(b)) << c.where;
        LocatorPointer& arrow = arrowOf(b);
        const glm::vec2 area = arrowArea(b);
        // The half sizes are cut to whole units before comparing, so an area 1001 wide gives 500,
        // not 500.5.
        const glm::vec2 half(std::trunc(area.x / 2.f), std::trunc(area.y / 2.f));
        const glm::vec2 at = arrow.transform->anchoredPosition;
        EXPECT_NEAR(at.x, c.edge.x * half.x, 0.5f) << c.where;
        EXPECT_NEAR(at.y, c.edge.y * half.y, 0.5f) << c.where;
        const float expected = c.angle >= 0.f ? c.angle : glm::degrees(std::atan2(half.y, half.x));
        EXPECT_NEAR(arrow.angle(), expected, 0.01f) << c.where;
        // The drawn turn is the direction to the bot plus the arrow's own angleAdd, so the two
        // values are checked separately.
        EXPECT_NEAR(screenTurn(arrow), expected + arrow.angleAdd, 0.01f) << c.where;
    }
}

// A bot exactly on the line of sight projects onto the screen centre, which gives no direction to
// push the arrow in. The arrow must then stay visible and keep its last place and angle.
TEST_F(LocatorTest, ArrowWithItsBotStraightBehindTheScreenCentreKeepsItsLastPlace) {
    ASSERT_TRUE(bootWithBots(1));
    Bot& b = bot(0);
    const glm::vec3 owner = player().transform().position();
    // Looking down at the player on top of the object, as the game's camera does.
    const glm::vec3 eye = owner + glm::vec3(0.f, 20.f, -20.f);
    look(eye, owner);
    // Gives the arrow a known starting state: the bot is far below the view, so the arrow points
    // down at 270°.
    place(b, owner + glm::vec3(0.f, -200.f, 0.f));
    runPhysicsStep();
    const glm::vec2 before = arrowOf(b).transform->anchoredPosition;
    // Straight behind the player along the line of sight, beyond the object.
    place(b, owner + glm::normalize(owner - eye) * 40.f);
    runPhysicsStep();
    EXPECT_TRUE(arrowShown(b)) << "hidden behind the object";
    // Compared exactly, without a tolerance, because the position must be left alone and not
    // computed again.
    EXPECT_EQ(arrowOf(b).transform->anchoredPosition, before);
    EXPECT_NEAR(arrowOf(b).angle(), 270.f, 0.01f);
}

// Loads another level while the manager lives on, then checks that its list and arrows belong to
// the new scene and that nothing from the old one remains.
TEST_F(LocatorTest, TheSurvivingManagerMakesTheNextLevelsArrowsOnThatLevelsScreen) {
    ASSERT_TRUE(bootWithBots(2));
    LocatorManager* first = LocatorManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().survivesSceneLoads()) << "the package defaults keep it across loads";

    gameManager()->SetLevel(1);
    finishFrame();
    // The new scene's controller and player must exist before the match can be started, so this
    // waits for both, up to five seconds.
    ASSERT_TRUE(runUntil([] { return BotsController::Instance && Player::Instance; }, 5.0));
    runFrames(2);
    EXPECT_EQ(LocatorManager::Instance(), first) << "the first manager stays";
    ASSERT_TRUE(startMatch());
    ASSERT_FALSE(spawned().empty());
    // Equal sizes mean that no entries from the previous level are left in the list.
    ASSERT_EQ(first->locators.size(), spawned().size());
    for (const LocatorItemData& e : first->locators) {
        ASSERT_NE(e.Pointer(), nullptr);
        EXPECT_EQ(e.Pointer()->gameObject().parent()->parent(), CanvasController::Instance->inGameUI)
            << "made under this level's in-game screen";
    }
    for (Bot* b : spawned())
        b->setEnabled(false);
    runSeconds(0.5);
    // The camera isn't placed in this test, so the number of arrows isn't known in advance. The
    // test counts the visible ones itself and requires the manager's list of names to agree.
    int shown = 0;
    for (const LocatorItemData& e : first->locators)
        if (e.Pointer() && e.Pointer()->group && e.Pointer()->group->alpha > 0.5f)
            ++shown;
    EXPECT_EQ(static_cast<int>(first->shownArrowBotNames().size()), shown);
    EXPECT_TRUE(messages(engine::LogLevel::Error).empty()) << logText();
}

// The border runs at x = ±900 and y = ±500, and distance is measured along it, around corners too.
TEST(LocatorKeepOut, AnArrowOverAnAreaSlidesAlongTheEdgeToTheNearestFreePlace) {
    const glm::vec2 half(900.f, 500.f);
    // A clock-like box in the top-right corner and a column below it on the right edge.
    const engine::UiRect corner{{700.f, 420.f}, {960.f, 560.f}};
    // Overlaps the corner box between y = 420 and 430, so there is no gap between the two on the
    // right edge.
    const engine::UiRect column{{820.f, 100.f}, {960.f, 430.f}};
    // From (900, 500) the way down to y = 420 is 80 units and the way left to x = 700 is 200, so
    // down wins. From (900, 300) with both boxes, going up means 200 to the corner and 200 more to
    // the left, while going down to y = 100 takes only 200.
    const struct {
        const char* what;
        glm::vec2 at;
        std::vector<engine::UiRect> areas;
        glm::vec2 expected;
    } cases[] = {
        {"clear of every area: stays", {300.f, 500.f}, {corner, column}, {300.f, 500.f}},
        {"no areas", {900.f, 500.f}, {}, {900.f, 500.f}},
        {"top edge under the corner box: left of it", {760.f, 500.f}, {corner}, {700.f, 500.f}},
        {"right edge under the corner box: below it", {900.f, 450.f}, {corner}, {900.f, 420.f}},
        {"the corner itself: the nearer way out", {900.f, 500.f}, {corner}, {900.f, 420.f}},
        {"right edge past both boxes: below the column", {900.f, 300.f}, {corner, column}, {900.f, 100.f}},
        {"on an area's edge counts as clear", {700.f, 500.f}, {corner}, {700.f, 500.f}},
        {"the whole border covered: stays",
         {0.f, 500.f},
         {{{-1000.f, -600.f}, {1000.f, 600.f}}},
         {0.f, 500.f}},
    };
    for (const auto& c : cases) {
        const glm::vec2 got = LocatorPointer::ClearSpotOnBorder(c.at, half, c.areas);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.what;
    }
}

// Uses the real widgets of the in-game screen. An arrow pushed aside must still lie on the border
// and keep the direction to its bot.
TEST_F(LocatorTest, InLandscapeArrowsKeepOffTheClockAndTheMatchDisplayAndStillPointAtTheirBot) {
    ASSERT_TRUE(bootWithBots(1));
    Bot& b = bot(0);
    const glm::vec3 owner = player().transform().position();
    look(owner - glm::vec3(0.f, 0.f, 30.f), owner);
    engine::Camera& cam = *engine::Camera::main();
    const float halfHeightAt30 = 30.f * std::tan(glm::radians(cam.fieldOfView * 0.5f));
    engine::GameObject* inGame = CanvasController::Instance->inGameUI;
    std::vector<const engine::RectTransform*> widgets;
    for (const char* name : {"Clock", "MatchDisplay", "PauseButton", "LeaderboardRows"}) {
        engine::Transform* found = inGame->transform().find(name);
        ASSERT_NE(found, nullptr) << name;
        widgets.push_back(found->gameObject().getComponent<engine::RectTransform>());
    }
    // Ties the list of names above to the manager's keep-out list; a widget added to one but not
    // to the other fails here.
    ASSERT_EQ(manager().keepOut.size(), widgets.size());
    // Strict comparisons, so rectangles that only touch don't overlap.
    auto overlaps = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        engine::Camera::setScreenSize(w, h);
        // Bots up and to the right and up and to the left, at several slopes:
        // the arrows would land in the top corners, under the widgets.
        for (float side : {1.f, -1.f})
            for (float slope : {0.45f, 0.56f, 0.7f, 1.f, 1.4f}) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " side " + std::to_string(side) +
                             " slope " + std::to_string(slope));
                const float up = halfHeightAt30 * 5.f;
                // Slope 1 aims at the corner itself. Smaller slopes meet the side edge, with 0.45
                // reaching it at 45% of the half height; larger ones meet the top edge, with 1.4
                // at about 71% of the half width.
                place(b, owner + glm::vec3(side * up / slope * 16.f / 9.f, up, 0.f));
                runPhysicsStep();
                ASSERT_TRUE(arrowShown(b));
                LocatorPointer& arrow = arrowOf(b);
                const engine::UiRect at = arrow.transform->canvasRect();
                for (const engine::RectTransform* widget : widgets)
                    EXPECT_FALSE(overlaps(at, widget->canvasRect())) << widget->gameObject().name();
                // Still on the edge of the arrows' area, still turned toward the bot.
                const glm::vec2 area = arrowArea(b);
                const glm::vec2 half(std::trunc(area.x / 2.f), std::trunc(area.y / 2.f));
                const glm::vec2 p = arrow.transform->anchoredPosition;
                // Being on the border means that at least one coordinate equals its half size; the
                // other one is free.
                EXPECT_TRUE(std::abs(std::abs(p.x) - half.x) < 0.5f ||
                            std::abs(std::abs(p.y) - half.y) < 0.5f)
                    << p.x << ", " << p.y;
                // The exact angle changes with slope and side, so only the quadrant is checked.
                if (side > 0.f) {
                    EXPECT_TRUE(arrow.angle() > 0.f && arrow.angle() < 90.f) << arrow.angle();
                } else {
                    EXPECT_TRUE(arrow.angle() > 90.f && arrow.angle() < 180.f) << arrow.angle();
                }
            }
    }
}

TEST_F(LocatorTest, WithTheSafePaletteEveryArrowWearsAPaletteColourAndPlainWormsArrowsTheirOwn) {
    // The worm colour materials are shared by every test: put the standard ones back however this ends.
    struct StandardAfter {
        // A failed ASSERT leaves the test early and would skip a plain reset at the end, but the
        // destructor still runs.
        ~StandardAfter() { GameSettings::SetSafePalette(false); }
    } standardAfter;
    GameSettings::SetSafePalette(true);
    // Eight bots: about half wear skins, whose own colours are not the palette's.
    ASSERT_TRUE(bootWithBots(8));
    const glm::vec3 owner = player().transform().position();
    look(owner - glm::vec3(0.f, 0.f, 30.f), owner);
    // Even bots go to the left and odd ones to the right, at heights from -160 to 120 in steps of
    // 40. All are far out of view, so all must have arrows.
    for (int i = 0; i < 8; ++i)
        place(bot(i), owner + glm::vec3(200.f * (i % 2 ? 1.f : -1.f), 40.f * i - 160.f, 0.f));
    runSeconds(0.2);
    const std::vector<glm::vec4> safe = wormPalette(true);
    auto inPalette = [&safe](const glm::vec4& c) {
        // Compares red, green and blue only, with a small tolerance; alpha is ignored.
        for (const glm::vec4& s : safe)
            if (glm::distance(glm::vec3(s), glm::vec3(c)) < 1e-4f)
                return true;
        return false;
    };
    int skinned = 0;
    std::vector<glm::vec3> tints;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("bot " + std::to_string(i));
        ASSERT_TRUE(arrowShown(bot(i)));
        const glm::vec4 tint = arrowOf(bot(i)).getComponentInChildren<engine::Image>(true)->color;
        EXPECT_TRUE(inPalette(tint)) << tint.r << " " << tint.g << " " << tint.b;
        // A bot without a chosen material is one that wears a skin. Those are counted, so the
        // check after the loop can tell whether the case came up at all.
        if (bot(i).chosenMaterial) {
            EXPECT_NEAR(glm::distance(glm::vec3(tint), glm::vec3(bot(i).chosenMaterial->color)), 0.f, 1e-4f)
                << "a plain worm's arrow wears its worm's colour";
        } else {
            ++skinned;
        }
        // Comparing with all earlier tints makes every pair of arrows differ.
        for (const glm::vec3& other : tints)
            EXPECT_GT(glm::distance(other, glm::vec3(tint)), 1e-3f) << "one colour each";
        tints.push_back(glm::vec3(tint));
    }
    // With no skinned bot the last loop would skip every bot and pass without testing anything.
    EXPECT_GT(skinned, 0) << "the seed gave no bot a skin: the case is not covered";

    // Back to the standard palette: a skinned worm's arrow wears its skin's colour again.
    GameSettings::SetSafePalette(false);
    runSeconds(0.1);
    for (int i = 0; i < 8; ++i) {
        if (bot(i).chosenMaterial)
            continue;
        const glm::vec4 tint = arrowOf(bot(i)).getComponentInChildren<engine::Image>(true)->color;
        EXPECT_FALSE(inPalette(tint)) << "bot " << i;
    }
}

} // namespace
} // namespace orbit_test
