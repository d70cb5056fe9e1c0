// The win screen's progress toward the next skin, its offer window and the
// skin preview, in real level scenes.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actors/SkinsController.h"
#include "content/screens/SkinScreens.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ScreensFixture.h"
#include "ui/UISkinItem.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinOpening.h"
#include "ui/UISkinPreview.h"
#include "ui/UISkinPreviewItem.h"
#include "ui/UISkinsShop.h"

using namespace orbit_test;
using Skin = SkinsController::eSkinName;

namespace {

// Boots a real level at a chosen number, wins the match and follows what the win screen does about
// the next skin. The path is bootAtNumber(), then win(), then enough game time for the progress
// display to fill, after which the offer window answers through a button press. Results are read
// from the live display, window and shop, from the ownership string in the store and from the
// SDK's call record. Progress counts the levels before the booted number, so number 5 means four
// levels done. The last tests build a preview of their own and measure the screens' rectangles
// without a match.
class SkinUnlockTest : public ScreensFixture {
protected:
    // The store is filled and flushed before the boot because the session reads these keys while
    // it starts. A failed assertion here ends this helper only, and the calling test goes on.
    void bootAtNumber(int number, const std::string& ownership = "") {
        engine::Store::shared().setInt("TUTORIAL_BEATEN", 1);
        if (!ownership.empty())
            engine::Store::shared().setString(UISkinsShop::kDataKey, ownership);
        engine::Store::shared().flush();
        ASSERT_TRUE(bootToLevel(0, number)) << logText();
        runFrames(2);
    }
    // Plays the match for a moment and wins it; the win screen shows at once.
    void win() {
        levelManager()->StartLevel();
        runFrames(5);
        levelManager()->EndLevel(true, false, true);
        // One frame only: the display is still in its delay afterwards, so a test can read the
        // starting percentage right after win().
        runFrames(1);
        ASSERT_TRUE(shown("winScreenUI"));
    }
    // The three lookups pass true so that inactive objects are found as well: the shop and the
    // offer window are hidden for much of a session. The result is dereferenced unchecked, so a
    // level must be booted first.
    UISkinsShop& shop() { return *world().findObjectOfType<UISkinsShop>(true); }
    UISkinOpening& display() { return *world().findObjectOfType<UISkinOpening>(true); }
    UISkinOpenWindow& window() { return *world().findObjectOfType<UISkinOpenWindow>(true); }
    std::string percent() { return display().progress->text; }
    // The fallback text tells a key that was never written from one that holds an empty string.
    std::string stored() { return engine::Store::shared().getString(UISkinsShop::kDataKey, "<none>"); }
    // Delay and duration come from the display itself, so the wait follows its settings. The extra
    // 0.1 s carries the clock past the last step of the fill.
    float afterFill() { return display().delay + display().duration + 0.1f; }
    std::vector<std::string> callNames(size_t since) {
        std::vector<std::string> out;
        for (const auto& c : sdk().callsSince(since))
            out.push_back(c.call);
        return out;
    }
};

} // namespace

