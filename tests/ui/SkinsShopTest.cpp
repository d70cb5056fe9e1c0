// The skins shop in real level scenes: the ownership string, the tiles'
// states, presses, the shop's rewarded advertisement and the worn skin on the
// player's head and tail.
#include <string>
#include <vector>

#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "actors/Player.h"
#include "actors/SkinsController.h"
#include "actors/SnakeTail.h"
#include "content/screens/SkinScreens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/EventsSender.h"
#include "ui/ScreensFixture.h"
#include "ui/UISkinItem.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinPreview.h"
#include "ui/UISkinsShop.h"

using namespace orbit_test;
using Skin = SkinsController::eSkinName;

namespace {

// Checks that a skin's ownership stays the same in every place that holds it: the digit string in
// the store, the state of each shop tile, the index in SkinsController and the objects switched on
// along the player's worm. Tests put store values in place first, since the shop reads them during
// the boot, then open the shop, press tiles and compare the places again. Level progress adds a
// layer of its own, because it makes locked tiles reachable without writing the store. Two tests
// set the level counter directly to check the progress arithmetic over many block lengths.
class SkinsShopTest : public ScreensFixture {
protected:
    // Boots to the level of that number with the tutorial done (index 0: the first scene).
    void bootAtNumber(int number) {
        engine::Store::shared().setInt("TUTORIAL_BEATEN", 1);
        engine::Store::shared().flush();
        ASSERT_TRUE(bootToLevel(0, number)) << logText();
        runFrames(2);
        // The helpers below use shop() without a null check, so its presence is established once
        // here.
        ASSERT_NE(shop(), nullptr);
    }
    // Passing true includes inactive objects. The shop switches itself off after its first frame
    // and could not be found otherwise.
    UISkinsShop* shop() { return world().findObjectOfType<UISkinsShop>(true); }
    std::string stored() { return engine::Store::shared().getString(UISkinsShop::kDataKey, "<none>"); }
    // The states follow the order of the tiles, which is also the order of the digits in the
    // stored string.
    std::vector<ESkinItemState> states() {
        std::vector<ESkinItemState> out;
        for (const auto& item : shop()->items)
            out.push_back(item->State());
        return out;
    }
    // ItemFor() is dereferenced directly, so this is for skins that have a tile in the shop.
    ESkinItemState stateOf(Skin skin) { return shop()->ItemFor(skin)->State(); }
    SkinsController& skins() { return *SkinsController::Instance.get(); }
    void openShop() {
        screens().EnableShopUI();
        runFrames(1);
    }

    // Every part of the player's worm shows the skin of that index, and only it.
    void expectWorn(int index) {
        // The player and the tail are fetched anew on each call, since a test may have loaded
        // another level in between.
        Player* player = Player::Instance.get();
        ASSERT_NE(player, nullptr);
        ActorSkin* head = player->skinManager;
        ASSERT_NE(head, nullptr);
        // Both what the head reports as its active skin and the object that is really switched on
        // are checked, because one could change without the other.
        EXPECT_EQ(head->ActiveSkin(), head->skins[static_cast<size_t>(index)]);
        EXPECT_TRUE(head->skins[static_cast<size_t>(index)]->activeSelf());
        for (size_t i = 0; i < head->skins.size(); ++i)
            if (static_cast<int>(i) != index) {
                EXPECT_FALSE(head->skins[i]->activeSelf()) << "head skin " << i;
            }
        SnakeTail* tail = Player::_tail.get();
        ASSERT_NE(tail, nullptr);
        // Without this the loop over the segments would pass on a tail that has none.
        ASSERT_GT(tail->PartsCount(), 0);
        for (engine::Transform* segment : tail->snakeParts) {
            auto* part = segment->gameObject().getComponent<ActorTailPart>();
            ASSERT_NE(part, nullptr);
            for (size_t i = 0; i < part->skins.size(); ++i)
                EXPECT_EQ(part->skins[i]->activeSelf(), static_cast<int>(i) == index) << "segment skin " << i;
        }
    }
};

// Writes each state as the digit the store uses: 0 locked, 1 reachable, 2 owned, 3 worn. Tiles and
// stored string can then be compared as plain text.
std::string digits(const std::vector<ESkinItemState>& states) {
    std::string s;
    for (ESkinItemState st : states)
        s += static_cast<char>('0' + static_cast<int>(st));
    return s;
}

} // namespace

