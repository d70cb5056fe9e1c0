/*
 * Builds a path through points and finds positions on it by distance travelled. build() samples
 * every segment at equal parameter steps and stores the running length; pointAt() searches that
 * table for the wanted length and turns the sample found back into a segment and parameter for
 * segmentPoint(). The lookups depend on the points, table and resolution of the same build().
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

void CatmullRomPath::build(const std::vector<glm::vec3>& points, int resolution, PathType type) {
    resolution_ = std::max(1, resolution);
    type_ = type;
    points_.clear();
    // Compares with the last point kept, so a run of tiny steps is dropped until it adds up to
    // more than 1e-6. Later point indexes count the kept points only.
    for (const glm::vec3& p : points)
        if (points_.empty() || glm::distance(points_.back(), p) > 1e-6f)
            points_.push_back(p);
    lengths_.clear();
    if (points_.size() < 2) {
        lengths_.push_back(0.0f);
        return;
    }
    const size_t segments = points_.size() - 1;
    lengths_.reserve(segments * resolution_ + 1);
    lengths_.push_back(0.0f);
    glm::vec3 prev = points_.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= resolution_; ++k) {
            glm::vec3 p = segmentPoint(s, static_cast<float>(k) / resolution_);
            lengths_.push_back(lengths_.back() + glm::distance(prev, p));
            prev = p;
        }
    }
}

glm::vec3 CatmullRomPath::segmentPoint(size_t segment, float u) const {
    const size_t n = points_.size();
    if (n == 0)
        return glm::vec3(0.0f);
    if (n == 1)
        return points_.front();
    segment = std::min(segment, n - 2);
    const glm::vec3& p1 = points_[segment];
    const glm::vec3& p2 = points_[segment + 1];
    if (type_ == PathType::Linear)
        return p1 + (p2 - p1) * u;
    // The open ends continue straight: the missing outer points are mirrored.
    glm::vec3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
    // With just two points both outer ones are mirrored, the higher terms cancel and the curve is
    // a straight line.
    glm::vec3 p3 = segment + 2 < n ? points_[segment + 2] : p2 * 2.0f - p1;
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::pointAt(float t) const {
    if (points_.empty())
        return glm::vec3(0.0f);
    if (points_.size() == 1 || length() <= 0.0f)
        return points_.front();
    if (t <= 0.0f)
        return points_.front();
    if (t >= 1.0f)
        return points_.back();
    float target = t * length();
    // First sample at or beyond the target length.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    size_t hi = static_cast<size_t>(it - lengths_.begin());
    if (hi == 0)
        return points_.front();
    size_t lo = hi - 1;
    float span = lengths_[hi] - lengths_[lo];
    float f = span > 0 ? (target - lengths_[lo]) / span : 0.0f;
    // Sample index -> segment and parameter; the last sample of a segment is
    // the first of the next one.
    float sample = static_cast<float>(lo) + f;
    // At resolution 10, lo = 10 and f = 0.5 give sample 10.5, hence segment 1 and u = 0.05.
    size_t segment = std::min(static_cast<size_t>(lo / resolution_), points_.size() - 2);
    float u = (sample - static_cast<float>(segment * resolution_)) / resolution_;
    return segmentPoint(segment, std::clamp(u, 0.0f, 1.0f));
}

float CatmullRomPath::fractionAtPoint(size_t i) const {
    if (points_.size() < 2 || length() <= 0.0f)
        return 0.0f;
    // Each segment adds resolution_ entries after the initial 0, so at resolution 10 point 2 sits
    // at entry 20. An index past the end counts as the last point.
    size_t sample = std::min(i, points_.size() - 1) * resolution_;
    return lengths_[sample] / length();
}

} // namespace engine
