// The looks made by code behind the style names: eleven distinct skins,
// heads with faces, the accessories and items, the aliases content uses, and
// the documented list of styles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "render/art/Looks.h"

using namespace render;

namespace {

// What tells two looks apart at a glance: their shapes, colours and patterns.
std::string signature(const Look& look) {
    // Blend, motion and the other fields of a look are left out, so looks that differ only there
    // count as the same. The order of the parts matters.
    std::ostringstream s;
    for (const LookPart& p : look.parts) {
        // Colours are cut to steps of a twentieth, so near shades do not pass as different: 0.51
        // and 0.54 both become 10.
        s << static_cast<int>(p.shape) << ':' << static_cast<int>(p.pattern) << ':' << p.tint << ':'
          << static_cast<int>(p.color.r * 20) << ',' << static_cast<int>(p.color.g * 20) << ','
          << static_cast<int>(p.color.b * 20) << ';';
    }
    return s.str();
}

TEST(Looks, EverySkinHasAHeadAndASegmentLookAndTheyAreAllDifferent) {
    const std::vector<std::string>& skins = skinStyleNames();
    ASSERT_EQ(skins.size(), 11u);
    // Sets drop duplicates, so a size of eleven at the end means no two skins share a signature.
    // Heads are compared with heads and bodies with bodies; a head is not checked against a body.
    std::set<std::string> heads, bodies;
    for (const std::string& name : skins) {
        // The second argument picks the variant of a skin: true for the head, false for a body
        // segment.
        const Look* head = findLook("skin_" + name, true);
        const Look* body = findLook("skin_" + name, false);
        ASSERT_NE(head, nullptr) << name;
        ASSERT_NE(body, nullptr) << name;
        EXPECT_EQ(head->kind, LookKind::Skin);
        EXPECT_TRUE(head->shadow);
        EXPECT_FALSE(head->parts.empty());
        EXPECT_FALSE(body->parts.empty());
        // A head carries a face or features: more than one part.
        EXPECT_GT(head->parts.size(), 1u) << name;
        heads.insert(signature(*head));
        bodies.insert(signature(*body));
    }
    EXPECT_EQ(heads.size(), 11u);
    EXPECT_EQ(bodies.size(), 11u);
}

TEST(Looks, ThePlainSkinWearsTheWormColourAndTheOthersTheirOwn) {
    const Look* plain = findLook("skin_defaultColored", false);
    ASSERT_NE(plain, nullptr);
    // A fatal check, because the next line reads the first part and an empty look has none. The
    // plain segment is exactly one tinted part.
    ASSERT_EQ(plain->parts.size(), 1u);
    EXPECT_TRUE(plain->parts[0].tint);
    EXPECT_TRUE(findLook("skin_defaultColored", true)->parts[0].tint);
    for (const std::string& name : skinStyleNames()) {
        // The list holds the short style name, while the lookups above use the longer
        // "skin_defaultColored"; both fold to "default". This is the one skin whose first part is
        // tinted, so it has to be skipped.
        if (name == "default")
            continue;
        const Look* head = findLook("skin_" + name, true);
        // Custom skins come with a white material: their colours are their own.
        EXPECT_FALSE(head->parts[0].tint) << name;
    }
}

// Folding lowers the case and drops the family prefix, an "Fx" ending and inner underscores, so
// "fx_dig_out" and "digOutFx" meet at "digout". Prefixes can stack: "fx_powerup_glow" loses both
// and becomes "glow".
TEST(Looks, StyleNamesAreFoldedAsContentWritesThem) {
    EXPECT_EQ(canonicalStyle("skin_defaultColored"), "default");
    EXPECT_EQ(canonicalStyle("skin_Cat"), "cat");
    EXPECT_EQ(canonicalStyle("fx_speed"), "speed");
    EXPECT_EQ(canonicalStyle("speedFx"), "speed");
    EXPECT_EQ(canonicalStyle("fx_dig_out"), "digout");
    EXPECT_EQ(canonicalStyle("digOutFx"), "digout");
    EXPECT_EQ(canonicalStyle("finishFx"), "finish");
    EXPECT_EQ(canonicalStyle("food_spherePoint"), "spherepoint");
    EXPECT_EQ(canonicalStyle("food_watermelon"), "watermelon");
    EXPECT_EQ(canonicalStyle("powerup_sword"), "sword");
    EXPECT_EQ(canonicalStyle("fx_powerup_glow"), "glow");
    EXPECT_EQ(canonicalStyle("crown"), "crown");
    for (const char* style : {"crown", "helmet", "fx_speed", "speedFx", "sword", "shroom", "dig",
                              "powerup_dig", "digOutFx", "fx_dig_out", "finishFx", "food_spherePoint",
                              "food_berry", "food_pumpkin", "food_watermelon", "fx_powerup_glow"})
        EXPECT_NE(findLook(style, false), nullptr) << style;
}

TEST(Looks, UnknownAndEmptyStylesHaveNoLookSoThePlainShapeIsDrawn) {
    // A missing look is reported as null and not replaced by a default one, so callers have to
    // test the pointer. A bare "skin_" prefix with no name after it counts as unknown too.
    EXPECT_EQ(findLook("", false), nullptr);
    EXPECT_EQ(findLook("no_such_style", true), nullptr);
    EXPECT_EQ(findLook("skin_", false), nullptr);
}

TEST(Looks, ItemsAndEffectsHaveTheirKindAndMotion) {
    for (const char* name : {"sword", "shroom", "dig"}) {
        const Look* look = findLook(name, false);
        // Fatal, since the lines below read through the pointer; a missing style ends the whole
        // test and not just this round of the loop.
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->kind, LookKind::PowerUp) << name;
        EXPECT_EQ(look->motion, Motion::SpinBob) << name;
        EXPECT_GT(look->fitScale, 0.0f) << name;
    }
    for (const char* name : {"food_spherePoint", "food_berry", "food_pumpkin", "food_watermelon"})
        EXPECT_EQ(findLook(name, false)->kind, LookKind::Food) << name;
    EXPECT_EQ(findLook("fx_speed", false)->motion, Motion::Flicker);
    EXPECT_EQ(findLook("digOutFx", false)->motion, Motion::Burst);
    EXPECT_EQ(findLook("finishFx", false)->motion, Motion::Confetti);
    // The four kinds of food look different.
    std::set<std::string> foods;
    // Four different signatures are needed, so two foods that differ only in something the
    // signature leaves out would fail here.
    for (const char* name : {"food_spherePoint", "food_berry", "food_pumpkin", "food_watermelon"})
        foods.insert(signature(*findLook(name, false)));
    EXPECT_EQ(foods.size(), 4u);
}

