#pragma once
// Random values from a fully specified generator, so that a run with the same
// seed gives the same values on every machine and standard library.
//
// The generator is PCG32 (PCG-XSH-RR 64/32, O'Neill 2014) written out here;
// the derived values use only integer arithmetic and correctly rounded IEEE
// operations (+ - * / sqrt), never <random>'s distributions nor libm's
// trigonometry, whose results differ between implementations.
//
// `Random` is the program's one shared generator (static functions), seeded
// once by the program from --seed or the clock. `RandomGenerator` is the same
// generator as a value, for code or tests that want a private stream.
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class RandomGenerator {
public:
    // The whole generator state; copying it and restoring it later replays
    // the same values.
    struct State {
        uint64_t state = 0;
        uint64_t increment = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // Seeded with 0 until seed() is called.
    RandomGenerator();
    explicit RandomGenerator(uint64_t seed, uint64_t stream = kDefaultStream);

    void seed(uint64_t seed, uint64_t stream = kDefaultStream);
    State state() const { return state_; }
    void setState(const State& state);

    // The next raw 32-bit value.
    uint32_t next();

    // Uniform in [0, 1], both ends included (2^24 equally likely values
    // k / (2^24 - 1)).
    float value() { return toUnit(next()); }
    // The mapping value() uses: the top 24 bits k of a raw value to
    // k / (2^24 - 1); 0 gives 0 and 0xffffffff gives exactly 1.
    static float toUnit(uint32_t raw);
    // Uniform in [min(a, b), max(a, b)], both ends included; a when a == b.
    float range(float a, float b);
    // Uniform integer in [a, b): b excluded; returns a when b <= a. Unbiased.
    int range(int a, int b);
    // Uniform integer in [0, bound): 0 when bound is 0. Unbiased.
    uint32_t below(uint32_t bound);
    // A uniformly distributed point on the unit sphere (length 1).
    glm::vec3 onUnitSphere();
    // A uniformly distributed point inside the unit ball (length <= 1).
    glm::vec3 insideUnitSphere();
    // A colour from hue, saturation and value drawn uniformly between their
    // bounds (each bound clamped to [0, 1]), converted to RGB; alpha 1.
    glm::vec4 colorHSV(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f,
                       float saturationMax = 1.f, float valueMin = 0.f, float valueMax = 1.f);

    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

private:
    State state_;
};

// HSV (each in [0, 1]; a hue of 1 is red again) to RGB with alpha 1.
glm::vec4 hsvToRgb(float hue, float saturation, float value);

class Random {
public:
    using State = RandomGenerator::State;

    static RandomGenerator& shared();

    static void seed(uint64_t seed) { shared().seed(seed); }
    static State state() { return shared().state(); }
    static void setState(const State& state) { shared().setState(state); }

    static uint32_t next() { return shared().next(); }
    static float value() { return shared().value(); }
    static float range(float a, float b) { return shared().range(a, b); }
    static int range(int a, int b) { return shared().range(a, b); }
    static glm::vec3 onUnitSphere() { return shared().onUnitSphere(); }
    static glm::vec3 insideUnitSphere() { return shared().insideUnitSphere(); }
    static glm::vec4 colorHSV(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f,
                              float saturationMax = 1.f, float valueMin = 0.f, float valueMax = 1.f) {
        return shared().colorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax);
    }
};

} // namespace engine
