/*
 * Packs a direction into 32 bits and unpacks it again. encode projects the vector onto an
 * octahedron, flattens that to a square and stores x in the high half and y in the low; decode
 * reverses the steps and normalizes, since the flattened point is not of unit length.
 */
#include "platform/graphics/LinePoints.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Each half of a code holds round(s * 32767) + 32768 for s in -1..1, so a
// half is never 0 and the code 0 is free to mean "no normal".
constexpr float kScale = 32767.f;
constexpr uint32_t kNone = 0;

float signOf(float v) {
    return v < 0.f ? -1.f : 1.f;
}

uint32_t half(float s) {
    const float clamped = std::fmin(1.f, std::fmax(-1.f, s));
    return static_cast<uint32_t>(std::lround(clamped * kScale) + 32768);
}

float unhalf(uint32_t h) {
    return (static_cast<float>(h) - 32768.f) / kScale;
}

} // namespace

uint32_t LineNormals::encode(const glm::vec3& n) {
    const float sum = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
    // Written as a negated test so that a NaN sum is caught too.
    if (!(sum > 0.f) || !std::isfinite(sum))
        return kNone;
    float x = n.x / sum, y = n.y / sum;
    if (n.z < 0.f) {
        // Folds the lower half over the square's corners: (0, 0, -1) lands on (1, 1), because
        // signOf counts 0 as positive.
        const float fx = (1.f - std::fabs(y)) * signOf(x);
        const float fy = (1.f - std::fabs(x)) * signOf(y);
        x = fx;
        y = fy;
    }
    return (half(x) << 16) | half(y);
}

glm::vec3 LineNormals::decode(uint32_t code) {
    if (code == kNone)
        return glm::vec3(0.f);
    float x = unhalf(code >> 16), y = unhalf(code & 0xffffu);
    const float z = 1.f - std::fabs(x) - std::fabs(y);
    if (z < 0.f) {
        const float fx = (1.f - std::fabs(y)) * signOf(x);
        const float fy = (1.f - std::fabs(x)) * signOf(y);
        x = fx;
        y = fy;
    }
    return glm::normalize(glm::vec3(x, y, z));
}

} // namespace engine
