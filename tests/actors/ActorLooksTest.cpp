// Worm colours and skins: the colour pool, the head's skin switcher, the
// player's skin on head and tail, and the small colour components.
#include <set>
#include <string>
#include <vector>

#include "actors/ActorMaterialsController.h"
#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "actors/ColorBlender.h"
#include "actors/ConstantColorBlender.h"
#include "actors/DefaultColorsRestorer.h"
#include "actors/PlayerLevelFixture.h"
#include "actors/RandomColorOnStart.h"
#include "actors/SkinsController.h"
#include "actors/WormsMaterialsSO.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"

using namespace orbit_test;

namespace {

// Builds a palette whose materials are named C0, C1, C2 and so on by their place in the list, so a
// test can tell by name which colour it was handed. An empty list gives an empty palette to fill
// by hand.
std::shared_ptr<WormsMaterialsSO> colours(std::initializer_list<glm::vec4> list) {
    auto so = std::make_shared<WormsMaterialsSO>();
    int i = 0;
    for (const glm::vec4& c : list)
        so->materials.push_back(engine::Material::make("C" + std::to_string(i++), c));
    return so;
}

class LooksTest : public ::testing::Test {
protected:
    // A fixed seed makes the shuffles the same on each run; tests that need several different
    // shuffles seed again themselves.
    void SetUp() override { engine::Random::seed(7); }
    // Makes a controller with the given palette and level colour. Both are assigned while the
    // construction scope is still open, so they are in place before it closes. The world owns the
    // object; a test that makes several controllers destroys each one before the next.
    ActorMaterialsController* controller(std::shared_ptr<WormsMaterialsSO> so, glm::vec4 level) {
        engine::GameObject* g = world.createObject("Looks");
        engine::ConstructionScope scope(world);
        auto* c = g->addComponent<ActorMaterialsController>();
        c->materialsSO = std::move(so);
        c->thisLevelMainMaterial = engine::Material::make("Level", level);
        return c;
    }
    engine::World world;
    engine::LogCapture log;
};

} // namespace

