// The interface elements on a bare world: layout, the canvas scaler, fills,
// presses (by hand and by name), text input and the element tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTweens.h"

using namespace engine;
using glm::vec2;

namespace {

// Builds small interfaces under one canvas, acts on them directly and checks the rectangles, press
// results, raised events and tweened values that come back. GoogleTest makes a fresh fixture for
// each test, and the world is a member, so it already exists when SetUp creates the canvas. The
// screen size is static state in Camera that outlives a test, so it is set to 1080 by 1920 before
// the canvas is made and put back afterwards. Tweens are driven by frames(), which runs the world
// in steps of a tenth of a second.
class UiElementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::setScreenSize(1080, 1920);
        canvas = ui::createCanvas("Canvas");
        root = &canvas->gameObject();
    }
    void TearDown() override { Camera::setScreenSize(1080, 1920); }
    void frames(int n) { world.runFrames(n, 0.1); }

    World world;
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;
};

// Compares edge by edge, so a failure shows which side is off. The failure is reported at these
// lines, not at the caller, which is why the table-driven callers add a SCOPED_TRACE with the name
// of the case.
void expectRect(const UiRect& r, vec2 min, vec2 max) {
    EXPECT_FLOAT_EQ(r.min.x, min.x);
    EXPECT_FLOAT_EQ(r.min.y, min.y);
    EXPECT_FLOAT_EQ(r.max.x, max.x);
    EXPECT_FLOAT_EQ(r.max.y, max.y);
}

// ---------------------------------------------------------------- layout

