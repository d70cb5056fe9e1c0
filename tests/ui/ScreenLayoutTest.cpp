// The screens' layout on a portrait phone and on a landscape window: every
// button and title lies inside the canvas and none covers another.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ScreensFixture.h"

namespace orbit_test {
namespace {

class ScreenLayoutTest : public ScreensFixture {
protected:
    void TearDown() override {
        engine::Camera::setScreenSize(1080, 1920);
        ScreensFixture::TearDown();
    }
};

struct Placed {
    std::string name;
    engine::UiRect rect;
};

// The buttons and titles under an object, with their canvas rectangles.
void collect(const engine::GameObject& object, std::vector<Placed>& out) {
    const bool placed = object.getComponent<engine::Button>() || object.name() == "Title";
    if (placed)
        out.push_back({object.name(), object.getComponent<engine::RectTransform>()->canvasRect()});
    for (const engine::GameObject* child : object.children())
        collect(*child, out);
}

bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(ScreenLayoutTest, ButtonsAndTitlesFitTheCanvasWithoutCoveringEachOther) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    CanvasController& c = screens();
    // One group per layer that shows alone: each screen, each tutorial window.
    std::vector<const engine::GameObject*> layers{c.menuUI,     c.winScreenUI,    c.loseScreenUI,
                                                  c.boostersUI, c.secondChanceUI, c.TimeUI,
                                                  c.shopUI,     c.creativesUI};
    for (const engine::GameObject* window : c.tutorialUI->children())
        layers.push_back(window);

    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1080, 1920}, {1280, 720}, {1920, 1080}, {1080, 2400}}) {
        engine::Camera::setScreenSize(w, h);
        const engine::UiRect canvas = c.gameObject().getComponent<engine::RectTransform>()->canvasRect();
        for (const engine::GameObject* layer : layers) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << layer->name());
            std::vector<Placed> placed;
            collect(*layer, placed);
            ASSERT_FALSE(placed.empty());
            for (size_t i = 0; i < placed.size(); ++i) {
                const engine::UiRect& r = placed[i].rect;
                EXPECT_TRUE(canvas.contains(r.min) && canvas.contains(r.max))
                    << placed[i].name << " leaves the canvas";
                for (size_t j = i + 1; j < placed.size(); ++j)
                    EXPECT_FALSE(overlap(r, placed[j].rect))
                        << placed[i].name << " covers " << placed[j].name;
            }
        }
    }
}

// The worm crawls in the middle of the screen: the mid-match booster offer and
// the tutorial windows stay out of a band around the middle in either
// orientation, and off the leaderboard (shown with the offer).
TEST_F(ScreenLayoutTest, MidMatchOfferAndTutorialWindowsLeaveTheWormInTheMiddleUncovered) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    CanvasController& c = screens();
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1080, 1920}, {1920, 1080}, {1280, 720}, {1080, 2400}}) {
        engine::Camera::setScreenSize(w, h);
        const engine::UiRect canvas = c.gameObject().getComponent<engine::RectTransform>()->canvasRect();
        const glm::vec2 middle = canvas.center();
        const float halfBand = (canvas.max.y - canvas.min.y) * 0.1f;
        engine::UiRect band;
        band.min = glm::vec2(canvas.min.x, middle.y - halfBand);
        band.max = glm::vec2(canvas.max.x, middle.y + halfBand);
        std::vector<Placed> placed;
        collect(*c.TimeUI, placed);
        for (const engine::GameObject* window : c.tutorialUI->children())
            placed.push_back({window->name(), window->getComponent<engine::RectTransform>()->canvasRect()});
        const engine::Transform* board = c.inGameUI->transform().find("LeaderboardRows");
        ASSERT_NE(board, nullptr);
        const engine::UiRect boardRect =
            board->gameObject().getComponent<engine::RectTransform>()->canvasRect();
        for (const Placed& p : placed) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << p.name);
            EXPECT_FALSE(overlap(p.rect, band)) << "covers the middle of the screen";
            EXPECT_FALSE(overlap(p.rect, boardRect)) << "covers the leaderboard";
        }
    }
}

// The menu's worm crawls in the middle of the screen. On a landscape screen
// the goal card sits to its left and the name field and the buttons to its
// right, so none of them comes near it; on a portrait one they stay above
// and below a band around the middle.
TEST_F(ScreenLayoutTest, TheMenusCardNameFieldAndButtonsLeaveTheWormInTheMiddleUncovered) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    CanvasController& c = screens();
    const char* const parts[] = {"TaskWindows", "PlayerNameInput", "MenuStartButton", "ShopButton"};
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1280, 720}, {1920, 1080}, {2400, 1080}, {1080, 1920}}) {
        engine::Camera::setScreenSize(w, h);
        const engine::UiRect canvas = c.gameObject().getComponent<engine::RectTransform>()->canvasRect();
        const glm::vec2 middle = canvas.center();
        const glm::vec2 size = canvas.max - canvas.min;
        // Landscape: a column of the whole height, a sixth of the width wide
        // (the worm's head and the start of its body); portrait: a band
        // across the middle (the head).
        const bool landscape = w > h;
        const glm::vec2 half =
            landscape ? glm::vec2(size.x * 0.08f, size.y * 0.5f) : glm::vec2(size.x * 0.5f, size.y * 0.03f);
        const engine::UiRect worm{middle - half, middle + half};
        for (const char* name : parts) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << name);
            const engine::Transform* part = c.menuUI->transform().find(name);
            ASSERT_NE(part, nullptr);
            const engine::UiRect r = part->gameObject().getComponent<engine::RectTransform>()->canvasRect();
            EXPECT_FALSE(overlap(r, worm))
                << "covers the worm: " << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y
                << " in a canvas of " << size.x << "x" << size.y;
            EXPECT_TRUE(canvas.contains(r.min) && canvas.contains(r.max)) << "leaves the canvas";
        }
    }
}

} // namespace
} // namespace orbit_test