// The halves are fractions a float holds exactly, so each one is a true tie: 0.125 is 12.5 and
// goes down to 12, 0.375 is 37.5 and goes up to 38. 0.0625 is 6.25, no tie, and simply rounds to
// 6.
TEST_F(SkinUnlockTest, PercentagesAreWholeNumbersWithHalvesToTheEvenNeighbour) {
    const std::pair<float, const char*> cases[] = {
        {0.f, "0%"},     {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {0.875f, "88%"},
        {0.0625f, "6%"}, {0.994f, "99%"}, {0.8f, "80%"},   {1.f, "100%"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(UISkinOpening::PercentText(amount), text) << amount;
}

TEST_F(SkinUnlockTest, TheLastLevelOfABlockFillsToTheEndAndOffersTheSkin) {
    // Level number 5: four levels before it, the end of the first block of five.
    bootAtNumber(5);
    win();
    ASSERT_TRUE(display().gameObject().activeInHierarchy());
    EXPECT_EQ(display().skin.SkinName(), Skin::cat);
    EXPECT_EQ(percent(), "80%");
    EXPECT_FLOAT_EQ(display().fore->fillAmount(), 0.8f);
    EXPECT_EQ(display().fore->sprite, "skin_cat");
    EXPECT_EQ(display().outl->sprite, "outline_cat");
    runSeconds(display().delay * 0.5f);
    EXPECT_EQ(percent(), "80%") << "nothing moves during the delay";

    // While it fills the text follows in whole percents.
    runSeconds(display().delay * 0.5f + display().duration * 0.5f);
    // Half of the fill time has passed here. Only the open range between 80 and 100 is checked,
    // since the exact value depends on where the frames fall.
    const std::string midway = percent();
    const int value = std::stoi(midway);
    EXPECT_GT(value, 80);
    EXPECT_LT(value, 100);
    // std::stoi stops at the first character that is no digit, so "87.5%" would also give 87.
    // Rebuilding the text from the number rules out such fractions.
    EXPECT_EQ(midway, std::to_string(value) + "%");
    EXPECT_FALSE(window().IsShown());

    // Marked in the middle of the fill: the offer must be reported once from here on, when the
    // fill ends. The full duration that follows is twice what is left, so the end is surely
    // passed.
    const size_t since = mark();
    runSeconds(display().duration);
    EXPECT_FALSE(display().gameObject().activeSelf()) << "the display gives way to the offer";
    EXPECT_EQ(display().fore->fillAmount(), 1.f);
    EXPECT_EQ(percent(), "100%");
    EXPECT_EQ(placementCalls("rewardedOfferShown", UISkinOpenWindow::kRewardedPlacement, since), 1);
    ASSERT_TRUE(window().IsShown());
    EXPECT_EQ(window().preview->label->text, "CAT");
    EXPECT_EQ(window().preview->selected, Skin::cat);
}

TEST_F(SkinUnlockTest, AWatchedOfferOpensAndPutsOnTheSkin) {
    bootAtNumber(5);
    // Both settings are needed for a reward: an advertisement has to be available, and it has to
    // be watched to its end.
    sdk().setRewardedAvailable(true);
    sdk().setRewardWatched(true);
    win();
    runSeconds(afterFill());
    ASSERT_TRUE(window().IsShown());
    const size_t since = mark();
    ASSERT_TRUE(press("SkinGetButton"));
    // The order matters: availability is asked first, and the item is tracked only once an
    // advertisement can be shown.
    EXPECT_EQ(callNames(since), (std::vector<std::string>{"isRewardedAvailable", "trackItem", "showRewarded",
                                                          "rewardedResult"}));
    EXPECT_EQ(placementCalls("isRewardedAvailable", UISkinOpenWindow::kRewardedPlacement, since), 1);
    EXPECT_EQ(calls("trackItem", "name", "CAT", since), 1);
    EXPECT_EQ(placementCalls("showRewarded", UISkinOpenWindow::kRewardedPlacement, since), 1);
    EXPECT_FALSE(window().IsShown());
    EXPECT_EQ(shop().ItemFor(Skin::cat)->State(), ESkinItemState::Selected);
    EXPECT_EQ(shop().ItemFor(Skin::defaultColored)->State(), ESkinItemState::Opened);
    // One digit per skin in list order, 3 for worn and 2 for owned. The string was 30000000000:
    // the cat at index 1 becomes 3 and the first skin drops from 3 to 2.
    EXPECT_EQ(stored(), "23000000000");
    EXPECT_EQ(SkinsController::Instance->playerSkinIndex(), 1);
    // The fallback of -1 is no skin index, so a key that was never written cannot pass for a
    // match.
    EXPECT_EQ(engine::Store::shared().getInt(SkinsController::kPlayerSkinKey, -1), 1);

    // The analytics record in the data folder holds the same calls, line for
    // line: the offer report, then the four calls of the watched offer.
    std::ifstream record(dataDir() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(record, line);)
        lines.push_back(line);
    // Compares the whole session, boot included, so a call that is missing from the file or
    // written twice shows up even outside the skin flow.
    ASSERT_EQ(lines.size(), sdk().calls().size());
    std::vector<std::string> skinFlow;
    for (const std::string& line : lines) {
        const nlohmann::json call = nlohmann::json::parse(line);
        // Calls without a placement yield an empty text here instead of throwing, and the filter
        // below then drops them unless they are trackItem.
        const std::string placement = call["args"].value("placement", "");
        if (call["call"] == "trackItem" || placement == UISkinOpenWindow::kRewardedPlacement)
            skinFlow.push_back(call["call"].get<std::string>());
    }
    EXPECT_EQ(skinFlow, (std::vector<std::string>{"rewardedOfferShown", "isRewardedAvailable", "trackItem",
                                                  "showRewarded", "rewardedResult"}));
}

TEST_F(SkinUnlockTest, DismissedRefusedOrMissingOffersLeaveTheSkinLocked) {
    struct Case {
        const char* what;
        const char* button;
        bool available;
        std::vector<std::string> sdkCalls;
    };
    // The expected calls show how far each path gets: dismissing never reaches the SDK, an
    // advertisement closed early goes through to its result, and a missing one stops after the
    // availability question, before the item is tracked.
    const Case cases[] = {
        {"dismissed", "SkinDismissButton", true, {}},
        {"advertisement closed early",
         "SkinGetButton",
         true,
         {"isRewardedAvailable", "trackItem", "showRewarded", "rewardedResult"}},
        {"no advertisement to show", "SkinGetButton", false, {"isRewardedAvailable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bootAtNumber(5);
        sdk().setRewardedAvailable(c.available);
        sdk().setRewardWatched(false);
        win();
        runSeconds(afterFill());
        ASSERT_TRUE(window().IsShown());
        const size_t since = mark();
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(callNames(since), c.sdkCalls);
        EXPECT_FALSE(window().IsShown()) << "either button hides the window";
        // Four levels before number 5 do not complete a block of five, so the cat is still locked
        // in the shop, not merely reachable, although the win screen has offered it.
        EXPECT_EQ(shop().ItemFor(Skin::cat)->State(), ESkinItemState::Locked);
        EXPECT_EQ(stored(), "30000000000");
        EXPECT_EQ(SkinsController::Instance->playerSkinIndex(), 0);
        restartSession();
    }
}

TEST_F(SkinUnlockTest, TheFirstLevelOfABlockFillsPartWayWithoutAnOffer) {
    // Five levels come before number 6: the first block is complete, the next skin is the one at
    // index 2, and its own block starts again at 0 %.
    bootAtNumber(6);
    win();
    EXPECT_EQ(display().skin.SkinName(), Skin::creature);
    EXPECT_EQ(percent(), "0%");
    const size_t since = mark();
    // The extra second would reveal an offer or a hidden display that comes late, after the fill
    // has ended.
    runSeconds(afterFill() + 1.0);
    EXPECT_EQ(percent(), "20%");
    EXPECT_FLOAT_EQ(display().fore->fillAmount(), 0.2f);
    EXPECT_TRUE(display().gameObject().activeInHierarchy()) << "the bar stays at its new progress";
    EXPECT_FALSE(window().IsShown());
    EXPECT_EQ(placementCalls("rewardedOfferShown", UISkinOpenWindow::kRewardedPlacement, since), 0);
}

TEST_F(SkinUnlockTest, ABlockOfThreeFillsTo99PercentAndStillOffers) {
    bootAtNumber(3);
    // Set between the boot and the win: the shop has to exist, and the progress must be worked out
    // with the new length. Two of three levels are 66.7 %, cut to 66, and one level more adds
    // 33.3, cut to 33, which makes 99 and not 100.
    shop().openEachLvl = 3; // two levels before this one: the end of the first block of three
    win();
    EXPECT_EQ(percent(), "66%");
    runSeconds(afterFill());
    EXPECT_EQ(percent(), "99%");
    EXPECT_TRUE(window().IsShown());
    EXPECT_EQ(window().preview->label->text, "CAT");
}

TEST_F(SkinUnlockTest, NothingLeftToReachHidesTheDisplay) {
    // Fifty levels before this one are ten blocks of five, which reach the ten skins after the
    // first. None is left to fill toward.
    bootAtNumber(51);
    win();
    EXPECT_FALSE(display().gameObject().activeSelf());
    runSeconds(afterFill());
    EXPECT_FALSE(window().IsShown());
}

TEST_F(SkinUnlockTest, EachShowingAnswersOnceAndOnlyItsOwnCallback) {
    bootAtNumber(1);
    UISkinOpenWindow& w = window();
    EXPECT_FALSE(w.IsShown()) << "hidden from its creation";
    std::vector<std::pair<int, bool>> answers;
    // The window is shown twice without a press in between. The second showing takes the place of
    // the first, whose callback must then stay silent.
    w.Show(ShopSkins()[2], [&](bool r) { answers.push_back({1, r}); });
    w.Show(ShopSkins()[3], [&](bool r) { answers.push_back({2, r}); });
    EXPECT_EQ(w.preview->label->text, "ICE CREAM");
    ASSERT_TRUE(press("SkinDismissButton"));
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_FALSE(press("SkinDismissButton")) << "hidden after the answer";

    // A get press with nobody to show the advertisement: no answer ever.
    UISkinOpenWindow::skinOpenAction.clear();
    // With the action's subscribers cleared, nobody can carry out the request or report a result.
    // The press still hides the window.
    w.Show(ShopSkins()[4], [&](bool r) { answers.push_back({3, r}); });
    ASSERT_TRUE(press("SkinGetButton"));
    EXPECT_FALSE(w.IsShown());
    // An old binding pressed through the button directly answers nothing either.
    w.gameObject().setActive(true);
    // The window was hidden, so it is switched on by hand, and click() goes straight to the button
    // without the lookup that press() does. The answer count must remain at the one from the
    // second showing.
    w.dismissButton->click();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SkinUnlockTest, APreviewShowsOnlyTheObjectsOfItsSkin) {
    bootAtNumber(1);
    engine::GameObject* root = engine::GameObject::create("Preview");
    engine::GameObject* catA = engine::GameObject::create("CatA", root);
    engine::GameObject* catB = engine::GameObject::create("CatB", root);
    engine::GameObject* skull = engine::GameObject::create("Skull", root);
    // Targets and the skull's inactive state are set before the preview component is added, so it
    // finds them complete whenever it collects its items.
    catA->addComponent<UISkinPreviewItem>()->target = Skin::cat;
    catB->addComponent<UISkinPreviewItem>()->target = Skin::cat;
    skull->addComponent<UISkinPreviewItem>()->target = Skin::skull;
    skull->setActive(false);
    auto* preview = root->addComponent<UISkinPreview>();
    preview->label = engine::GameObject::create("Label", root)->addComponent<engine::Text>();

    preview->UpdatePreview(ShopSkins()[1]);
    EXPECT_TRUE(catA->activeSelf());
    EXPECT_TRUE(catB->activeSelf());
    EXPECT_FALSE(skull->activeSelf());
    EXPECT_EQ(preview->items[Skin::skull].size(), 1u) << "inactive preview objects are collected too";
    // Index 10 is the skull, whose object was inactive from the start. The preview must switch it
    // on as well as hide both cat objects.
    preview->UpdatePreview(ShopSkins()[10]);
    EXPECT_FALSE(catA->activeSelf());
    EXPECT_TRUE(skull->activeSelf());
    // A skin without preview objects hides the shown ones and changes the label only.
    preview->UpdatePreview(ShopSkins()[5]);
    EXPECT_FALSE(skull->activeSelf());
    EXPECT_EQ(preview->label->text, "RABBIT");
    EXPECT_EQ(preview->selected, Skin::rabbit);
}

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: for x ranges 0
// to 100 and 100 to 200 the test 100 < 100 fails.
bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
// Two opposite corners are enough, because the rectangles are parallel to the axes.
bool inside(const engine::UiRect& outer, const engine::UiRect& r) {
    return outer.contains(r.min) && outer.contains(r.max);
}
// The object must have a RectTransform, as the component is used without a null check.
engine::UiRect rectOf(const engine::GameObject& o) {
    return o.getComponent<engine::RectTransform>()->canvasRect();
}
// Searches direct children only and returns the first of that name, or nullptr, which the caller
// has to check before it uses the result.
const engine::GameObject* child(const engine::GameObject& parent, const std::string& name) {
    for (const engine::GameObject* c : parent.children())
        if (c->name() == name)
            return c;
    return nullptr;
}

} // namespace

TEST_F(SkinUnlockTest, ShopWindowAndProgressAreLaidOutForBothOrientations) {
    bootAtNumber(1);
    const engine::GameObject& shopScreen = shop().gameObject();
    const engine::GameObject* previewBox = child(shopScreen, "PreviewBox");
    const engine::GameObject* grid = child(shopScreen, "SkinGrid");
    const engine::GameObject* back = child(shopScreen, "ShopCloseButton");
    const engine::GameObject* winTitle = child(*screens().winScreenUI, "Title");
    const engine::GameObject* next = child(*screens().winScreenUI, "NextLevelButton");
    // The pointers are dereferenced for every screen size below, so a missing object has to end
    // the test here.
    ASSERT_TRUE(previewBox && grid && back && winTitle && next);
    struct Size {
        int w, h;
        size_t rows;
    };
    for (const Size& s :
         {Size{1080, 1920, 3}, Size{1080, 2400, 3}, Size{1280, 720, 2}, Size{2400, 1080, 2}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        // No frame runs between this call and the reads below, so the rectangles have to follow
        // the new screen size at once. The shop and the offer window are measured while hidden.
        engine::Camera::setScreenSize(s.w, s.h);
        const engine::UiRect canvas = rectOf(screens().gameObject());
        std::vector<float> rowHeights;
        for (const auto& item : shop().items) {
            const engine::UiRect tile = rectOf(item->gameObject());
            EXPECT_TRUE(inside(canvas, tile));
            EXPECT_FALSE(overlap(tile, rectOf(*previewBox))) << SkinNameText(item->Data().SkinName());
            EXPECT_FALSE(overlap(tile, rectOf(*back)));
            for (const auto& other : shop().items)
                if (other.get() != item.get()) {
                    EXPECT_FALSE(overlap(tile, rectOf(other->gameObject())));
                }
            const float y = tile.center().y;
            // Tiles of one row must have exactly the same centre height, so the number of distinct
            // heights is the number of rows: three in portrait, two in landscape.
            if (std::find(rowHeights.begin(), rowHeights.end(), y) == rowHeights.end())
                rowHeights.push_back(y);
        }
        EXPECT_EQ(rowHeights.size(), s.rows);
        EXPECT_TRUE(inside(canvas, rectOf(*previewBox)));

        const engine::UiRect progress = rectOf(display().gameObject());
        EXPECT_TRUE(inside(canvas, progress));
        EXPECT_FALSE(overlap(progress, rectOf(*next)));
        EXPECT_FALSE(overlap(progress, rectOf(*winTitle)));

        const engine::UiRect get = rectOf(window().getButton->gameObject());
        const engine::UiRect dismiss = rectOf(window().dismissButton->gameObject());
        // The card is taken by position, as the window's first child, so another child placed
        // before it would be measured in its stead.
        const engine::UiRect card = rectOf(*window().gameObject().children().front());
        EXPECT_TRUE(inside(canvas, card));
        EXPECT_TRUE(inside(card, get));
        EXPECT_TRUE(inside(card, dismiss));
        EXPECT_FALSE(overlap(get, dismiss));
    }
    // The screen size belongs to the class and outlives this test, so the portrait size is put
    // back for the tests that follow. Failed expectations in the loop do not skip this line.
    engine::Camera::setScreenSize(1080, 1920);
}
