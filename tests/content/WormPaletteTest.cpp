// The worm colours against the food's colour, as players see them: every worm
// colour of both palettes is far from the food (CIEDE2000 above 20), and the
// colour-blind-safe palette stays far from the food and its colours stay
// apart from each other under simulated protanopia, deuteranopia and
// tritanopia (Machado, Oliveira and Fernandes 2009, severity 1, applied to
// linear RGB). On every level scene, with each food the settings can name,
// every colour a worm can wear there is far from every food the scene
// places (the points and, on a prey level, the preys).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "actors/ActorMaterialsController.h"
#include "config/GameSettings.h"
#include "content/actors/ActorContent.h"
#include "content/bots/LevelModeContent.h"
#include "content/scenes/Scenes.h"
#include "items/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/ColourDifference.h"
#include "platform/graphics/Renderers.h"
#include "support/GameFixture.h"

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;
using Rgb = std::array<double, 3>;

struct Vision {
    const char* name;
    bool normal;
    Mat3 m;
};

const Vision kVisions[] = {
    {"normal", true, {}},
    {"protanopia",
     false,
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     false,
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     false,
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Rgb seenBy(const Vision& v, const glm::vec4& c) {
    Rgb srgb{c.r, c.g, c.b};
    if (v.normal)
        return srgb;
    Rgb lin{engine::srgbToLinear(srgb[0]), engine::srgbToLinear(srgb[1]), engine::srgbToLinear(srgb[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = engine::linearToSrgb(v.m[i][0] * lin[0] + v.m[i][1] * lin[1] + v.m[i][2] * lin[2]);
    return out;
}

double difference(const Vision& v, const glm::vec4& a, const glm::vec4& b) {
    const Rgb sa = seenBy(v, a), sb = seenBy(v, b);
    return engine::colourDifference(glm::vec4(sa[0], sa[1], sa[2], 1.0), glm::vec4(sb[0], sb[1], sb[2], 1.0));
}

// Clear apart from the food.
constexpr double kFromFood = 20.0;
// Two worms of the safe palette still told apart.
constexpr double kBetweenWorms = 10.0;

TEST(WormPalette, EveryWormColourIsFarFromTheFoodInBothPalettes) {
    for (bool safe : {false, true}) {
        const std::vector<glm::vec4> colours = wormPalette(safe);
        ASSERT_EQ(colours.size(), 16u);
        for (size_t i = 0; i < colours.size(); ++i)
            EXPECT_GT(difference(kVisions[0], colours[i], foodColour()), kFromFood)
                << (safe ? "safe" : "standard") << " colour " << i;
    }
}

TEST(WormPalette, SafePaletteStaysApartUnderColourVisionDeficiencies) {
    const std::vector<glm::vec4> colours = wormPalette(true);
    for (const Vision& v : kVisions) {
        double closest = 1e9;
        for (size_t i = 0; i < colours.size(); ++i) {
            EXPECT_GT(difference(v, colours[i], foodColour()), kFromFood) << v.name << ": colour " << i;
            for (size_t j = i + 1; j < colours.size(); ++j)
                closest = std::min(closest, difference(v, colours[i], colours[j]));
        }
        EXPECT_GT(closest, kBetweenWorms) << v.name;
    }
}

TEST(WormPalette, TheStandardPaletteFailsWhereTheSafeOneHolds) {
    // The check has teeth: the standard palette has colours that the
    // deficiencies bring together.
    const std::vector<glm::vec4> colours = wormPalette(false);
    double closest = 1e9;
    for (const Vision& v : kVisions)
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j)
                closest = std::min(closest, difference(v, colours[i], colours[j]));
    EXPECT_LT(closest, kBetweenWorms);
}

// ---- on the level scenes ----

// The colour of the food a pool of the level hands out (its look's colour).
glm::vec4 placedColour(ObjectPooler& pool, const char* poolName) {
    engine::GameObject* food = pool.SpawnFromPool(poolName, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_NE(food, nullptr) << poolName;
    if (!food)
        return glm::vec4(0.f);
    auto* renderer = food->getComponentInChildren<engine::MeshRenderer>(true);
    EXPECT_NE(renderer, nullptr) << poolName;
    const glm::vec4 colour =
        renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->color : glm::vec4(0.f);
    pool.ReturnToPool(food);
    return colour;
}

class WormPaletteOnLevels : public orbit_test::GameFixture,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(WormPaletteOnLevels, EveryWornColourIsFarFromEveryFoodTheLevelPlaces) {
    const std::string foodName = GetParam();
    setRemoteDocument("generalSettings", std::string(R"({"pointsPrefabName": ")") + foodName + "\"}");
    ASSERT_TRUE(boot()) << logText();
    const std::vector<std::string>& scenes = levelSceneNames();
    ASSERT_EQ(scenes.size(), 12u) << "the ten levels and the two extra scenes";
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        world().loadScene(scene);
        finishFrame();
        ASSERT_EQ(activeScene(), scene);
        ObjectPooler* pool = ObjectPooler::Instance.get();
        ActorMaterialsController* colours = ActorMaterialsController::Instance.get();
        ASSERT_NE(pool, nullptr);
        ASSERT_NE(colours, nullptr);

        // The foods the scene places, from its pools.
        std::vector<glm::vec4> foods = {placedColour(*pool, ObjectPooler::kPoints)};
        EXPECT_EQ(foods.front(), foodColourOf(foodName)) << "the settings' food is the points";
        const bool prey = levelKindOf(scene) == LevelKind::prey;
        EXPECT_EQ(pool->hasPool(ObjectPooler::kPreys), prey);
        if (pool->hasPool(ObjectPooler::kPreys))
            foods.push_back(placedColour(*pool, ObjectPooler::kPreys));
        // The colour order knows them all.
        for (const glm::vec4& food : foods)
            EXPECT_NE(std::find(colours->foodColours.begin(), colours->foodColours.end(), food),
                      colours->foodColours.end());

        for (bool safe : {false, true}) {
            SCOPED_TRACE(safe ? "safe palette" : "standard palette");
            GameSettings::SetSafePalette(safe);
            // Round the colour list three times: every colour that comes up.
            std::vector<engine::MaterialPtr> worn;
            for (int i = 0; i < 48; ++i)
                if (engine::MaterialPtr m = colours->GetRandomMaterial();
                    m && std::find(worn.begin(), worn.end(), m) == worn.end())
                    worn.push_back(m);
            EXPECT_GE(worn.size(), 8u) << "plenty of colours are left to wear";
            for (const engine::MaterialPtr& m : worn)
                for (const Vision& v : kVisions) {
                    if (!safe && !v.normal)
                        continue;
                    for (const glm::vec4& food : foods)
                        EXPECT_GT(difference(v, m->color, food), kFromFood)
                            << m->name << " seen with " << v.name;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFood, WormPaletteOnLevels, ::testing::ValuesIn(kFoodTemplateNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
