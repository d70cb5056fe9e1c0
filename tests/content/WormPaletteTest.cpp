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

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;
using Rgb = std::array<double, 3>;

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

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
    Rgb lin{toLinear(srgb[0]), toLinear(srgb[1]), toLinear(srgb[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = toSrgb(v.m[i][0] * lin[0] + v.m[i][1] * lin[1] + v.m[i][2] * lin[2]);
    return out;
}

// CIELAB under D65.
Rgb toLab(const Rgb& srgb) {
    const double r = toLinear(srgb[0]), g = toLinear(srgb[1]), b = toLinear(srgb[2]);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double degrees(double rad) {
    return rad * 180.0 / M_PI;
}
double radians(double deg) {
    return deg * M_PI / 180.0;
}

// CIEDE2000 (Sharma, Wu and Dalal 2005).
double ciede2000(const Rgb& lab1, const Rgb& lab2) {
    const double L1 = lab1[0], a1 = lab1[1], b1 = lab1[2];
    const double L2 = lab2[0], a2 = lab2[1], b2 = lab2[2];
    const double C1 = std::hypot(a1, b1), C2 = std::hypot(a2, b2);
    const double Cb7 = std::pow((C1 + C2) / 2.0, 7.0);
    const double G = 0.5 * (1.0 - std::sqrt(Cb7 / (Cb7 + std::pow(25.0, 7.0))));
    const double a1p = (1.0 + G) * a1, a2p = (1.0 + G) * a2;
    const double C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
    auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0)
            return 0.0;
        double h = degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(b1, a1p), h2 = hue(b2, a2p);
    const double dL = L2 - L1, dC = C2p - C1p;
    double dh = 0.0;
    if (C1p * C2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(C1p * C2p) * std::sin(radians(dh / 2.0));
    const double Lb = (L1 + L2) / 2.0, Cbp = (C1p + C2p) / 2.0;
    double hb = h1 + h2;
    if (C1p * C2p != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0)
            hb = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360.0)
            hb = (h1 + h2 + 360.0) / 2.0;
        else
            hb = (h1 + h2 - 360.0) / 2.0;
    }
    const double T = 1.0 - 0.17 * std::cos(radians(hb - 30.0)) + 0.24 * std::cos(radians(2.0 * hb)) +
                     0.32 * std::cos(radians(3.0 * hb + 6.0)) - 0.20 * std::cos(radians(4.0 * hb - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hb - 275.0) / 25.0, 2.0));
    const double Cbp7 = std::pow(Cbp, 7.0);
    const double Rc = 2.0 * std::sqrt(Cbp7 / (Cbp7 + std::pow(25.0, 7.0)));
    const double Sl = 1.0 + 0.015 * (Lb - 50.0) * (Lb - 50.0) / std::sqrt(20.0 + (Lb - 50.0) * (Lb - 50.0));
    const double Sc = 1.0 + 0.045 * Cbp, Sh = 1.0 + 0.015 * Cbp * T;
    const double Rt = -std::sin(radians(2.0 * dTheta)) * Rc;
    return std::sqrt(std::pow(dL / Sl, 2.0) + std::pow(dC / Sc, 2.0) + std::pow(dH / Sh, 2.0) +
                     Rt * (dC / Sc) * (dH / Sh));
}

double difference(const Vision& v, const glm::vec4& a, const glm::vec4& b) {
    return ciede2000(toLab(seenBy(v, a)), toLab(seenBy(v, b)));
}

// Clear apart from the food.
constexpr double kFromFood = 20.0;
// Two worms of the safe palette still told apart.
constexpr double kBetweenWorms = 10.0;

TEST(WormPalette, Ciede2000MatchesPublishedPairs) {
    // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's test data.
    struct Pair {
        Rgb a, b;
        double expected;
    };
    const Pair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    };
    for (const Pair& p : pairs)
        EXPECT_NEAR(ciede2000(p.a, p.b), p.expected, 1e-4);
}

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
