// The interface as the window sees it, without a window: where the laid-out
// buttons are on the screen in both orientations, which one a press lands on,
// how presses become clicks or joystick moves, the simulated advertisement
// overlay that follows the SDK stand-in, and UTF-8 text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiFactory.h"
#include "render/Font.h"
#include "render/InputRouter.h"
#include "render/Overlays.h"
#include "render/Painter2D.h"
#include "render/UiRenderer.h"

using namespace render;

namespace {

class Interface : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEchoToStderr(false);
        world_ = std::make_unique<engine::World>();
        canvas_ = engine::ui::createCanvas("Canvas");
        root_ = &canvas_->gameObject();
        play_ = engine::ui::createButton("PlayButton", root_, "PLAY", {0.5f, 0.2f}, {600, 170});
        play_->onClick.add([this] { ++plays_; });
        engine::JoystickInput::shared().reset();
    }
    void TearDown() override {
        engine::JoystickInput::shared().reset();
        world_.reset();
    }
    // Lays the interface out for a screen (the painter has no context: it only measures).
    void layout(int w, int h) {
        width_ = w;
        height_ = h;
        painter_.begin(w, h);
        ui_.draw(*world_, painter_, w, h, state_);
        painter_.end();
        router_.setScreen(w, h);
    }

    std::unique_ptr<engine::World> world_;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* root_ = nullptr;
    engine::Button* play_ = nullptr;
    int plays_ = 0;
    int width_ = 0, height_ = 0;
    Painter2D painter_;
    UiRenderer ui_;
    Overlays overlays_;
    UiState state_;
    InputRouter router_{ui_, overlays_, engine::JoystickInput::shared(), state_};
};

TEST_F(Interface, ButtonsSitWhereTheirLayoutPutsThemInPortraitAndLandscape) {
    // Portrait 720 x 1280: the 1080 x 1920 reference at two thirds. The
    // button's pivot (20 % up its own height) sits 20 % up the canvas, so its
    // centre is 0.2 x 1920 - 0.2 x 170 + 85 = 435 units up.
    layout(720, 1280);
    auto centre = ui_.buttonCentre("PlayButton");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 360.0f, 0.5f);
    EXPECT_NEAR(centre->y, 1280.0f - 435.0f * 720.0f / 1080.0f, 0.5f);
    const UiTarget* t = ui_.hit(*centre);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->button.get(), play_);
    EXPECT_NEAR(t->rect.w, 600.0f * 720.0f / 1080.0f, 0.5f);
    EXPECT_NEAR(t->rect.h, 170.0f * 720.0f / 1080.0f, 0.5f);

    // Landscape 1280 x 720: the 1920 x 1080 reference at two thirds.
    layout(1280, 720);
    centre = ui_.buttonCentre("PlayButton");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 640.0f, 0.5f);
    EXPECT_NEAR(centre->y, 720.0f - (0.2f * 1080.0f + 51.0f) * 720.0f / 1080.0f, 0.5f);
    EXPECT_NEAR(ui_.lastScale(), 720.0f / 1080.0f, 1e-5f);

    // A wider screen keeps the reference height and lets the canvas grow wider.
    layout(2000, 720);
    centre = ui_.buttonCentre("PlayButton");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 1000.0f, 0.5f);
}

TEST_F(Interface, ThePressGoesToTheTopmostShownPressableButton) {
    engine::Button* over = engine::ui::createButton("Over", root_, "OVER", {0.5f, 0.2f}, {300, 100});
    int overs = 0;
    over->onClick.add([&] { ++overs; });
    layout(720, 1280);
    glm::vec2 c = *ui_.buttonCentre("PlayButton");
    EXPECT_EQ(ui_.hit(c)->button.get(), over);
    // Hidden, faded out or not pressable: the press falls through to the one below.
    over->gameObject().setActive(false);
    layout(720, 1280);
    EXPECT_EQ(ui_.hit(c)->button.get(), play_);
    over->gameObject().setActive(true);
    over->gameObject().addComponent<engine::CanvasGroup>()->alpha = 0.0f;
    layout(720, 1280);
    EXPECT_EQ(ui_.hit(c)->button.get(), play_);
    over->gameObject().getComponent<engine::CanvasGroup>()->alpha = 1.0f;
    over->interactable = false;
    layout(720, 1280);
    EXPECT_EQ(ui_.hit(c)->button.get(), play_);
    // Nothing away from the buttons.
    EXPECT_EQ(ui_.hit({10.0f, 10.0f}), nullptr);
}

