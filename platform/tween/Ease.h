#pragma once
// Easing: how a tween's progress (0 at its start, 1 at its end) is shaped over
// its time. Named eases follow the usual Penner curves; AnimationCurve is a
// curve drawn from keyframes, as a designer would in an editor.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (t outside is clamped). Every ease maps 0 to 0 and 1 to 1.
float easeValue(Ease ease, float t);
const char* toString(Ease ease);

// A curve through keyframes (time, value) with Hermite interpolation by the
// keys' tangents (slopes in value per unit time). Before the first key the
// curve holds the first value, after the last key the last value. An empty
// curve evaluates to 0.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    // Keys in any order; they are sorted by time. Tangents are taken as given
    // (all zero by default: each segment eases in and out).
    AnimationCurve(std::initializer_list<Key> keys);
    explicit AnimationCurve(std::vector<Key> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: a smooth start and a smooth stop.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // Adds a key with zero tangents; a key at the same time is replaced.
    void addKey(float time, float value);
    // Gives every key the slope through its neighbours (ends: toward the only
    // neighbour), so the curve runs smoothly through all keys.
    void smoothTangents();

    float evaluate(float time) const;

    const std::vector<Key>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    void sortKeys();
    std::vector<Key> keys_;
};

} // namespace engine