TEST_F(SkinsShopTest, AFreshInstallWearsTheFirstSkinAndLocksTheRestThenHidesTheShop) {
    bootAtNumber(1);
    EXPECT_EQ(stored(), "30000000000") << "one digit per skin: the first worn, the rest locked";
    EXPECT_EQ(digits(states()), "30000000000");
    // The first skin counts as opened with no level done, so the count starts at 1 and not at 0.
    EXPECT_EQ(shop()->openedCount, 1);
    EXPECT_EQ(skins().playerSkinIndex(), 0);
    EXPECT_EQ(shop()->selectedItem.get(), shop()->items[0].get());
    EXPECT_FALSE(shop()->gameObject().activeSelf()) << "the shop hides itself after its first frame";
    EXPECT_FALSE(shown("shopUI"));
    // The shop is hidden by its object being inactive, not by transparency, so it is fully visible
    // as soon as it is switched on.
    EXPECT_FLOAT_EQ(shop()->gameObject().getComponent<engine::CanvasGroup>()->alpha, 1.f);
    EXPECT_EQ(placementCalls("rewardedOfferShown", UISkinsShop::kRewardedPlacement), 0)
        << "nothing is reachable yet, so no offer";
    // Captions count the levels of each block; locked tiles cannot be pressed.
    EXPECT_EQ(shop()->items[0]->label->text, "LEVEL 0");
    // The entry's index times the block length: 3 times 5 levels is 15, and the first entry gives
    // 0.
    EXPECT_EQ(shop()->items[3]->label->text, "LEVEL 15");
    openShop();
    EXPECT_TRUE(shown("shopUI"));
    EXPECT_TRUE(press("UISkinItem:defaultColored")) << "the worn tile is pressable";
    // press() first waits out the short time in which a new screen ignores presses, so false here
    // means the tile itself cannot be pressed.
    EXPECT_FALSE(press("UISkinItem:cat")) << "a locked tile is not";
    EXPECT_TRUE(shop()->items[1]->locked->activeSelf());
    EXPECT_FALSE(shop()->items[1]->availible->activeSelf());
    EXPECT_TRUE(shop()->items[0]->selected->activeSelf());
    EXPECT_EQ(stored(), "30000000000") << "pressing the worn tile does nothing";
}

TEST_F(SkinsShopTest, LevelProgressMakesSkinsReachableAndReportsTheOffer) {
    // Level number 11: ten levels before it, two blocks of five done.
    bootAtNumber(11);
    // Ten levels make two full blocks of five, and the first skin is free: 10 / 5 + 1 = 3. The
    // tiles at index 1 and 2 therefore show 1 in the digits below.
    EXPECT_EQ(shop()->openedCount, 3);
    EXPECT_EQ(digits(states()), "31100000000");
    EXPECT_EQ(stored(), "30000000000") << "level-promoted states are shown, not written";
    // Counted from the start of the session, so a second report anywhere during the boot would
    // fail too.
    EXPECT_EQ(placementCalls("rewardedOfferShown", UISkinsShop::kRewardedPlacement), 1);
    UISkinItem* cat = shop()->ItemFor(Skin::cat);
    EXPECT_TRUE(cat->availible->activeSelf());
    EXPECT_FALSE(cat->locked->activeSelf());
    EXPECT_FALSE(cat->selected->activeSelf());
}