TEST(Looks, TheCloudFadesWithItsMaterialAndThePreyIsUnlikeAnyWormOrFood) {
    const Look* cloud = findLook("raincloud", false);
    ASSERT_NE(cloud, nullptr);
    // Without this an empty look would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(cloud->parts.empty());
    for (const LookPart& part : cloud->parts) {
        // Every puff takes the material's colour, alpha included, and blends.
        EXPECT_TRUE(part.tint);
        EXPECT_EQ(part.blend, Blend::Alpha);
    }
    // Compares addresses, not contents: both names must lead to the same stored look, so an alias
    // may not be a separate copy. The same holds for "prey" and "prey_beetle" below.
    EXPECT_EQ(findLook("foodcloud", false), cloud);

    const Look* prey = findLook("prey_beetle", false);
    ASSERT_NE(prey, nullptr);
    EXPECT_EQ(findLook("prey", false), prey);
    EXPECT_EQ(prey->motion, Motion::Scuttle);
    EXPECT_TRUE(prey->shadow);
    // Gathers the heads and bodies of the eleven skins and the four foods, up to 26 signatures,
    // none of which may equal that of the prey.
    std::set<std::string> others;
    for (const std::string& name : skinStyleNames()) {
        others.insert(signature(*findLook("skin_" + name, true)));
        others.insert(signature(*findLook("skin_" + name, false)));
    }
    for (const char* name : {"food_spherePoint", "food_berry", "food_pumpkin", "food_watermelon"})
        others.insert(signature(*findLook(name, false)));
    EXPECT_EQ(others.count(signature(*prey)), 0u);
    // Legs: more parts than any food.
    EXPECT_GE(prey->parts.size(), 10u);
}

TEST(Looks, EveryStyleIsDocumented) {
    // Three parent_path calls climb from this source file through tests/render and tests to the
    // project root. The source tree must therefore still be reachable by the path it was compiled
    // with when the test runs.
    const std::filesystem::path doc =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "render" / "art" /
        "README-styles.md";
    std::ifstream in(doc);
    ASSERT_TRUE(in) << doc;
    std::stringstream text;
    text << in.rdbuf();
    // The backticks make the match exact: "dig" is not satisfied by an entry for "digout". A new
    // name in knownStyles() needs its entry in the document, but an entry for a style that no
    // longer exists goes unnoticed.
    for (const std::string& name : knownStyles())
        EXPECT_NE(text.str().find("`" + name + "`"), std::string::npos) << name << " is not in " << doc;
}

} // namespace
