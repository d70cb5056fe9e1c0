/*
 * Produces repeatable pseudo-random numbers, vectors and colours from a small integer state. Each
 * derived value starts from next(), which advances the state by one step, so results depend on the
 * seed and on the number and order of the draws before. Changing how many draws a method makes
 * therefore shifts everything drawn after it. The shared generator is created on first use.
 */
#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;

// A coordinate uniform in [-1, 1) with 24-bit resolution, exact in double.
double signedUnit(RandomGenerator& g) {
    // After subtracting 2^23, k = 0 gives -1 and the largest k gives 8388607 / 8388608, just below
    // 1.
    const int32_t k = static_cast<int32_t>(g.next() >> 8); // 0 .. 2^24 - 1
    return static_cast<double>(k - 8388608) / 8388608.0;
}

float clamp01(float x) {
    if (!(x > 0.f)) // also NaN
        return 0.f;
    return x < 1.f ? x : 1.f;
}

float lerpClamped(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

} // namespace

RandomGenerator::RandomGenerator() {
    seed(0);
}

RandomGenerator::RandomGenerator(uint64_t seedValue, uint64_t stream) {
    seed(seedValue, stream);
}

// The order matters: one step from state 0, then the seed is added, then another step mixes it in.
// The shift drops the top bit of `stream`, so two streams that differ only there give the same
// sequence.
void RandomGenerator::seed(uint64_t seedValue, uint64_t stream) {
    // pcg32_srandom_r
    state_.state = 0;
    state_.increment = (stream << 1u) | 1u;
    next();
    state_.state += seedValue;
    next();
}

void RandomGenerator::setState(const State& state) {
    state_ = state;
    state_.increment |= 1u; // the increment must be odd
}

uint32_t RandomGenerator::next() {
    // pcg32_random_r: PCG-XSH-RR
    const uint64_t old = state_.state;
    state_.state = old * kMultiplier + state_.increment;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the top five bits of the old state. The mask keeps the left shift below 32:
    // for rot = 0 it gives 0 rather than an undefined shift by 32.
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
}

float RandomGenerator::toUnit(uint32_t raw) {
    const uint32_t k = raw >> 8; // 0 .. 2^24 - 1
    return static_cast<float>(static_cast<double>(k) / 16777215.0);
}

// The ends are returned as given, without rounding. The rest is computed in double, so that b - a
// cannot overflow, and clamped because the conversion back to float may round.
float RandomGenerator::range(float a, float b) {
    const float t = value();
    if (t == 0.f)
        return a;
    if (t == 1.f)
        return b;
    const double r = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::clamp(static_cast<float>(r), lo, hi);
}

uint32_t RandomGenerator::below(uint32_t bound) {
    if (bound == 0)
        return 0;
    // pcg32_boundedrand_r: reject the low values that would bias the modulo.
    const uint32_t threshold = (~bound + 1u) % bound;
    for (;;) {
        const uint32_t r = next();
        if (r >= threshold)
            return r % bound;
    }
}

int RandomGenerator::range(int a, int b) {
    // In 64 bits, because b - a can exceed an int; the largest span, 2^32 - 1, still fits below().
    // An empty span returns without a draw.
    const int64_t span = static_cast<int64_t>(b) - static_cast<int64_t>(a);
    if (span <= 0)
        return a;
    return static_cast<int>(static_cast<int64_t>(a) + below(static_cast<uint32_t>(span)));
}

glm::vec3 RandomGenerator::onUnitSphere() {
    for (;;) {
        const double x = signedUnit(*this), y = signedUnit(*this), z = signedUnit(*this);
        const double len2 = x * x + y * y + z * z;
        // Points outside the ball are redrawn, as normalising them would favour the corners of the
        // cube. Points close to the centre are redrawn to keep the division well away from zero.
        if (len2 > 1.0 || len2 < 1e-6)
            continue;
        const double len = std::sqrt(len2);
        return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len)};
    }
}

glm::vec3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        const double x = signedUnit(*this), y = signedUnit(*this), z = signedUnit(*this);
        if (x * x + y * y + z * z > 1.0)
            continue;
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
}

glm::vec4 RandomGenerator::colorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                                    float valueMin, float valueMax) {
    // Separate statements fix the order of the three draws; as arguments of one call their order
    // would be unspecified.
    const float h = lerpClamped(hueMin, hueMax, value());
    const float s = lerpClamped(saturationMin, saturationMax, value());
    const float v = lerpClamped(valueMin, valueMax, value());
    return hsvToRgb(clamp01(h), clamp01(s), clamp01(v));
}

glm::vec4 hsvToRgb(float hue, float saturation, float value) {
    const float h = clamp01(hue), s = clamp01(saturation), v = clamp01(value);
    if (s == 0.f)
        return {v, v, v, 1.f};
    if (v == 0.f)
        return {0.f, 0.f, 0.f, 1.f};
    const float h6 = h * 6.f;
    // A hue of 1 gives sector 6 with f = 0, which the modulo turns into sector 0, red. A hue of
    // 0.5 with full saturation and value gives sector 3, p = 0 and q = 1, so (0, 1, 1), cyan.
    int sector = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(sector);
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    switch (sector % 6) {
    case 0:
        return {v, t, p, 1.f};
    case 1:
        return {q, v, p, 1.f};
    case 2:
        return {p, v, t, 1.f};
    case 3:
        return {p, q, v, 1.f};
    case 4:
        return {t, p, v, 1.f};
    default:
        return {v, p, q, 1.f};
    }
}

RandomGenerator& Random::shared() {
    static RandomGenerator generator;
    return generator;
}

} // namespace engine