TEST_F(SkinsShopTest, AWatchedAdvertisementOpensAndPutsOnTheSkinAtOnceInTheMenu) {
    bootAtNumber(11);
    // A changed skin has to show at once in the menu, so the test first makes sure that the match
    // has not begun.
    ASSERT_EQ(stage(), eLevelStage::menu);
    expectWorn(0);
    sdk().setRewardedAvailable(true);
    sdk().setRewardWatched(true);
    openShop();
    const size_t since = mark();
    ASSERT_TRUE(press("UISkinItem:cat"));

    // The SDK saw the item, the advertisement and its result, in that order, and no availability test.
    std::vector<std::string> order;
    for (const auto& c : sdk().callsSince(since))
        order.push_back(c.call);
    EXPECT_EQ(order, (std::vector<std::string>{"trackItem", "showRewarded", "rewardedResult"}));
    EXPECT_EQ(calls("trackItem", "name", "CAT", since), 1);
    EXPECT_EQ(placementCalls("showRewarded", UISkinsShop::kRewardedPlacement, since), 1);

    EXPECT_EQ(stateOf(Skin::cat), ESkinItemState::Selected);
    EXPECT_EQ(stateOf(Skin::defaultColored), ESkinItemState::Opened);
    EXPECT_EQ(shop()->selectedItem.get(), shop()->ItemFor(Skin::cat));
    // The tiles read 3, 1, 1 and then zeros before the press. The cat becomes 3 and the first skin
    // 2, and since the whole list is written, the third skin's 1 reaches the store with them.
    EXPECT_EQ(stored(), "23100000000") << "the whole string, with the level-promoted digit as 1";
    EXPECT_EQ(skins().playerSkinIndex(), 1);
    EXPECT_EQ(engine::Store::shared().getInt(SkinsController::kPlayerSkinKey, -1), 1);
    EXPECT_EQ(shop()->preview->label->text, "CAT");
    // Right after the choice, before any further frame: head and every segment.
    expectWorn(1);

    // Back to an owned skin: a press puts it on, no advertisement.
    const size_t again = mark();
    ASSERT_TRUE(press("UISkinItem:defaultColored"));
    // An empty key makes calls() ignore the arguments, so an advertisement for any placement would
    // be counted.
    EXPECT_EQ(calls("showRewarded", "", "", again), 0);
    // Only the two digits involved trade places: the first skin is worn again and the cat stays
    // owned as 2.
    EXPECT_EQ(stored(), "32100000000");
    EXPECT_EQ(skins().playerSkinIndex(), 0);
    runFrames(1);
    expectWorn(0);
}

TEST_F(SkinsShopTest, ARefusedOrMissingAdvertisementChangesNothing) {
    struct Case {
        const char* what;
        bool available;
        bool watched;
    };
    for (const Case& c :
         {Case{"closed before the reward", true, false}, Case{"none to show", false, false}}) {
        SCOPED_TRACE(c.what);
        bootAtNumber(11);
        sdk().setRewardedAvailable(c.available);
        sdk().setRewardWatched(c.watched);
        openShop();
        const size_t since = mark();
        ASSERT_TRUE(press("UISkinItem:creature"));
        EXPECT_EQ(calls("trackItem", "name", "CREATURE", since), 1);
        EXPECT_EQ(placementCalls("showRewarded", UISkinsShop::kRewardedPlacement, since), 1)
            << "the shop's advertisement is asked for without an availability test";
        // A result is reported even when there was nothing to show, so both cases leave the same
        // calls behind.
        EXPECT_EQ(calls("rewardedResult", "placement", UISkinsShop::kRewardedPlacement, since), 1);
        EXPECT_EQ(digits(states()), "31100000000");
        // The tiles still show the two reachable skins while the store keeps its old string: a
        // failed attempt does not write the promoted digits either.
        EXPECT_EQ(stored(), "30000000000");
        EXPECT_EQ(skins().playerSkinIndex(), 0);
        // Either a missing key or a stored 0 is accepted, as both stand for the first skin.
        EXPECT_FALSE(engine::Store::shared().hasKey(SkinsController::kPlayerSkinKey) &&
                     engine::Store::shared().getInt(SkinsController::kPlayerSkinKey) != 0);
        EXPECT_TRUE(shop()->hasOpenTarget) << "the target waits for the next press";
        restartSession();
    }
}

TEST_F(SkinsShopTest, WithoutASubscriberAReachableTileDoesNothing) {
    // Five levels before number 6 complete one block, so the cat is reachable and its tile can be
    // pressed.
    bootAtNumber(6);
    // The analytics bridge switched off takes its subscriptions with it.
    EventsSender* bridge = world().findObjectOfType<EventsSender>();
    ASSERT_NE(bridge, nullptr);
    // One subscriber each, both gone once the bridge is disabled below, which shows that the
    // bridge is the only listener.
    EXPECT_EQ(UISkinsShop::skinOpenAction.count(), 1u);
    EXPECT_EQ(UISkinOpenWindow::skinOpenAction.count(), 1u);
    bridge->setEnabled(false);
    EXPECT_TRUE(UISkinsShop::skinOpenAction.empty());
    EXPECT_TRUE(UISkinOpenWindow::skinOpenAction.empty());
    openShop();
    const size_t since = mark();
    // The press itself succeeds. What is missing is a listener to ask for the advertisement, so
    // neither the tile nor the store may change.
    ASSERT_TRUE(press("UISkinItem:cat"));
    EXPECT_TRUE(sdk().callsSince(since).empty());
    EXPECT_EQ(stateOf(Skin::cat), ESkinItemState::Availible);
    EXPECT_EQ(stored(), "30000000000");
}

