#pragma once
// A smooth path through a list of points (a uniform Catmull-Rom spline),
// walked at constant speed: pointAt(0.5) is halfway along
// the path's length, not halfway through its points. The length is measured
// by cutting every segment into `resolution` straight pieces.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class PathType {
    CatmullRom, // smooth through every point
    Linear,     // straight lines between the points
};

class CatmullRomPath {
public:
    CatmullRomPath() = default;

    // Rebuilds the path through points (consecutive duplicates are merged).
    // Reuses the storage of earlier builds, so rebuilding a path of the same
    // size allocates nothing.
    void build(const std::vector<glm::vec3>& points, int resolution = 10,
               PathType type = PathType::CatmullRom);

    // The point at fraction t (0..1, clamped) of the path's length.
    glm::vec3 pointAt(float t) const;
    // The point at parameter u of segment i (0 <= u <= 1): the spline itself.
    glm::vec3 segmentPoint(size_t segment, float u) const;

    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    // Fraction of the length at which the path passes its i-th point.
    float fractionAtPoint(size_t i) const;
    const std::vector<glm::vec3>& points() const { return points_; }
    size_t segmentCount() const { return points_.size() < 2 ? 0 : points_.size() - 1; }
    int resolution() const { return resolution_; }

private:
    std::vector<glm::vec3> points_;
    std::vector<float> lengths_; // cumulative length at every sample, resolution per segment
    int resolution_ = 10;
    PathType type_ = PathType::CatmullRom;
};

} // namespace engine
