/*
 * Turns progress or time into a shaped value in two independent ways. easeValue() applies a fixed
 * formula per named ease, while AnimationCurve interpolates between keyframes. The curve's
 * constructors and addKey() leave the keys sorted by time, which evaluate() needs for its binary
 * search and smoothTangents() for finding neighbours.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float easeValue(Ease ease, float t) {
    // Returning the ends directly keeps them exact, free of sine and cosine rounding.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The second half mirrors the first and both meet at 0.5: t = 0.25 gives 0.125, t = 0.75
        // gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

const char* toString(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    }
    return "?";
}

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) : keys_(keys) {
    sortKeys();
}

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    sortKeys();
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // The same slope at both keys makes the Hermite curve a straight line. Equal times get slope 0
    // instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Key{t0, v0, slope, slope}, Key{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Key{t0, v0, 0, 0}, Key{t1, v1, 0, 0}});
}

void AnimationCurve::addKey(float time, float value) {
    for (Key& k : keys_)
        if (k.time == time) {
            // Only the value changes; the key keeps its tangents.
            k.value = value;
            return;
        }
    keys_.push_back(Key{time, value, 0, 0});
    sortKeys();
}

void AnimationCurve::smoothTangents() {
    const size_t n = keys_.size();
    if (n < 2)
        return;
    for (size_t i = 0; i < n; ++i) {
        // An end key stands in for its own missing neighbour. Keys (0, 0), (1, 2), (3, 3) get
        // slopes 2, 1 and 0.5.
        const Key& prev = keys_[i == 0 ? 0 : i - 1];
        const Key& next = keys_[i + 1 == n ? n - 1 : i + 1];
        float dt = next.time - prev.time;
        float slope = dt != 0 ? (next.value - prev.value) / dt : 0.0f;
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    if (time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // First key whose time is above `time`; keys are few, so a linear walk
    // would do, but the curve may come from data.
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // The early returns leave time strictly between the first and last key, so both it and it - 1
    // point at keys.
    const Key& k1 = *it;
    const Key& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0)
        return k1.value;
    float u = (time - k0.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    // Tangents are per unit of time but u runs from 0 to 1, so dt scales them to the segment.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void AnimationCurve::sortKeys() {
    // Stable, so keys sharing a time keep their given order, and the curve jumps there from the
    // first one's value to the last one's.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace engine