TEST_F(SkinsShopTest, TheStoredSelectionWinsOverTheStoredSkinIndex) {
    // The two keys contradict each other on purpose: the string marks index 3 as worn while the
    // index key says 7. After the boot the index key has to hold 3.
    engine::Store::shared().setString(UISkinsShop::kDataKey, "20030000000");
    engine::Store::shared().setInt(SkinsController::kPlayerSkinKey, 7);
    bootAtNumber(1);
    EXPECT_EQ(skins().playerSkinIndex(), static_cast<int>(Skin::icecream));
    EXPECT_EQ(engine::Store::shared().getInt(SkinsController::kPlayerSkinKey), 3);
    runFrames(1);
    expectWorn(3);
}

TEST_F(SkinsShopTest, DamagedOwnershipStringsAreReadSafely) {
    struct Case {
        const char* what;
        const char* stored;
        const char* shown;   // the tiles at level number 1
        int worn;            // skin index put on
        const char* warning; // a warning that must be logged, or ""
    };
    // Missing digits read as 0 and surplus ones are ignored. In the third case the first 3 wins,
    // the later one turns into 2, and the leading 0 shows as 1 because the first skin is reachable
    // without any level done. With no worn digit the first skin is put on while its tile keeps
    // showing 2.
    const Case cases[] = {
        {"shorter than the list", "23", "23000000000", 1, ""},
        {"no worn digit", "20000000000", "20000000000", 0, ""},
        {"two worn digits: the first counts", "03030000000", "13020000000", 1,
         "Skins shop: \"SS_DATA\" marks entry 3 worn besides entry 1; shown as owned"},
        {"a character that is no state", "3x200000000", "30200000000", 0,
         "Skins shop: \"SS_DATA\" holds 'x' at entry 1; read as locked"},
        {"longer than the list", "3000000000022", "30000000000", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Store::shared().setString(UISkinsShop::kDataKey, c.stored);
        bootAtNumber(1);
        EXPECT_EQ(digits(states()), c.shown);
        EXPECT_EQ(skins().playerSkinIndex(), c.worn);
        if (*c.warning) {
            EXPECT_TRUE(logged(engine::LogLevel::Warning, c.warning)) << logText();
        }
        // A full rewrite brings the string to the list's length.
        shop()->OpenSkin(ShopSkins()[10], true);
        // Putting on the last skin, index 10, rewrites all eleven digits, so the length is right
        // whether the string was too short or too long, and the final digit is the 3 just set.
        EXPECT_EQ(stored().size(), 11u) << stored();
        EXPECT_EQ(stored().back(), '3');
        restartSession();
    }
}

TEST_F(SkinsShopTest, OpenSkinWithoutSelectionReplacesOneDigitAndKeepsIt) {
    engine::Store::shared().setString(UISkinsShop::kDataKey, "3");
    bootAtNumber(1);
    shop()->OpenSkin(ShopSkins()[4], false);
    // The string grows only as far as index 4 needs: "3" is filled up with zeros to four digits
    // and the 2 follows. Opening without selecting does not rewrite the full list.
    EXPECT_EQ(stored(), "30002") << "a short string grows so that the digit is not dropped";
    EXPECT_EQ(stateOf(Skin::scaryface), ESkinItemState::Opened);
    EXPECT_EQ(skins().playerSkinIndex(), 0);
    // A skin the shop does not list is skipped with a warning.
    shop()->skins.pop_back();
    // Skins and tiles are shortened together so that the same index still means the same skin in
    // both lists.
    shop()->items.pop_back();
    shop()->OpenSkin(SkinData(Skin::skull, "", "", "SKULL"), true);
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "Skins shop: no tile for skin skull; it is not opened"));
    // The skin is skipped before anything is written, so the string is as it was.
    EXPECT_EQ(stored(), "30002");
}