TEST_F(Interface, AClickNeedsThePressAndReleaseOnTheSameButton) {
    layout(720, 1280);
    glm::vec2 c = *ui_.buttonCentre("PlayButton");
    router_.press(c);
    EXPECT_EQ(state_.pressedButton, play_->gameObject().instanceId());
    EXPECT_FALSE(engine::JoystickInput::shared().pressed());
    router_.release(c);
    EXPECT_EQ(plays_, 1);
    EXPECT_EQ(state_.pressedButton, 0u);
    // Sliding off before letting go cancels the click.
    router_.press(c);
    router_.release({10.0f, 10.0f});
    EXPECT_EQ(plays_, 1);
}

TEST_F(Interface, APressAwayFromButtonsIsTheFloatingJoystick) {
    layout(720, 1280);
    auto& stick = engine::JoystickInput::shared();
    const float radius = InputRouter::kRadiusShare * 720.0f;
    router_.press({200.0f, 700.0f});
    ASSERT_TRUE(stick.pressed());
    EXPECT_NEAR(stick.radius(), radius, 1e-3f);
    // The base is where the press began (y counted up from the bottom).
    EXPECT_NEAR(stick.centre().x, 200.0f, 1e-3f);
    EXPECT_NEAR(stick.centre().y, 1280.0f - 700.0f, 1e-3f);
    // Half a radius to the right and up the screen.
    router_.move({200.0f + radius * 0.5f, 700.0f - radius * 0.5f});
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-3f);
    EXPECT_NEAR(stick.direction().y, 0.5f, 1e-3f);
    // Far down the screen: full deflection, clamped to 1.
    router_.move({200.0f, 700.0f + radius * 5.0f});
    EXPECT_NEAR(stick.direction().x, 0.0f, 1e-3f);
    EXPECT_NEAR(stick.direction().y, -1.0f, 1e-3f);
    router_.release({200.0f, 900.0f});
    EXPECT_FALSE(stick.pressed());
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f));
    EXPECT_EQ(plays_, 0);
}

TEST_F(Interface, TappingATextFieldFocusesItAndTappingElsewhereEndsTheEdit) {
    engine::InputField* field =
        engine::ui::createInputField("Name", root_, "Your name", {0.5f, 0.5f}, {700, 120});
    std::string ended;
    field->onEndEdit.add([&](const std::string& t) { ended = t + "!"; });
    layout(720, 1280);
    router_.press({360.0f, 640.0f});
    EXPECT_EQ(router_.focusedField(), field);
    EXPECT_EQ(state_.focusedField, field->gameObject().instanceId());
    EXPECT_FALSE(engine::JoystickInput::shared().pressed());
    field->setText("Ann");
    router_.release({360.0f, 640.0f});
    router_.press({20.0f, 20.0f});
    EXPECT_EQ(router_.focusedField(), nullptr);
    EXPECT_EQ(ended, "Ann!");
    router_.release({20.0f, 20.0f});
}

TEST_F(Interface, ASimulatedAdvertisementCoversTheGameUntilItsResultComes) {
    engine::SdkStandIn sdk;
    engine::PublisherSdk::setCurrent(&sdk);
    sdk.start("key");
    sdk.setAdDuration(2.0);
    bool rewarded = false;
    sdk.showRewarded("second_chance", [&](bool watched) { rewarded = watched; });
    overlays_.update(*world_);
    EXPECT_TRUE(overlays_.advertisementShown());
    EXPECT_TRUE(overlays_.blocking());
    // While it is up every press is the overlay's: the game's button does not click.
    layout(720, 1280);
    overlays_.draw(painter_, 720, 1280, ui_.lastScale());
    router_.press(*ui_.buttonCentre("PlayButton"));
    router_.release(*ui_.buttonCentre("PlayButton"));
    EXPECT_EQ(plays_, 0);
    // The result arrives after the duration; the overlay goes with it.
    world_->step(2.5);
    sdk.pollPendingResults();
    overlays_.update(*world_);
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(overlays_.advertisementShown());
    EXPECT_FALSE(overlays_.blocking());
    // Advertisements delivered at once never cover the game.
    sdk.setAdDuration(0.0);
    sdk.showInterstitial("level_start");
    overlays_.update(*world_);
    EXPECT_FALSE(overlays_.advertisementShown());
    engine::PublisherSdk::setCurrent(nullptr);
}

