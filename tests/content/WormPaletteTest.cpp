// The worm colours against the food's colour, as players see them: every worm
// colour of both palettes is far from the food (CIEDE2000 above 20), and the
// colour-blind-safe palette stays far from the food and its colours stay
// apart from each other under simulated protanopia, deuteranopia and
// tritanopia (Machado, Oliveira and Fernandes 2009, severity 1, applied to
// linear RGB).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/actors/ActorContent.h"
#include "platform/graphics/ColourDifference.h"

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

} // namespace