TEST_F(SkinsShopTest, GetNextSkinAtTheBoundaryLevels) {
    struct Case {
        int each;
        int levelsBefore; // CurrentLevel
        int next;         // list index of the next skin, -1 none
        int from, to;
    };
    // The next index is the number of full blocks plus one: 9 levels in blocks of 5 give 1 + 1 =
    // 2, and 50 give 11, past the end of the list, hence -1. Percentages are cut twice: with 5 of
    // 6 levels the start is 83.3, cut to 83, and the step 16.7, cut to 16, so the end is 99. The
    // percentages are still filled in when no skin is left.
    const Case cases[] = {
        {5, 0, 1, 0, 20},     {5, 4, 1, 80, 100},  {5, 5, 2, 0, 20},    {5, 9, 2, 80, 100},
        {5, 49, 10, 80, 100}, {5, 50, -1, 0, 20},  {5, 120, -1, 0, 20}, {3, 2, 1, 66, 99},
        {3, 3, 2, 0, 33},     {6, 5, 1, 83, 99},   {7, 6, 1, 85, 99},   {1, 0, 1, 0, 100},
        {1, 9, 10, 0, 100},   {1, 10, -1, 0, 100},
    };
    engine::Store::shared().setInt("TUTORIAL_BEATEN", 1);
    ASSERT_TRUE(bootToLevel(0, 1));
    runFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE("each " + std::to_string(c.each) + ", levels before " + std::to_string(c.levelsBefore));
        // The counter is one above the number of levels done, and it must be set before the new
        // shop's first frame.
        GameManager::_currentLevelForSdkAndPlayer = c.levelsBefore + 1;
        // A shop of its own, started for real at its first frame.
        engine::GameObject* object = engine::GameObject::create("TestShop");
        auto* s = object->addComponent<UISkinsShop>();
        // All fields are filled before the frame below, in which the shop starts and builds its
        // tiles from them. The tile template is borrowed from the level's own shop.
        s->itemTemplate = shop()->itemTemplate;
        s->itemParent = object;
        s->openEachLvl = c.each;
        s->skins = ShopSkins();
        runFrames(1);
        const UISkinsShop::NextSkin next = s->GetNextSkin();
        EXPECT_EQ(next.found, c.next >= 0);
        // The expected index is -1 when nothing is left and must not be used to reach into the
        // list.
        if (c.next >= 0) {
            EXPECT_EQ(next.skin.SkinName(), ShopSkins()[static_cast<size_t>(c.next)].SkinName());
        }
        EXPECT_EQ(next.fromPercent, c.from);
        EXPECT_EQ(next.toPercent, c.to);
        // A test shop left behind would be another match for the lookup in shop(), which the next
        // case uses for its template.
        engine::destroy(object);
    }
}

TEST_F(SkinsShopTest, EveryBlockLengthReachesTheOfferAtItsLastLevel) {
    // The win screen offers the skin at 99 % or more; the two truncations may
    // lose one percent, never two.
    engine::Store::shared().setInt("TUTORIAL_BEATEN", 1);
    ASSERT_TRUE(bootToLevel(0, 1));
    runFrames(2);
    UISkinsShop* s = shop();
    // The range mixes lengths that divide 100 evenly with ones that do not, where the cut-off
    // fractions matter.
    for (int each = 1; each <= 200; ++each) {
        s->openEachLvl = each;
        // Equal to the block length, so each - 1 levels are done. For a length of 1 that is none,
        // and a single level fills the whole bar.
        GameManager::_currentLevelForSdkAndPlayer = each; // the last level of the first block
        const int to = s->GetNextSkin().toPercent;
        EXPECT_GE(to, 99) << "openEachLvl " << each;
        EXPECT_LE(to, 100) << "openEachLvl " << each;
    }
}

TEST_F(SkinsShopTest, ARetryKeepsTheWornSkinAndThePlainWormsColour) {
    // The plain coloured worm: the same colour on the retried level.
    bootAtNumber(2);
    ASSERT_NE(Player::Instance->chosenMaterial, nullptr);
    // Kept as a string of its own, because the player is looked up afresh after each level load.
    const std::string colour = Player::Instance->chosenMaterial->name;
    // Several retries, since a colour picked anew each time could match once by chance.
    for (int retry = 0; retry < 3; ++retry) {
        gameManager()->SetLevel(2);
        runFrames(3);
        ASSERT_NE(Player::Instance.get(), nullptr);
        ASSERT_NE(Player::Instance->chosenMaterial, nullptr);
        EXPECT_EQ(Player::Instance->chosenMaterial->name, colour) << "retry " << retry;
        expectWorn(0);
    }

    // A chosen skin is worn again on the retried and on the next level.
    shop()->OpenSkin(ShopSkins()[1], true);
    expectWorn(1);
    gameManager()->SetLevel(2);
    runFrames(3);
    EXPECT_EQ(SkinsController::Instance->playerSkinIndex(), 1);
    expectWorn(1);
    gameManager()->SetLevel(1);
    runFrames(3);
    EXPECT_EQ(SkinsController::Instance->playerSkinIndex(), 1);
    // The index alone would not show that the newly loaded worm wears the skin, so head and
    // segments are checked after each load.
    expectWorn(1);
}
