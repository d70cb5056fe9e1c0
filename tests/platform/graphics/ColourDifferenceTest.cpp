// The colour difference against published figures: CIEDE2000 on Sharma, Wu
// and Dalal's test pairs (which walk the hue wrap-round and the grey axis),
// and sRGB to CIELAB on the primaries and the greys.
#include <gtest/gtest.h>

#include "platform/graphics/ColourDifference.h"

using engine::LabColour;

namespace {

TEST(ColourDifference, Ciede2000MatchesPublishedPairs) {
    // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's test data.
    struct Pair {
        LabColour a, b;
        double expected;
    };
    const Pair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    };
    for (const Pair& p : pairs)
        EXPECT_NEAR(engine::ciede2000(p.a, p.b), p.expected, 1e-4);
}

TEST(ColourDifference, Ciede2000MatchesTheWholePublishedTable) {
    // Sharma, Wu and Dalal (2005), table 1: the thirty-four pairs.
    struct Pair {
        int number;
        LabColour a, b;
        double expected;
    };
    const Pair pairs[] = {
        {1, {50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {2, {50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {3, {50.0, 2.8361, -74.0200}, {50.0, 0.0, -82.7485}, 3.4412},
        {4, {50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
        {5, {50.0, -1.1848, -84.8006}, {50.0, 0.0, -82.7485}, 1.0000},
        {6, {50.0, -0.9009, -85.5211}, {50.0, 0.0, -82.7485}, 1.0000},
        {7, {50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {8, {50.0, -1.0, 2.0}, {50.0, 0.0, 0.0}, 2.3669},
        {9, {50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0009}, 7.1792},
        {10, {50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0010}, 7.1792},
        {11, {50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0011}, 7.2195},
        {12, {50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0012}, 7.2195},
        {13, {50.0, -0.0010, 2.4900}, {50.0, 0.0009, -2.4900}, 4.8045},
        {14, {50.0, -0.0010, 2.4900}, {50.0, 0.0010, -2.4900}, 4.8045},
        {15, {50.0, -0.0010, 2.4900}, {50.0, 0.0011, -2.4900}, 4.7461},
        {16, {50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
        {17, {50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {18, {50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
        {19, {50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {20, {50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {21, {50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
        {22, {50.0, 2.5, 0.0}, {50.0, 3.2972, 0.0}, 1.0000},
        {23, {50.0, 2.5, 0.0}, {50.0, 1.8634, 0.5757}, 1.0000},
        {24, {50.0, 2.5, 0.0}, {50.0, 3.2592, 0.3350}, 1.0000},
        {25, {60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {26, {63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {27, {61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {28, {35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {29, {22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {30, {36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {31, {90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {32, {90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {33, {6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {34, {2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(engine::ciede2000(p.a, p.b), p.expected, 1e-4) << "pair " << p.number;
        // The difference does not depend on the order of the two colours.
        EXPECT_NEAR(engine::ciede2000(p.b, p.a), p.expected, 1e-4) << "pair " << p.number << " swapped";
    }
}

TEST(ColourDifference, SrgbToLabMatchesTheKnownPrimariesAndGreys) {
    struct Case {
        const char* name;
        glm::vec4 srgb;
        LabColour lab;
    };
    const Case cases[] = {
        {"white", {1, 1, 1, 1}, {100.0, 0.0, 0.0}},
        {"black", {0, 0, 0, 1}, {0.0, 0.0, 0.0}},
        {"middle grey", {0.5f, 0.5f, 0.5f, 1}, {53.389, 0.0, 0.0}},
        {"red", {1, 0, 0, 1}, {53.241, 80.092, 67.203}},
        {"green", {0, 1, 0, 1}, {87.735, -86.183, 83.179}},
        {"blue", {0, 0, 1, 1}, {32.297, 79.188, -107.860}},
    };
    for (const Case& c : cases) {
        const LabColour lab = engine::srgbToLab(c.srgb);
        EXPECT_NEAR(lab.L, c.lab.L, 0.01) << c.name;
        EXPECT_NEAR(lab.a, c.lab.a, 0.01) << c.name;
        EXPECT_NEAR(lab.b, c.lab.b, 0.01) << c.name;
    }
}

TEST(ColourDifference, SrgbColoursCompareThroughLabAndIgnoreAlpha) {
    const glm::vec4 gold{1.f, 0.85f, 0.2f, 1.f};
    EXPECT_DOUBLE_EQ(engine::colourDifference(gold, gold), 0.0);
    EXPECT_DOUBLE_EQ(engine::colourDifference(gold, {1.f, 0.85f, 0.2f, 0.f}), 0.0);
    EXPECT_DOUBLE_EQ(
        engine::colourDifference(gold, {0.1f, 0.12f, 0.45f, 1.f}),
        engine::ciede2000(engine::srgbToLab(gold), engine::srgbToLab({0.1f, 0.12f, 0.45f, 1.f})));
    // Black and white are as far apart as two colours get in lightness.
    EXPECT_NEAR(engine::colourDifference({0, 0, 0, 1}, {1, 1, 1, 1}), 100.0, 1e-4);
}

TEST(ColourDifference, LinearChannelsRoundTrip) {
    // The two pieces of the sRGB curve meet to within a few parts in 10^8.
    for (double c : {0.0, 0.01, 0.04045, 0.2, 0.5, 0.85, 1.0})
        EXPECT_NEAR(engine::linearToSrgb(engine::srgbToLinear(c)), c, 1e-6) << c;
    EXPECT_DOUBLE_EQ(engine::linearToSrgb(-0.5), 0.0);
    EXPECT_DOUBLE_EQ(engine::linearToSrgb(1.5), 1.0);
}

} // namespace

namespace {

TEST(ColourVisionSimulation, DichromatsLoseTheirAxisAndKeepTheGreys) {
    using engine::ColourVision;
    struct Case {
        ColourVision vision;
        const char* name;
        glm::vec4 a, b; // told apart at a glance with normal vision, not with this one
    };
    const Case cases[] = {
        {ColourVision::protanopia, "protanopia", {0.8f, 0.4f, 0.1f, 1}, {0.5f, 0.55f, 0.1f, 1}},
        {ColourVision::deuteranopia, "deuteranopia", {0.8f, 0.4f, 0.1f, 1}, {0.5f, 0.55f, 0.1f, 1}},
        {ColourVision::tritanopia, "tritanopia", {0.3f, 0.6f, 0.9f, 1}, {0.3f, 0.75f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(engine::colourDifference(c.a, c.b), 10.0);
        EXPECT_LT(engine::colourDifference(engine::seenWith(c.vision, c.a), engine::seenWith(c.vision, c.b)),
                  engine::colourDifference(c.a, c.b) / 2.0);
        // Greys look the same to everyone (the rows of each matrix add up to one).
        for (float grey : {0.f, 0.25f, 0.5f, 1.f}) {
            const glm::vec4 seen = engine::seenWith(c.vision, {grey, grey, grey, 0.5f});
            EXPECT_LT(engine::colourDifference(seen, {grey, grey, grey, 1}), 0.5) << grey;
            EXPECT_FLOAT_EQ(seen.a, 0.5f);
        }
    }
    const glm::vec4 red{1, 0, 0, 1};
    EXPECT_EQ(engine::seenWith(ColourVision::normal, red), red);
    // Pure red under protanopia: the matrix's first column, back in sRGB.
    const glm::vec4 seen = engine::seenWith(ColourVision::protanopia, red);
    EXPECT_NEAR(seen.r, engine::linearToSrgb(0.152286), 1e-6);
    EXPECT_NEAR(seen.g, engine::linearToSrgb(0.114503), 1e-6);
    EXPECT_NEAR(seen.b, 0.0, 1e-6);
}

} // namespace
