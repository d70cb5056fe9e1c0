// The worn skin, its store key and the skin deal to the bots; the shared list shuffle.
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "actors/SkinsController.h"
#include "foundation/ListExtention.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"
#include "ui/SkinData.h"

namespace {

// Builds a controller on a chosen store state and checks which skins it deals to the bots, then
// that a change of the worn skin is stored, dealt and announced in that order. A test that wants a
// skin worn from the start writes PlayerSkinIndex before make(), because the deal is already in
// botSkins when make() returns. Store and random generator are shared, so the fixture reopens the
// one and seeds the other before each test. The list tests at the end use no fixture and seed the
// generator themselves.
class SkinsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Store::shared().openInMemory();
        engine::Random::seed(99);
    }
    void TearDown() override { engine::Store::shared().openInMemory(); }
    SkinsController* make(int total = 11) {
        engine::GameObject* g = world.createObject("Skins");
        // The total is written while this scope is still open, and the deal found after make()
        // follows it: make(2) with skin 1 worn leaves nothing to deal.
        engine::ConstructionScope scope(world);
        auto* c = g->addComponent<SkinsController>();
        c->totalSkinsAmount = total;
        return c;
    }
    static std::vector<int> deal(SkinsController& c) { return {c.botSkins.begin(), c.botSkins.end()}; }
    engine::World world;
};

} // namespace

TEST_F(SkinsControllerTest, AFirstRunWearsSkinZeroAndDealsEveryOtherSkin) {
    SkinsController* c = make();
    EXPECT_EQ(SkinsController::Instance.get(), c);
    EXPECT_EQ(c->playerSkinIndex(), 0);
    std::vector<int> dealt = deal(*c);
    std::sort(dealt.begin(), dealt.end());
    // Skin 0 is both the worn one and the plain look here, so only one of the eleven drops out and
    // 1 to 10 remain.
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(dealt, expected);
    EXPECT_EQ(c->s_cnt, 10);
}

TEST_F(SkinsControllerTest, ElevenSkinsWithThePlayerWearingFourDealNineAndTheTenthRequestDealsAgain) {
    engine::Store::shared().setInt("PlayerSkinIndex", 4);
    SkinsController* c = make(11);
    EXPECT_EQ(c->playerSkin, SkinsController::eSkinName::scaryface);
    std::vector<int> given;
    // Skin 0 is not dealt and skin 4 is worn, so eleven skins give nine requests before the deal
    // runs out.
    for (int i = 0; i < 9; ++i)
        given.push_back(c->GetSkinIndexForBot());
    std::vector<int> sorted = given;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(c->botSkins.empty());
    const int tenth = c->GetSkinIndexForBot();
    EXPECT_NE(tenth, 4);
    EXPECT_NE(tenth, 0);
    EXPECT_EQ(c->botSkins.size(), 8u) << "a fresh deal of nine, one taken";
}

TEST_F(SkinsControllerTest, ChangingTheSkinStoresItDealsAgainAndAnnouncesIt) {
    SkinsController* c = make();
    std::vector<int> heard;
    // The checks inside the listener run during setPlayerSkinIndex, which is what pins the order;
    // the list of heard values proves afterwards that the listener ran, and just once.
    c->onPlayerSkinChanged.add([&](int v) {
        heard.push_back(v);
        EXPECT_EQ(engine::Store::shared().getInt("PlayerSkinIndex"), v) << "stored before the news";
        EXPECT_EQ(std::count(c->botSkins.begin(), c->botSkins.end(), v), 0) << "dealt before the news";
    });
    // Two of the ten dealt skins are taken, leaving eight. The new deal leaves out 0 and 6 and has
    // nine, so the count tells a fresh deal from a leftover one.
    c->GetSkinIndexForBot();
    c->GetSkinIndexForBot();
    c->setPlayerSkinIndex(6);
    EXPECT_EQ(heard, std::vector<int>{6});
    EXPECT_EQ(c->botSkins.size(), 9u) << "what was left of the old deal is thrown away";
    EXPECT_EQ(engine::Store::shared().pendingChanges(), 0u) << "flushed at once";

    // Writing the skin already worn: no news, no write, the same deal.
    const std::vector<int> before = deal(*c);
    // With the key gone, a repeated write would show up as the key coming back.
    engine::Store::shared().deleteKey("PlayerSkinIndex");
    c->setPlayerSkinIndex(6);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(engine::Store::shared().hasKey("PlayerSkinIndex"));
    EXPECT_EQ(deal(*c), before);
}

TEST_F(SkinsControllerTest, WithNoSkinLeftToDealABotGetsThePlainLook) {
    engine::Store::shared().setInt("PlayerSkinIndex", 1);
    SkinsController* c = make(2);
    EXPECT_TRUE(c->botSkins.empty());
    EXPECT_EQ(c->GetSkinIndexForBot(), 0);
}

TEST_F(SkinsControllerTest, SkinDataReadsBackItsValues) {
    const SkinData data(SkinsController::eSkinName::rabbit, "rabbit_icon", "rabbit_outline", "Rabbit");
    EXPECT_EQ(data.SkinName(), SkinsController::eSkinName::rabbit);
    EXPECT_EQ(data.Sprite(), "rabbit_icon");
    EXPECT_EQ(data.Outline(), "rabbit_outline");
    EXPECT_EQ(data.Label(), "Rabbit");
    // Pins the number itself, so a state inserted ahead of Selected fails here.
    EXPECT_EQ(static_cast<int>(ESkinItemState::Selected), 3);
}

TEST(ListExtentionTest, EmptyAndSingleListsStayAndDrawNothing) {
    engine::Random::seed(5);
    const engine::Random::State state = engine::Random::state();
    std::vector<int> empty;
    std::vector<double> one{1.5};
    ListExtention::Shuffle(empty);
    ListExtention::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<double>{1.5});
    // An unchanged state shows that no number was drawn, so shuffling such a list does not shift
    // later draws from the shared generator.
    EXPECT_EQ(engine::Random::state(), state);
}

TEST(ListExtentionTest, AShuffleIsAPermutationDrawnFromTheSharedGenerator) {
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    engine::Random::seed(5);
    std::vector<int> a = list;
    ListExtention::Shuffle(a);
    engine::Random::seed(5);
    std::vector<int> b = list;
    ListExtention::Shuffle(b);
    EXPECT_EQ(a, b) << "the same seed deals the same";
    EXPECT_NE(a, list);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, list);
    // Fisher–Yates from the top: 19 draws for 20 elements.
    engine::Random::seed(5);
    std::vector<int> c = list;
    ListExtention::Shuffle(c);
    // Only holds the state the shuffle left behind; its own seed is overwritten on the next line.
    engine::RandomGenerator replay(0);
    replay.setState(engine::Random::state());
    engine::Random::seed(5);
    // Draws with upper bounds 20 down to 2, and a list of one needs none. One draw more or less in
    // the shuffle would leave a different state.
    for (int n = 20; n > 1; --n)
        engine::Random::range(0, n);
    EXPECT_EQ(engine::Random::state(), replay.state());
}