TEST_F(LooksTest, TheColourQueueRefillsInTheSameOrderWhenUsedUp) {
    auto* c = controller(colours({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), {0.5f, 0.5f, 0.5f, 1});
    const engine::MaterialPtr a = c->GetRandomMaterial(), b = c->GetRandomMaterial(),
                              d = c->GetRandomMaterial();
    // The three draws are compared as pointers: each colour must come out once before one repeats.
    // The fourth and fifth draws then give the first and second again, so a refill keeps the order
    // and does not shuffle anew.
    EXPECT_NE(a, b);
    EXPECT_NE(b, d);
    EXPECT_NE(a, d);
    EXPECT_EQ(c->GetRandomMaterial(), a);
    EXPECT_EQ(c->GetRandomMaterial(), b);
}

TEST_F(LooksTest, AFirstColourCloseToTheLevelsIsShuffledAway) {
    const glm::vec4 level{0.5f, 0.5f, 0.5f, 1.f};
    struct Case {
        const char* what;
        glm::vec4 near;
        bool rejected;
    };
    // Against the level's 0.5, the first row is off by 0.15, 0.15 and 0.19, all within the
    // tolerance of 0.2. The last row is off by 0.25 in red, and that one channel is enough to make
    // the colours differ although green and blue are equal.
    const Case cases[] = {
        {"within 0.2 in red, green and blue", {0.65f, 0.35f, 0.69f, 1.f}, true},
        {"exactly 0.2 away counts as close", {0.7f, 0.3f, 0.5f, 1.f}, true},
        {"a difference in alpha alone does not count", {0.5f, 0.5f, 0.5f, 0.f}, true},
        {"0.25 away in one channel is far enough", {0.75f, 0.5f, 0.5f, 1.f}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(ActorMaterialsController::ColorEquals(k.near, level, 0.2f), k.rejected);
        // With only that colour and far ones, the first handed out is never it when it is close.
        for (int run = 0; run < 20; ++run) {
            // The three other colours are 0.5 away from the level in each channel, so there is a
            // valid first colour to find. Twenty runs continue the same random sequence and so try
            // different shuffles.
            auto* c = controller(colours({k.near, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}), level);
            const engine::MaterialPtr first = c->GetRandomMaterial();
            // For a colour that is far enough nothing is checked here, since it may come first or
            // not as the shuffle falls.
            if (k.rejected) {
                EXPECT_NE(first->name, "C0");
            }
            engine::destroy(&c->gameObject());
            world.runFrames(1);
        }
    }
}

TEST_F(LooksTest, WhenEveryColourIsCloseToTheLevelsTheShuffleStillEnds) {
    // The two colours are 0 and 0.05 away from the level's, so no order puts an acceptable one
    // first. The search has to give up after a limited number of shuffles, hand out a close colour
    // all the same and log the warning.
    auto* c = controller(colours({{0.5f, 0.5f, 0.5f, 1}, {0.55f, 0.5f, 0.5f, 1}}), {0.5f, 0.5f, 0.5f, 1});
    EXPECT_NE(c->GetRandomMaterial(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "every worm colour is close to the level's"));
}

TEST_F(LooksTest, AfterManyCloseShufflesTheOneFarColourComesFirst) {
    // Twelve colours, eleven of them close to the level's: whatever the shuffles
    // give, the far one is handed out first.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // One plain shuffle of twelve colours would put the far one first only about one time in
        // twelve, so thirty seeds in a row cannot pass by luck. The seed is printed on failure to
        // repeat the case.
        engine::Random::seed(seed);
        auto so = colours({});
        // These are 0.05 from the level in blue alone, well inside the tolerance, and share one
        // name because only "Far" has to be recognised.
        for (int i = 0; i < 11; ++i)
            so->materials.push_back(engine::Material::make("Close", {0.5f, 0.5f, 0.55f, 1}));
        so->materials.push_back(engine::Material::make("Far", {1, 0, 0, 1}));
        auto* c = controller(so, {0.5f, 0.5f, 0.5f, 1});
        EXPECT_EQ(c->GetRandomMaterial()->name, "Far") << seed;
        engine::destroy(&c->gameObject());
        world.runFrames(1);
    }
}

TEST_F(LooksTest, ColoursCloseToTheFoodsAreNeverHandedOutWhileAnotherIsLeft) {
    const glm::vec4 level{0.5f, 0.5f, 0.5f, 1.f};
    struct Case {
        const char* what;
        std::vector<glm::vec4> foods;
        std::set<std::string> never; // colours of {C0 red, C1 orange, C2 blue, C3 grey}
    };
    // The orange food differs from C1 only by 0.05 in green. The second food, a red, is near C0.
    // Green is near none of the four, so that row must behave like the one without food.
    const Case cases[] = {
        {"no food colour given", {}, {}},
        {"an orange food passes the orange worm over", {{1.f, 0.5f, 0.05f, 1.f}}, {"C1"}},
        {"two foods pass two colours over",
         {{1.f, 0.5f, 0.05f, 1.f}, {0.85f, 0.15f, 0.1f, 1.f}},
         {"C0", "C1"}},
        {"a food unlike every worm passes none over", {{0.f, 1.f, 0.f, 1.f}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            engine::Random::seed(seed);
            auto* c = controller(
                colours({{0.92f, 0.16f, 0.18f, 1}, {1, 0.55f, 0.05f, 1}, {0, 0, 1, 1}, level}), level);
            // Assigned after controller() has returned, so the test relies on the food colours
            // being taken into account when a colour is asked for, not when the controller is
            // made.
            c->foodColours = k.foods;
            std::set<std::string> given;
            // Twelve draws go three times round a pool of four, or six times round the two colours
            // left by the two-food row, so each permitted colour has its turn and a forbidden one
            // would show up after a refill too.
            for (int i = 0; i < 12; ++i) {
                const engine::MaterialPtr m = c->GetRandomMaterial();
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(k.never.count(m->name), 0u) << m->name << " handed out, seed " << seed;
                // C3 is the level's own colour. It is barred from the first place only; the size
                // check below needs it to be handed out later.
                if (i == 0) {
                    EXPECT_NE(m->name, "C3") << "the first colour stays unlike the level's";
                }
                given.insert(m->name);
            }
            // Each colour must be either given or forbidden: with the orange food, three names
            // given and one forbidden make 4. A permitted colour that never came would leave the
            // sum at 3.
            EXPECT_EQ(given.size() + k.never.size(), 4u) << "every other colour still comes round";
            engine::destroy(&c->gameObject());
            world.runFrames(1);
        }
    }
}

TEST_F(LooksTest, CloseToTheFoodIsACiede2000DifferenceOfTwentyOrLess) {
    struct Case {
        const char* what;
        glm::vec4 worm, food;
        bool closeSeenNormally, closeSeenByTheColourBlind;
    };
    // The lime and sea green rows are the ones that show what the flag does: far from the food to
    // normal sight, close once colour deficiencies are considered. Navy against gold stays apart
    // both ways, which guards against a setting that calls everything close.
    const Case cases[] = {
        // Apart by more than 0.2 in blue, yet the same pink-red at a glance.
        {"magenta by the berry", {0.95f, 0.2f, 0.75f, 1}, {0.85f, 0.1f, 0.35f, 1}, true, true},
        {"gold by the pumpkin", {0.7f, 0.45f, 0.15f, 1}, {1.f, 0.5f, 0.05f, 1}, true, true},
        {"red by the ladybirds", {0.92f, 0.16f, 0.18f, 1}, {0.85f, 0.15f, 0.1f, 1}, true, true},
        {"lime by the golden points", {0.6f, 0.95f, 0.12f, 1}, {1.f, 0.85f, 0.2f, 1}, false, true},
        // Told apart by hue only: red-green blind players lose it.
        {"sea green by the berry", {0.f, 0.667f, 0.5f, 1}, {0.85f, 0.1f, 0.35f, 1}, false, true},
        {"navy by the golden points", {0.1f, 0.12f, 0.45f, 1}, {1.f, 0.85f, 0.2f, 1}, false, false},
    };
    // The palette and the level colour play no part here; the controller is needed only for
    // IsCloseToFood and its flag.
    auto* c = controller(colours({{0, 0, 1, 1}}), {0.5f, 0.5f, 0.5f, 1});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->foodJudgedUnderColourDeficiencies = false;
        EXPECT_EQ(c->IsCloseToFood(k.worm, k.food), k.closeSeenNormally);
        // With the arguments swapped the answer must be the same, so callers need not mind which
        // colour is the worm's.
        EXPECT_EQ(c->IsCloseToFood(k.food, k.worm), k.closeSeenNormally) << "either way round";
        // The flag is switched on the same controller between calls, so it has to be read at each
        // call and not remembered from the first.
        c->foodJudgedUnderColourDeficiencies = true;
        EXPECT_EQ(c->IsCloseToFood(k.worm, k.food), k.closeSeenByTheColourBlind);
    }
}

TEST_F(LooksTest, TheSafePalettePassesOverWhatTheColourBlindSeeAsTheFood) {
    // A sea green and a berry red: apart to most eyes, alike to the red-green blind.
    const glm::vec4 seaGreen{0.f, 0.667f, 0.5f, 1}, berry{0.85f, 0.1f, 0.35f, 1};
    for (bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "safe palette" : "standard palette");
        // The sea green becomes C0, the one in question; navy and near-white are there so that
        // colours remain when it is passed over.
        auto* c = controller(colours({seaGreen, {0.1f, 0.12f, 0.45f, 1}, {0.96f, 0.96f, 0.96f, 1}}),
                             {0.5f, 0.5f, 0.5f, 1});
        c->foodColours = {berry};
        c->foodJudgedUnderColourDeficiencies = safe;
        std::set<std::string> given;
        // Nine draws are three full rounds of three colours, or more than four rounds of two. A
        // set keeps each name once, so its size is the number of different colours given: 3
        // normally, 2 when C0 is left out.
        for (int i = 0; i < 9; ++i)
            given.insert(c->GetRandomMaterial()->name);
        EXPECT_EQ(given.count("C0"), safe ? 0u : 1u);
        EXPECT_EQ(given.size(), safe ? 2u : 3u);
        engine::destroy(&c->gameObject());
        world.runFrames(1);
    }
}