TEST_F(UiElementsTest, LayoutPlacesElementsByAnchorsPivotAndOffsets) {
    GameObject* screen = ui::createPanel("Screen", root);
    expectRect(ui::layoutOf(*screen).canvasRect(), {0, 0}, {1080, 1920});

    struct Case {
        const char* name;
        vec2 anchor, size, offset;
        vec2 min, max;
    };
    // The expected values hold only if a box's pivot equals its anchor. For the top-left case the
    // anchor point is (0, 1920), the offset moves it to (20, 1900), and that point is the box's
    // own top-left corner: 460 wide gives x 20 to 480, 360 high gives y 1540 to 1900. Y counts
    // upwards.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910}, {640, 1010}},
        {"top-left corner, inset", {0.f, 1.f}, {460, 360}, {20, -20}, {20, 1540}, {480, 1900}},
        {"bottom edge", {0.5f, 0.f}, {1040, 120}, {0, 10}, {20, 10}, {1060, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = ui::createBox(c.name, screen, c.anchor, c.size, c.offset);
        expectRect(ui::layoutOf(*box).canvasRect(), c.min, c.max);
    }

    // Stretched with a margin, and a child placed inside it.
    GameObject* band = ui::createPanel("Band", screen);
    RectTransform& rt = ui::layoutOf(*band);
    // With the anchors apart, sizeDelta is added to the anchored span instead of being the size.
    // Across, the span is 0 to 1080 and -100 leaves 980 centred, so 50 to 1030; up, a quarter to
    // three quarters of 1920 is 480 to 1440.
    rt.setAnchors({0.f, 0.25f}, {1.f, 0.75f});
    rt.sizeDelta = {-100, 0};
    expectRect(rt.canvasRect(), {50, 480}, {1030, 1440});
    // Measured against the band and not the screen: the anchor point is the band's right edge at
    // mid height, (1030, 960), and the box reaches 100 to the left of it.
    GameObject* inner = ui::createBox("Inner", band, {1.f, 0.5f}, {100, 100});
    expectRect(ui::layoutOf(*inner).canvasRect(), {930, 910}, {1030, 1010});
}

TEST_F(UiElementsTest, CanvasScalerPicksTheReferenceByOrientation) {
    const CanvasScaler& scaler = *root->getComponent<CanvasScaler>();
    struct Case {
        int w, h;
        vec2 reference;
        float scale;
        vec2 canvasSize;
    };
    // The scale is the smaller of the two screen-to-reference ratios, so the whole reference fits
    // and the other axis gains room. A square screen counts as portrait: 1000 / 1920 is below 1000
    // / 1080, so the height decides, and 1000 divided by that scale gives a canvas 1920 units wide
    // as well.
    const Case cases[] = {
        {1080, 1920, {1080, 1920}, 1.f, {1080, 1920}},
        {540, 960, {1080, 1920}, 0.5f, {1080, 1920}},
        {1080, 2340, {1080, 1920}, 1.f, {1080, 2340}}, // a taller phone: the canvas grows in height
        {1920, 1080, {1920, 1080}, 1.f, {1920, 1080}},
        {2560, 1080, {1920, 1080}, 1.f, {2560, 1080}}, // wider: the canvas grows in width
        {1000, 1000, {1080, 1920}, 1000.f / 1920.f, {1920, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(scaler.referenceResolution(c.w, c.h), c.reference);
        EXPECT_FLOAT_EQ(scaler.scaleFactor(c.w, c.h), c.scale);
        EXPECT_NEAR(scaler.canvasSize(c.w, c.h).x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(scaler.canvasSize(c.w, c.h).y, c.canvasSize.y, 0.01f);
    }
    // The canvas was made in SetUp for a portrait screen. No frame is run after the change, so the
    // layout must take the new size when it is asked for the rectangle.
    Camera::setScreenSize(1920, 1080);
    GameObject* corner = ui::createBox("Corner", root, {1.f, 1.f}, {100, 100});
    expectRect(ui::layoutOf(*corner).canvasRect(), {1820, 980}, {1920, 1080});
}

TEST_F(UiElementsTest, FillAmountStaysBetweenZeroAndOne) {
    Image* image = ui::createImage("Bar", root, "bar", {0.5f, 0.5f}, {100, 10});
    // The order matters: the last entry leaves the fill at 1, which is the value the NaN check
    // below expects to find unchanged.
    for (const auto& [set, got] :
         std::vector<std::pair<float, float>>{{0.3f, 0.3f}, {-1.f, 0.f}, {7.f, 1.f}}) {
        image->setFillAmount(set);
        EXPECT_FLOAT_EQ(image->fillAmount(), got) << set;
    }
    image->setFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f) << "a NaN leaves the fill as it was";
}

// ---------------------------------------------------------------- presses

TEST_F(UiElementsTest, ButtonPressesOnlyWhenShownAndPressable) {
    GameObject* screen = ui::createPanel("Screen", root);
    Button* button = ui::createButton("Play", screen, "PLAY", {0.5f, 0.5f}, {300, 100});
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    // The group sits on the parent panel, not on the button, so the two group cases below prove
    // that a press also looks at the button's ancestors.
    auto* group = screen->addComponent<CanvasGroup>();

    struct Case {
        const char* name;
        std::function<void()> set, undo;
    };
    // Each case breaks one condition and then restores it, so a refusal can have only that one
    // cause. A new case needs an undo that fully reverts it, or the cases after it would pass for
    // the wrong reason and the final successful click would fail.
    const Case refused[] = {
        {"screen hidden", [&] { screen->setActive(false); }, [&] { screen->setActive(true); }},
        {"button disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"group not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
        {"group faded out", [&] { group->alpha = 0.f; }, [&] { group->alpha = 1.f; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_FALSE(button->click());
        EXPECT_EQ(findShownButton("Play"), nullptr);
        c.undo();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->click());
    EXPECT_EQ(clicks, 1);
}

// The first press runs both handlers although the first one removes the second, giving 1, 2. The
// removal takes effect from the next press, which adds only 1.
TEST_F(UiElementsTest, HandlerRemovedDuringAPressStillRunsInIt) {
    Button* button = ui::createButton("B", root, "", {0.5f, 0.5f}, {10, 10});
    std::vector<int> order;
    // Captured by reference because the handler that uses it is added before the second handler
    // has an id; the real id is filled in before the first press.
    int second = 0;
    button->onClick.add([&] {
        order.push_back(1);
        button->onClick.remove(second);
    });
    second = button->onClick.add([&] { order.push_back(2); });
    button->click();
    button->click();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

// Gives a button a click name separate from its object's name, which lets several buttons share
// one name in the lookup test.
struct Named : Component, ClickNamed {
    std::string name;
    std::string clickName() const override { return name; }
};

TEST_F(UiElementsTest, PressByNameTakesTheFirstShownPressableButtonOfThatNameOrClass) {
    GameObject* hidden = ui::createPanel("Hidden", root);
    hidden->setActive(false);
    std::vector<std::string> pressed;
    const auto make = [&](const char* object, GameObject* parent, const char* clickName) {
        Button* b = ui::createButton(object, parent, "", {0.5f, 0.5f}, {10, 10});
        b->gameObject().addComponent<Named>()->name = clickName;
        // The object name is captured by value because the parameter is gone once make returns;
        // the pointer itself stays valid since the callers pass string literals.
        b->onClick.add([&pressed, object] { pressed.push_back(object); });
        return b;
    };
    make("HiddenStart", hidden, "StartButton");
    make("MenuStart", root, "StartButton");
    make("OtherStart", root, "StartButton");
    make("Booster", root, "BoosterButton:magnet");

    // HiddenStart was made first but its parent is inactive, so the press goes to MenuStart.
    // OtherStart has the same click name and comes later, so only its object name reaches it.
    EXPECT_TRUE(pressButton("StartButton"));
    EXPECT_TRUE(pressButton("OtherStart")) << "by object name";
    EXPECT_TRUE(pressButton("BoosterButton:magnet"));
    // A click name has to match in full; the part before the colon is not enough.
    EXPECT_FALSE(pressButton("BoosterButton"));
    EXPECT_FALSE(pressButton("HiddenStart"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"MenuStart", "OtherStart", "Booster"}));
    // OtherStart is listed by its object name because "StartButton" would press MenuStart instead.
    // The hidden button is left out.
    EXPECT_EQ(shownButtonNames(),
              (std::vector<std::string>{"StartButton", "OtherStart", "BoosterButton:magnet"}))
        << "each button once, by a name that presses it";
}

// ---------------------------------------------------------------- text input

TEST_F(UiElementsTest, InputFieldRaisesChangesAndEndOfEditAndKeepsItsLimit) {
    InputField* field = ui::createInputField("Name", root, "Your name", {0.5f, 0.5f}, {400, 80});
    field->characterLimit = 4;
    std::vector<std::string> changes, ends;
    field->onValueChanged.add([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.add([&](const std::string& t) { ends.push_back(t); });

    field->setText("Al");
    field->setText("Al");
    field->setText("Alexander");
    field->setText("Jü");
    // The limit counts characters, not bytes: "Jürg" is four characters but five bytes in UTF-8.
    // Cutting by bytes would give "Jür" here.
    field->setText("Jürgen");
    field->endEdit();
    // Replaces the text without raising a change, so "Bo" shows up in text() but not in the
    // recorded changes.
    field->setTextWithoutNotify("Bo");
    EXPECT_EQ(changes, (std::vector<std::string>{"Al", "Alex", "Jü", "Jürg"}))
        << "unchanged text raises nothing";
    EXPECT_EQ(ends, std::vector<std::string>{"Jürg"});
    EXPECT_EQ(field->text(), "Bo");
}

// ---------------------------------------------------------------- tweens

TEST_F(UiElementsTest, TweensFadeFillAndColourTheirElements) {
    auto* group = root->addComponent<CanvasGroup>();
    Image* image =
        ui::createImage("Bar", root, "bar", {0.5f, 0.5f}, {100, 10}, glm::vec4(1.f, 0.f, 0.f, 1.f));
    Text* text = ui::createText("Label", root, "hi", {0.5f, 0.5f}, {100, 10});
    bool filled = false;
    tweens::fade(*group, 0.f, 1.f).setEase(Ease::Linear);
    // The target is clamped before the tween runs, not just the value it writes. From 1 to 0 the
    // fill is 0.5 at half time; heading for -3 it would be at -1 by then and show as 0, which the
    // halfway check would catch.
    tweens::fill(*image, -3.f, 1.f).setEase(Ease::Linear).onComplete([&] { filled = true; });
    tweens::fade(*image, 0.5f, 1.f).setEase(Ease::Linear);
    tweens::color(*text, glm::vec4(0.f, 0.f, 1.f, 1.f), 1.f).setEase(Ease::Linear);
    // Half of the one-second tweens. The tolerance of 0.06 is less than one frame's step of 0.1,
    // so a tween running a whole frame early or late fails.
    frames(5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.06f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.06f);
    // Eleven frames in all, 1.1 seconds, so the tweens are past their end and the exact final
    // values can be compared.
    frames(6);
    EXPECT_TRUE(filled);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.f) << "the end is clamped to 0..1";
    EXPECT_EQ(image->color, glm::vec4(1.f, 0.f, 0.f, 0.5f)) << "a fade keeps the colour";
    EXPECT_EQ(text->color, glm::vec4(0.f, 0.f, 1.f, 1.f));
}

TEST_F(UiElementsTest, TweenOfADestroyedElementIsDropped) {
    Image* image = ui::createImage("Bar", root, "bar", {0.5f, 0.5f}, {100, 10});
    bool completed = false;
    Tween t = tweens::fill(*image, 0.f, 1.f).onComplete([&] { completed = true; });
    frames(2);
    destroy(&image->gameObject());
    // Long enough for the tween to have finished had its image lived. The handle is still valid to
    // ask after the element is gone, and the completion callback must not run for a dropped tween.
    frames(12);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(completed);
}

} // namespace
