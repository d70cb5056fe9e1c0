/*
 * Measures how far apart two colours look and simulates dichromatic vision. colourDifference takes
 * each sRGB colour through srgbToLinear and XYZ to Lab, then hands the pair to ciede2000, which
 * works on lightness, chroma and hue. seenWith uses the same linear step, applies a 3x3 matrix and
 * returns to sRGB through linearToSrgb. Hue angles are kept in degrees and turned into radians
 * only for the trigonometric calls.
 */
#include "platform/graphics/ColourDifference.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

double degrees(double radians) {
    return radians * 180.0 / kPi;
}
double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// The hue angle (degrees, 0..360) of a point in the a-b plane; 0 at the grey axis.
double hueAngle(double b, double a) {
    if (a == 0.0 && b == 0.0)
        return 0.0;
    const double h = degrees(std::atan2(b, a));
    // atan2 answers in -180..180, so -90 becomes 270.
    return h < 0.0 ? h + 360.0 : h;
}

} // namespace

double srgbToLinear(double channel) {
    // Negative input takes the straight branch, so pow never sees a negative base here.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double channel) {
    // The matrices in seenWith have negative entries, so a mixed channel can leave 0..1; pure blue
    // under protanopia gives a red of about -0.2, which becomes 0.
    channel = std::clamp(channel, 0.0, 1.0);
    return channel <= 0.0031308 ? 12.92 * channel : 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055;
}

LabColour srgbToLab(const glm::vec4& srgb) {
    const double r = srgbToLinear(srgb.r), g = srgbToLinear(srgb.g), b = srgbToLinear(srgb.b);
    // XYZ relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        // The two branches meet at the threshold: 24389/27 * 216/24389 is 8, and (8 + 16) / 116
        // equals the cube root, 6/29. At t = 0 the line gives 16/116, which makes L exactly 0 for
        // black.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double ciede2000(const LabColour& first, const LabColour& second) {
    const double L1 = first.L, a1 = first.a, b1 = first.b;
    const double L2 = second.L, a2 = second.a, b2 = second.b;
    const double C1 = std::hypot(a1, b1), C2 = std::hypot(a2, b2);
    const double Cb7 = std::pow((C1 + C2) / 2.0, 7.0);
    // G stretches the a axis for weak colours: 0.5 at zero mean chroma, about 0.15 at 25, and
    // close to 0 for vivid ones.
    const double G = 0.5 * (1.0 - std::sqrt(Cb7 / (Cb7 + std::pow(25.0, 7.0))));
    const double a1p = (1.0 + G) * a1, a2p = (1.0 + G) * a2;
    const double C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
    const double h1 = hueAngle(b1, a1p), h2 = hueAngle(b2, a2p);
    const bool bothChromatic = C1p * C2p != 0.0;

    const double dL = L2 - L1, dC = C2p - C1p;
    double dh = 0.0;
    if (bothChromatic) {
        // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
        // becomes +20.
        dh = h2 - h1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(C1p * C2p) * std::sin(radians(dh / 2.0));

    const double Lb = (L1 + L2) / 2.0, Cbp = (C1p + C2p) / 2.0;
    // A grey has no hue and hueAngle gives it 0, so the plain sum is the other colour's hue.
    // Otherwise this is the mean on the shorter arc: 350 and 10 average to 0, not 180.
    double hb = h1 + h2;
    if (bothChromatic) {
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
    // Couples the chroma and hue terms for strong colours near hue 275; dTheta fades quickly away
    // from there, and Rt with it.
    const double Rt = -std::sin(radians(2.0 * dTheta)) * Rc;
    const double l = dL / Sl, c = dC / Sc, h = dH / Sh;
    return std::sqrt(l * l + c * c + h * h + Rt * c * h);
}

double colourDifference(const glm::vec4& first, const glm::vec4& second) {
    return ciede2000(srgbToLab(first), srgbToLab(second));
}

glm::vec4 seenWith(ColourVision vision, const glm::vec4& srgb) {
    using Matrix = double[3][3];
    static const Matrix protanopia = {
        {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
    static const Matrix deuteranopia = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    static const Matrix tritanopia = {
        {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};
    const Matrix* m = nullptr;
    switch (vision) {
    case ColourVision::normal:
        return srgb;
    case ColourVision::protanopia:
        m = &protanopia;
        break;
    case ColourVision::deuteranopia:
        m = &deuteranopia;
        break;
    case ColourVision::tritanopia:
        m = &tritanopia;
        break;
    }
    // Reached with null only when vision holds a value outside the four enumerators; the colour
    // then comes back unchanged.
    if (!m)
        return srgb;
    const double linear[3] = {srgbToLinear(srgb.r), srgbToLinear(srgb.g), srgbToLinear(srgb.b)};
    double out[3];
    // Each matrix row sums to 1 within rounding, so greys stay practically grey.
    for (int i = 0; i < 3; ++i)
        out[i] = linearToSrgb((*m)[i][0] * linear[0] + (*m)[i][1] * linear[1] + (*m)[i][2] * linear[2]);
    return glm::vec4(static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]),
                     srgb.a);
}

} // namespace engine
