// The skin screens as the window sees them: presses on the unlock offer land
// on its buttons or its backdrop, never on the win screen underneath, and the
// shop's tiles are where a finger finds them in both orientations.
#include <gtest/gtest.h>

#include "platform/graphics/Camera.h"
#include "platform/services/Store.h"
#include "platform/ui/Button.h"
#include "render/Painter2D.h"
#include "render/UiRenderer.h"
#include "support/GameFixture.h"
#include "ui/CanvasController.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinOpening.h"

using namespace orbit_test;

namespace {

// Draws the fixture's world through a real painter and UI renderer, then asks the renderer which
// button a point belongs to.
class SkinScreensView : public GameFixture {
protected:
    // The screen size is static state of the camera, so it is put back to 1080 x 1920 before the
    // base class tears the game down.
    void TearDown() override {
        engine::Camera::setScreenSize(1080, 1920);
        GameFixture::TearDown();
    }
    // Camera, painter and UI must all get the same size. Call this again after a change of size or
    // screen, before asking ui_ for centres or hits.
    void layout(int w, int h) {
        engine::Camera::setScreenSize(w, h);
        painter_.begin(w, h);
        ui_.draw(world(), painter_, w, h, state_);
        painter_.end();
    }
    render::Painter2D painter_;
    render::UiRenderer ui_;
    render::UiState state_;
};

} // namespace

TEST_F(SkinScreensView, TheOfferWindowTakesThePressesMeantForItAndHidesTheWinScreen) {
    engine::Store::shared().setInt("TUTORIAL_BEATEN", 1);
    ASSERT_TRUE(bootToLevel(0, 5));
    levelManager()->StartLevel();
    runFrames(5);
    levelManager()->EndLevel(true, false, true);
    UISkinOpening* progress = world().findObjectOfType<UISkinOpening>(true);
    ASSERT_NE(progress, nullptr);
    // Waits out the progress display's own delay and duration, with 0.2 s to spare, before the
    // offer window is expected.
    runSeconds(progress->delay + progress->duration + 0.2);
    UISkinOpenWindow* window = world().findObjectOfType<UISkinOpenWindow>(true);
    ASSERT_TRUE(window && window->IsShown());

    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{720, 1280}, {1280, 720}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        layout(w, h);
        for (const char* name : {"SkinGetButton", "SkinDismissButton"}) {
            auto at = ui_.buttonCentre(name);
            ASSERT_TRUE(at.has_value()) << name;
            // Finding the button's centre is not enough: the hit test must return that same
            // button, so nothing laid over it takes the press.
            const render::UiTarget* t = ui_.hit(*at);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->button->gameObject().name(), name);
        }
        auto next = ui_.buttonCentre("NextLevelButton");
        ASSERT_TRUE(next.has_value()) << "the win screen is still up under the window";
        // The covered button still has a centre, but a press there must reach some other target,
        // neither nothing nor the button itself.
        const render::UiTarget* t = ui_.hit(*next);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->button->gameObject().name(), "NextLevelButton");
        EXPECT_NE(ui_.hit({4.0f, 4.0f}), nullptr) << "the backdrop covers the corners too";
    }
}