TEST_F(LooksTest, WhenEveryColourIsCloseToTheFoodTheyAreAllHandedOut) {
    // The food's green of 0.52 lies 0.02 and 0.03 from the two worms' and the level is blue, so it
    // is the food alone that rules both out. With nothing left to choose, two draws must still
    // each give a material and not null.
    auto* c = controller(colours({{1, 0.5f, 0, 1}, {1, 0.55f, 0.05f, 1}}), {0, 0, 1, 1});
    c->foodColours = {{1, 0.52f, 0.02f, 1}};
    EXPECT_NE(c->GetRandomMaterial(), nullptr);
    EXPECT_NE(c->GetRandomMaterial(), nullptr);
}

TEST_F(LooksTest, TheSkinSwitcherShowsOneSkinAndReportsABadIndex) {
    engine::GameObject* head = world.createObject("Head");
    auto* skin = head->addComponent<ActorSkin>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* s = world.createObject("Skin" + std::to_string(i), head);
        // Just the first skin is visible at the start, so ChangeSkin(2) has one object to hide and
        // another to show.
        s->setActive(i == 0);
        skin->skins.push_back(s);
    }
    skin->ChangeSkin(2);
    EXPECT_FALSE(skin->skins[0]->activeSelf());
    EXPECT_TRUE(skin->skins[2]->activeSelf());
    EXPECT_EQ(skin->ActiveSkin(), skin->skins[2]);
    EXPECT_EQ(skin->s_len, 3);
    skin->EnableSkin(false);
    EXPECT_FALSE(skin->skins[2]->activeSelf());
    // Shown again so that the bad index below has a visible skin to hide.
    skin->EnableSkin(true);

    // With three skins, 3 is the first index past the end. It is reported as an error and leaves
    // no skin visible, yet ActiveSkin() does not become null.
    skin->ChangeSkin(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Incorrect skin index: 3"));
    for (engine::GameObject* s : skin->skins)
        EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(skin->ActiveSkin(), skin->skins[2]) << "keeps its old, now hidden, object";
}