TEST_F(Interface, TheRatePopUpIsADialogThatClosesWithItsButtons) {
    engine::SdkStandIn sdk;
    engine::PublisherSdk::setCurrent(&sdk);
    sdk.showRatePopUp();
    overlays_.update(*world_);
    EXPECT_TRUE(overlays_.ratePopUpShown());
    painter_.begin(720, 1280);
    overlays_.draw(painter_, 720, 1280, 0.667f);
    painter_.end();
    // A press outside its buttons keeps it up; "Later" (right-hand button) closes it.
    overlays_.press({5.0f, 5.0f});
    EXPECT_TRUE(overlays_.ratePopUpShown());
    // The dialog is centred; its buttons sit in its lower part, side by side.
    bool closed = false;
    for (float y = 640.0f; y < 1000.0f && !closed; y += 8.0f) {
        overlays_.press({500.0f, y});
        closed = !overlays_.ratePopUpShown();
    }
    EXPECT_TRUE(closed);
    engine::PublisherSdk::setCurrent(nullptr);
}

TEST_F(Interface, ATapOnAStarOfTheRatePopUpChoosesThatManyAndEachShowingStartsAfresh) {
    engine::SdkStandIn sdk;
    engine::PublisherSdk::setCurrent(&sdk);
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        sdk.showRatePopUp();
        overlays_.update(*world_);
        ASSERT_TRUE(overlays_.ratePopUpShown());
        auto draw = [&, w = w, h = h] {
            painter_.begin(w, h);
            overlays_.draw(painter_, w, h, static_cast<float>(std::min(w, h)) / 1080.0f);
            painter_.end();
        };
        draw();
        EXPECT_EQ(overlays_.rateStars(), 0) << "no star is chosen before a tap";
        // Taps on each star in turn, up and down the row: the last one tapped counts.
        for (int k : {3, 5, 1, 4}) {
            EXPECT_TRUE(overlays_.press(overlays_.rateStarCentre(k)));
            draw();
            EXPECT_EQ(overlays_.rateStars(), k);
            EXPECT_TRUE(overlays_.ratePopUpShown()) << "a star keeps the pop-up up until RATE or LATER";
        }
        // The stars sit apart, left to right, each tap area on its own star.
        for (int k = 1; k < 5; ++k)
            EXPECT_LT(overlays_.rateStarCentre(k).x + 20.0f, overlays_.rateStarCentre(k + 1).x);
        // Esc closes it as LATER would.
        EXPECT_TRUE(overlays_.back());
        EXPECT_FALSE(overlays_.ratePopUpShown());
        EXPECT_FALSE(overlays_.back()) << "nothing is left for the key to close";
    }
    // The next showing starts with no star chosen.
    sdk.showRatePopUp();
    overlays_.update(*world_);
    EXPECT_EQ(overlays_.rateStars(), 0);
    engine::PublisherSdk::setCurrent(nullptr);
}

TEST(Utf8, DecodesLatinTextSymbolsAndBrokenBytes) {
    EXPECT_EQ(decodeUtf8("abc"), (std::vector<uint32_t>{'a', 'b', 'c'}));
    EXPECT_EQ(decodeUtf8("h\xC3\xA9"), (std::vector<uint32_t>{'h', 0xE9}));
    EXPECT_EQ(decodeUtf8("\xE2\x98\x85"), (std::vector<uint32_t>{0x2605}));
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), (std::vector<uint32_t>{0x1F600}));
    EXPECT_EQ(decodeUtf8("a\xFF"
                         "b"),
              (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
    EXPECT_EQ(decodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
}

TEST(Utf8, BackspaceTakesOffAWholeCharacter) {
    std::string s = "Zo\xC3\xAB";
    popUtf8(s);
    EXPECT_EQ(s, "Zo");
    popUtf8(s);
    EXPECT_EQ(s, "Z");
    std::string empty;
    popUtf8(empty);
    EXPECT_EQ(empty, "");
}

} // namespace

namespace {

// The simulated advertisement card tells the player what the advertisement is
// for, never its placement key.
TEST(AdvertisementCard, SaysWhatEveryPlacementIsForInAPlayersWords) {
    const struct {
        const char* placement;
        bool rewarded;
        const char* words;
    } cases[] = {
        {"ad_rewarded_second_chance", true, "Watch to get a second chance"},
        {"ad_rewarded_level_skip", true, "Watch to skip this level"},
        {"ad_rewarded_booster", true, "Watch to get your booster"},
        {"ad_rewarded_skin_shop", true, "Watch to unlock this skin"},
        {"ad_rewarded_skin_win", true, "Watch to unlock your new skin"},
        {"ad_interstitial_win", false, "A short break before the next level"},
        {"ad_interstitial_lose", false, "A short break before you try again"},
        {"ad_interstitial_timer_screen", false, "A short break in the match"},
        {"ad_rewarded_new_thing", true, "Watch for a reward: Ad Rewarded New Thing"},
    };
    for (const auto& c : cases) {
        const std::string words = render::advertisementPurpose(c.placement, c.rewarded);
        EXPECT_EQ(words, c.words) << c.placement;
    }
}

} // namespace