TEST_F(LooksTest, ATailPartSwapsItsSlotAndSwitchesSkins) {
    engine::GameObject* segment = world.createObject("Segment");
    auto* part = segment->addComponent<ActorTailPart>();
    auto* renderer = segment->addComponent<engine::MeshRenderer>();
    renderer->sharedMaterials = {engine::Material::make("Base", {1, 1, 1, 1}),
                                 engine::Material::make("Top", {1, 1, 1, 1})};
    part->renderersToSwapMaterial = {renderer};
    // Names the slot to replace in the renderer of the same position in the list above: slot 1, so
    // "Base" in slot 0 must survive the swap.
    part->materialIndex = {1};
    for (int i = 0; i < 2; ++i)
        part->skins.push_back(world.createObject("Skin" + std::to_string(i), segment));
    const engine::MaterialPtr red = engine::Material::make("Red", {1, 0, 0, 1});
    part->SwapMaterial(red);
    EXPECT_EQ(renderer->sharedMaterials[0]->name, "Base");
    EXPECT_EQ(renderer->sharedMaterials[1], red);
    part->ChangeSkin(0);
    EXPECT_TRUE(part->skins[0]->activeSelf());
    EXPECT_FALSE(part->skins[1]->activeSelf());
    // A tail part reports a bad index as a warning, whereas the head's switcher logs an error.
    part->ChangeSkin(5);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Incorrect skin index"));
}

TEST_F(LooksTest, TheBlenderBlendsForItsTimeThenKeepsTheDefaultColour) {
    engine::GameObject* g = world.createObject("Blended");
    auto* renderer = g->addComponent<engine::MeshRenderer>();
    const glm::vec4 own{0.2f, 0.4f, 0.6f, 1.f};
    renderer->sharedMaterials = {engine::Material::make("Own", own)};
    auto* blender = g->addComponent<ColorBlender>();
    blender->renderer = renderer;
    // One frame runs first so that the component is already going, with the renderer in its own
    // colour, when blending is asked for.
    world.runFrames(1);
    blender->interval = 0.2f;
    blender->StartBlending(1.f);
    EXPECT_TRUE(blender->blendingActive);
    // Half of the one second of blending has passed, so the colour must be on its way; the further
    // second below ends 1.5 s after the start, well past the end.
    world.runSeconds(0.5);
    EXPECT_NE(renderer->sharedMaterials[0]->color, own);
    world.runSeconds(1.0);
    EXPECT_FALSE(blender->blendingActive);
    EXPECT_EQ(renderer->sharedMaterials[0]->color, own);
    // Afterwards the default colour is kept in force.
    renderer->sharedMaterials[0]->color = {1, 1, 1, 1};
    world.runFrames(1);
    EXPECT_EQ(renderer->sharedMaterials[0]->color, own);
}

TEST_F(LooksTest, TheConstantBlenderAndTheRandomColourChangeOnlyTheirOwnCopy) {
    const engine::MaterialPtr shared = engine::Material::make("Shared", {0.5f, 0.5f, 0.5f, 1.f});
    engine::GameObject* a = world.createObject("Cycling");
    auto* ra = a->addComponent<engine::MeshRenderer>();
    // Both renderers start with the very same material object. A component that wrote to it
    // directly would recolour the other renderer too, which the check on shared->color would show.
    ra->sharedMaterials = {shared};
    auto* cycle = a->addComponent<ConstantColorBlender>();
    cycle->renderer = ra;
    engine::GameObject* b = world.createObject("Random");
    auto* rb = b->addComponent<engine::MeshRenderer>();
    rb->sharedMaterials = {shared};
    auto* random = b->addComponent<RandomColorOnStart>();
    random->renderer = rb;
    world.runSeconds(1.5);
    EXPECT_EQ(shared->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_NE(ra->sharedMaterials[0]->color, shared->color);
    const glm::vec4 c = rb->sharedMaterials[0]->color;
    EXPECT_NE(c, shared->color);
    EXPECT_FLOAT_EQ(c.a, 1.f);
    // The largest of red, green and blue is the colour's value in HSV terms, so this bounds how
    // dark a random colour may be. The 1e-4 allows for rounding in the conversion.
    EXPECT_GE(std::max({c.r, c.g, c.b}), 0.5f - 1e-4f) << "value at least 0.5";
}

TEST_F(LooksTest, TheRestorerPutsSharedColoursBackWhenCreated) {
    const engine::MaterialPtr m = engine::Material::make("Worm", {0.1f, 0.2f, 0.3f, 1.f});
    m->color = {1, 1, 1, 1}; // changed by an earlier level
    engine::GameObject* g = world.createObject("Restorer");
    DefaultColorsRestorer* restorer = nullptr;
    {
        engine::ConstructionScope scope(world);
        restorer = g->addComponent<DefaultColorsRestorer>();
        // The two lists go together by position: the first default colour belongs to the first
        // material. They are filled before the scope closes, and the colour is checked straight
        // after it with no frame run, so the restoring must happen on creation.
        restorer->changingSharedMaterials = {m};
        restorer->defaultAlbedosOfThatMaterials = {{0.1f, 0.2f, 0.3f, 1.f}};
    }
    EXPECT_EQ(m->color, glm::vec4(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_EQ(DefaultColorsRestorer::Instance.get(), restorer);
}

// ---------------------------------------------------------------- the player's looks in a level

class PlayerLooksTest : public PlayerLevelFixture {};

TEST_F(PlayerLooksTest, ThePlainSkinColoursHeadAndTailWithTheFirstColourUnlikeTheLevels) {
    ASSERT_TRUE(bootLevel());
    // The head's material is the reference for the whole worm: the checks below compare pointers,
    // so head, tail and segments must share one material object, not merely look alike.
    const engine::MaterialPtr colour = player().chosenMaterial;
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(player().renderersToSwapMaterials[0]->sharedMaterials[0], colour);
    EXPECT_EQ(tail().chosenMaterial, colour);
    EXPECT_FALSE(tail().customSkin);
    const engine::MaterialPtr level = ActorMaterialsController::Instance->thisLevelMainMaterial;
    EXPECT_FALSE(ActorMaterialsController::ColorEquals(colour->color, level->color, 0.2f));
    for (ActorTailPart* part : tail().parts) {
        EXPECT_EQ(part->renderersToSwapMaterial[0]->sharedMaterials[0], colour);
        EXPECT_TRUE(part->skins[0]->activeSelf());
    }
}

TEST_F(PlayerLooksTest, ACustomSkinDressesHeadAndEverySegmentAndSkinZeroRecoloursThemAll) {
    ASSERT_TRUE(bootLevel());
    SkinsController& skins = *SkinsController::Instance;
    skins.setPlayerSkinIndex(4);
    EXPECT_EQ(player().skinManager->ActiveSkin(), player().skinManager->skins[4]);
    EXPECT_TRUE(tail().customSkin);
    EXPECT_EQ(tail().skinIndex(), 4);
    for (ActorTailPart* part : tail().parts) {
        EXPECT_TRUE(part->skins[4]->activeSelf());
        EXPECT_FALSE(part->skins[0]->activeSelf());
    }
    // Added after the skin was chosen, so the tail has to remember the skin and dress the newcomer
    // itself; the switch to skin 0 below then covers this segment as well.
    tail().AddPart();
    EXPECT_TRUE(tail().parts.back()->skins[4]->activeSelf()) << "a new segment wears it too";

    // Taken before the return to skin 0, because that return draws another colour from the pool
    // and replaces chosenMaterial.
    const engine::MaterialPtr before = player().chosenMaterial;
    skins.setPlayerSkinIndex(0);
    const engine::MaterialPtr after = player().chosenMaterial;
    EXPECT_NE(after, before) << "one new colour";
    EXPECT_FALSE(tail().customSkin);
    EXPECT_EQ(player().skinManager->ActiveSkin(), player().skinManager->skins[0]);
    EXPECT_EQ(player().renderersToSwapMaterials[0]->sharedMaterials[0], after);
    for (ActorTailPart* part : tail().parts) {
        EXPECT_TRUE(part->skins[0]->activeSelf());
        EXPECT_EQ(part->renderersToSwapMaterial[0]->sharedMaterials[0], after);
    }
}

TEST_F(PlayerLooksTest, TheStoredSkinIsWornFromTheFirstFrame) {
    // Both stored values have to be set before the level boots, and they must agree: as the
    // out-of-range test shows, the shop's selection replaces a stored index that differs from it.
    engine::Store::shared().setInt("PlayerSkinIndex", 7);
    // The shop's ownership string agrees: the eighth entry (skin 7) is worn.
    engine::Store::shared().setString("SS_DATA", "20000003000");
    ASSERT_TRUE(bootLevel());
    EXPECT_EQ(player().skinManager->ActiveSkin(), player().skinManager->skins[7]);
    for (ActorTailPart* part : tail().parts)
        EXPECT_TRUE(part->skins[7]->activeSelf());
}

TEST_F(PlayerLooksTest, AStoredSkinOutOfRangeIsReportedByTheWorm) {
    engine::Store::shared().setInt("PlayerSkinIndex", 15);
    ASSERT_TRUE(bootLevel());
    // Passed on unchanged to the worm, which reports it; then the shop's
    // stored selection (a fresh install's: skin 0) replaces it.
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "Incorrect skin index: 15"));
    // The replacement reaches the store as well as the running game, so the 15 is gone from both.
    EXPECT_EQ(SkinsController::Instance->playerSkinIndex(), 0);
    EXPECT_EQ(engine::Store::shared().getInt("PlayerSkinIndex"), 0);
}

TEST_F(PlayerLooksTest, ADisabledWormNoLongerHearsSkinChanges) {
    ASSERT_TRUE(bootLevel());
    // Skin 3 is chosen while the worm is inactive, and the head must still show skin 0. After
    // reactivation a different index, 5, is used so that the second call is a real change and
    // proves the worm listens again.
    player().gameObject().setActive(false);
    SkinsController::Instance->setPlayerSkinIndex(3);
    EXPECT_EQ(player().skinManager->ActiveSkin(), player().skinManager->skins[0]);
    player().gameObject().setActive(true);
    SkinsController::Instance->setPlayerSkinIndex(5);
    EXPECT_EQ(player().skinManager->ActiveSkin(), player().skinManager->skins[5]);
}
