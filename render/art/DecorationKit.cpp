/*
 * Builds decoration geometry by appending vertices and triangles to a mesh, and finds places on a
 * surface to lay it on. The probe sorts a mesh's triangles into a uniform grid once; ray casts and
 * nearest-point searches then visit only the cells they need and finish by working out a point and
 * normal on the winning triangle. The solid shapes are computed from their parameters alone, while
 * strips and discs ask the probe for every point so that they follow the surface. Each builder
 * starts its indices at the mesh's current vertex count, so several shapes can share one mesh.
 * Numbers come out as flat strokes, not as triangles.
 */
#include "render/art/DecorationKit.h"

#include "platform/geometry/ClosestPoint.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace render::art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Any vector at right angles to n.
glm::vec3 perpendicular(const glm::vec3& n) {
    // Crossing with an axis nearly parallel to n would give almost zero length, so a mostly
    // vertical n uses x instead of y. The 0.9 limit assumes n has unit length.
    glm::vec3 a = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(a, n));
}

// Adds to both lists together, keeping one normal for each vertex, which is the condition hitOn
// tests before it blends normals.
uint32_t addVertex(engine::Mesh& m, const glm::vec3& p, const glm::vec3& n) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds the triangle wound so that it faces `outward`.
void addFacing(engine::Mesh& m, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
    // The cross product is the side the winding faces. For (0,0,0), (1,0,0), (0,1,0) it points to
    // +z, so an outward of -z swaps the last two corners. Callers can therefore pass corners in
    // either order as long as outward is right.
    glm::vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(f, outward) < 0.0f)
        std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

} // namespace

// ---------------------------------------------------------------------------
// The probe.

SurfaceProbe::SurfaceProbe(const engine::Mesh& mesh) : mesh_(mesh), bounds_(engine::computeBounds(mesh)) {
    const glm::vec3 size = bounds_.size();
    const float largest = std::max({size.x, size.y, size.z, 1e-3f});
    // The largest side gets about 48 cells, but none is smaller than 0.25: a side of 24 gives
    // cells of 0.5, a side of 6 gives 0.25 rather than 0.125.
    cell_ = std::max(0.25f, largest / 48.0f);
    // A margin of one cell surrounds the mesh on each side. With cells of 0.5, a size of 24 x 12 x
    // 6 makes 50 x 26 x 14 cells.
    origin_ = bounds_.min - glm::vec3(cell_);
    dims_ = glm::max(glm::ivec3(glm::ceil((size + glm::vec3(2.0f * cell_)) / cell_)), glm::ivec3(1));
    const size_t cells =
        static_cast<size_t>(dims_.x) * static_cast<size_t>(dims_.y) * static_cast<size_t>(dims_.z);
    const size_t triangles = mesh.indices.size() / 3;
    // Each triangle goes into every cell its box touches, counted first and
    // then filled, so the lists sit in one array.
    auto forEachCell = [&](size_t t, auto&& visit) {
        const uint32_t* i = &mesh.indices[3 * t];
        // A triangle with an index out of range enters no cell, so the searches, which read
        // triangles through the cells, never touch it. Both passes share this test, so their
        // counts agree.
        if (i[0] >= mesh.vertices.size() || i[1] >= mesh.vertices.size() || i[2] >= mesh.vertices.size())
            return;
        glm::vec3 lo = glm::min(mesh.vertices[i[0]], glm::min(mesh.vertices[i[1]], mesh.vertices[i[2]]));
        glm::vec3 hi = glm::max(mesh.vertices[i[0]], glm::max(mesh.vertices[i[1]], mesh.vertices[i[2]]));
        glm::ivec3 a = cellOf(lo), b = cellOf(hi);
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x)
                    visit(static_cast<size_t>(cellIndex(x, y, z)));
    };
    // Counts are stored one place late, so that the running sum turns them into starts: {0, 2, 0,
    // 3} becomes {0, 2, 2, 5}, meaning cell 0 holds entries 0 and 1, cell 1 none and cell 2
    // entries 2 to 4.
    std::vector<uint32_t> counts(cells + 1, 0);
    for (size_t t = 0; t < triangles; ++t)
        forEachCell(t, [&](size_t c) { ++counts[c + 1]; });
    for (size_t c = 0; c < cells; ++c)
        counts[c + 1] += counts[c];
    cellStart_ = counts;
    cellTriangles_.assign(counts[cells], 0);
    // A moving write position for each cell, kept apart because cellStart_ must go on holding the
    // starts. The final total is left off, as it belongs to no cell.
    std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
    for (size_t t = 0; t < triangles; ++t)
        forEachCell(t, [&](size_t c) { cellTriangles_[fill[c]++] = static_cast<uint32_t>(t); });
}

glm::ivec3 SurfaceProbe::cellOf(const glm::vec3& p) const {
    glm::ivec3 c(glm::floor((p - origin_) / cell_));
    // Points outside the grid go to the nearest border cell, so the result can always be used as
    // an index.
    return glm::clamp(c, glm::ivec3(0), dims_ - 1);
}

// Works out the point and normal on a triangle the search has already chosen. The point is the
// closest one on that triangle, so for a cast it is pulled back onto the surface from any
// rounding.
SurfaceHit SurfaceProbe::hitOn(uint32_t triangle, const glm::vec3& point) const {
    const uint32_t* i = &mesh_.indices[3 * triangle];
    const glm::vec3 &a = mesh_.vertices[i[0]], &b = mesh_.vertices[i[1]], &c = mesh_.vertices[i[2]];
    glm::vec3 bary;
    SurfaceHit hit;
    hit.point = engine::closestPointOnTriangle(point, a, b, c, bary);
    glm::vec3 n;
    // Corner normals are blended by the barycentric weights only when there is one for each
    // vertex; otherwise the normal comes from the triangle's winding.
    if (mesh_.normals.size() == mesh_.vertices.size())
        n = mesh_.normals[i[0]] * bary.x + mesh_.normals[i[1]] * bary.y + mesh_.normals[i[2]] * bary.z;
    else
        n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area, or normals that cancel out, would divide by zero, so straight up is
    // used.
    hit.normal = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    hit.found = true;
    return hit;
}

// The direction may have any length: it is normalised first, so maxDistance and the hit distances
// are in the mesh's own units. Both sides of a triangle can be hit.
SurfaceHit SurfaceProbe::cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const {
    SurfaceHit none;
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > 1e-12f) || mesh_.indices.empty())
        return none;
    const glm::vec3 d = direction / length;
    // Clip the ray to the grid's box.
    const glm::vec3 boxLo = origin_, boxHi = origin_ + glm::vec3(dims_) * cell_;
    // Each axis narrows the span [t0, t1] the ray spends inside the box. A box from 0 to 10, an
    // origin at -5 and a direction of +1 give 5 to 15. Starting t0 at 0 keeps the span from
    // reaching behind the origin.
    float t0 = 0.0f, t1 = maxDistance;
    for (int k = 0; k < 3; ++k) {
        // A ray running along this pair of faces never crosses them, so it is either between them
        // all the way or misses the box.
        if (std::abs(d[k]) < 1e-12f) {
            if (origin[k] < boxLo[k] || origin[k] > boxHi[k])
                return none;
            continue;
        }
        float a = (boxLo[k] - origin[k]) / d[k], b = (boxHi[k] - origin[k]) / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1)
        return none;
    // Walk the cells along the ray (Amanatides and Woo), testing each cell's
    // triangles; a hit counts once the walk has passed its distance.
    const glm::vec3 start = origin + d * t0;
    glm::ivec3 c = cellOf(start);
    glm::ivec3 step;
    glm::vec3 tMax, tDelta;
    for (int k = 0; k < 3; ++k) {
        if (d[k] > 0) {
            step[k] = 1;
            // Distances are measured from the ray's origin, not from start, so they can be
            // compared with the hit distances. With cells of 0.5 from 0, origin and start at 0.7
            // and direction +1, the next borders come at 0.3, 0.8 and 1.3.
            tMax[k] = t0 + ((origin_[k] + (static_cast<float>(c[k]) + 1) * cell_) - start[k]) / d[k];
            tDelta[k] = cell_ / d[k];
        } else if (d[k] < 0) {
            step[k] = -1;
            tMax[k] = t0 + ((origin_[k] + static_cast<float>(c[k]) * cell_) - start[k]) / d[k];
            tDelta[k] = -cell_ / d[k];
        } else {
            step[k] = 0;
            // Infinity keeps this axis from being chosen for a step, as the ray never leaves its
            // layer of cells.
            tMax[k] = std::numeric_limits<float>::infinity();
            tDelta[k] = std::numeric_limits<float>::infinity();
        }
    }
    float best = std::numeric_limits<float>::infinity();
    uint32_t bestTriangle = 0;
    // A straight walk crosses no more cells than the sum of the three dimensions, so this limit
    // only stops a walk that rounding has upset.
    for (int guard = 0; guard < 4 * (dims_.x + dims_.y + dims_.z); ++guard) {
        const size_t index = static_cast<size_t>(cellIndex(c.x, c.y, c.z));
        for (uint32_t k = cellStart_[index]; k < cellStart_[index + 1]; ++k) {
            const uint32_t tri = cellTriangles_[k];
            const uint32_t* i = &mesh_.indices[3 * tri];
            const glm::vec3 &a = mesh_.vertices[i[0]], &b = mesh_.vertices[i[1]], &cc = mesh_.vertices[i[2]];
            // Moeller and Trumbore.
            glm::vec3 e1 = b - a, e2 = cc - a, pv = glm::cross(d, e2);
            float det = glm::dot(e1, pv);
            // The ray runs along the triangle's plane, or the triangle has no area; dividing by
            // det would give useless numbers.
            if (std::abs(det) < 1e-12f)
                continue;
            float inv = 1.0f / det;
            glm::vec3 tv = origin - a;
            float u = glm::dot(tv, pv) * inv;
            // The small margin lets a ray aimed at an edge shared by two triangles hit one of them
            // instead of slipping between.
            if (u < -1e-5f || u > 1.0f + 1e-5f)
                continue;
            glm::vec3 qv = glm::cross(tv, e1);
            float v = glm::dot(d, qv) * inv;
            if (v < -1e-5f || u + v > 1.0f + 1e-5f)
                continue;
            float t = glm::dot(e2, qv) * inv;
            if (t >= 0.0f && t <= maxDistance && t < best) {
                best = t;
                bestTriangle = tri;
            }
        }
        const float cellExit = std::min({tMax.x, tMax.y, tMax.z});
        // A triangle reaches over several cells, so a hit found here may lie farther on. With an
        // exit at 0.8 and a hit at 1.1 the walk continues, since the next cell may hold a triangle
        // at 0.9. Stopping at the first hit could return the wrong one.
        if (best <= cellExit || cellExit > t1)
            break;
        // The next border crossed is the one with the smallest distance, so the walk steps along
        // that axis.
        int axis = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
        c[axis] += step[axis];
        if (c[axis] < 0 || c[axis] >= dims_[axis])
            break;
        tMax[axis] += tDelta[axis];
    }
    if (!std::isfinite(best))
        return none;
    return hitOn(bestTriangle, origin + d * best);
}

// Gives the closest surface point within reach, or a hit with found unset when there is none.
SurfaceHit SurfaceProbe::nearest(const glm::vec3& p, float reach) const {
    SurfaceHit none;
    if (mesh_.indices.empty())
        return none;
    // Not clamped as cellOf would do: p may lie outside the grid, and the stopping test below
    // needs shells centred on its true cell.
    const glm::ivec3 centre(glm::floor((p - origin_) / cell_));
    // One shell more than reach covers: a reach of 1 with cells of 0.5 looks at rings 0 to 3.
    const int rings = static_cast<int>(std::ceil(reach / cell_)) + 1;
    float best = std::numeric_limits<float>::infinity();
    uint32_t bestTriangle = 0;
    // Shells of cells around p, nearest first; once the best distance is
    // inside the shells looked at, nothing farther can beat it.
    for (int ring = 0; ring <= rings; ++ring) {
        for (int z = centre.z - ring; z <= centre.z + ring; ++z)
            for (int y = centre.y - ring; y <= centre.y + ring; ++y)
                for (int x = centre.x - ring; x <= centre.x + ring; ++x) {
                    // Only the shell's outer layer is new; the cells inside it were searched in
                    // earlier rings.
                    if (std::max({std::abs(x - centre.x), std::abs(y - centre.y), std::abs(z - centre.z)}) !=
                        ring)
                        continue;
                    if (x < 0 || y < 0 || z < 0 || x >= dims_.x || y >= dims_.y || z >= dims_.z)
                        continue;
                    const size_t index = static_cast<size_t>(cellIndex(x, y, z));
                    for (uint32_t k = cellStart_[index]; k < cellStart_[index + 1]; ++k) {
                        const uint32_t t = cellTriangles_[k];
                        const uint32_t* i = &mesh_.indices[3 * t];
                        glm::vec3 bary;
                        glm::vec3 q = engine::closestPointOnTriangle(
                            p, mesh_.vertices[i[0]], mesh_.vertices[i[1]], mesh_.vertices[i[2]], bary);
                        float dist = glm::length(q - p);
                        if (dist < best) {
                            best = dist;
                            bestTriangle = t;
                        }
                    }
                }
        // Cells beyond this ring are at least ring * cell_ away from p. With cells of 0.5, a best
        // of 0.4 is not yet certain after ring 0 but is after ring 1.
        if (best <= static_cast<float>(ring) * cell_)
            break;
    }
    // Also refuses the infinite distance left when no triangle was met.
    if (!(best <= reach))
        return none;
    return hitOn(bestTriangle, p);
}

// ---------------------------------------------------------------------------
// Shapes.

void addEllipsoid(engine::Mesh& mesh, const glm::vec3& centre, const glm::mat3& axes, int slices,
                  int stacks) {
    // The columns of axes are the half axes. The inverse transpose keeps the normals at right
    // angles to a stretched surface, and it needs three independent axes, none of zero length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(axes));
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= stacks; ++i) {
        float v = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(stacks);
        // The first column is repeated at the end of each row, so a row has slices + 1 vertices:
        // 12 slices and 6 stacks make 13 * 7 = 91.
        for (int j = 0; j <= slices; ++j) {
            float u = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            glm::vec3 s(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            addVertex(mesh, centre + axes * s, glm::normalize(normalMatrix * s));
        }
    }
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = base + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            uint32_t b = a + 1, c = a + row, d = c + 1;
            glm::vec3 out = (mesh.vertices[a] + mesh.vertices[d]) * 0.5f - centre;
            // All vertices of the first and last rows sit at a pole, so one triangle of each quad
            // there would have no area and is left out. With 12 slices and 6 stacks, 120 of 144
            // triangles remain.
            if (i > 0)
                addFacing(mesh, a, b, d, out);
            if (i + 1 < stacks)
                addFacing(mesh, a, d, c, out);
        }
}

void addBall(engine::Mesh& mesh, const glm::vec3& centre, float radius, int slices, int stacks) {
    // The matrix has radius on its diagonal, which makes three equal half axes.
    addEllipsoid(mesh, centre, glm::mat3(radius), slices, stacks);
}

void addFlatOval(engine::Mesh& mesh, const glm::vec3& centre, const glm::vec3& normal,
                 const glm::vec3& forward, float along, float across, float thickness) {
    glm::vec3 n = glm::normalize(normal);
    // Drops the part of forward that points along the normal, so the oval lies flat; a forward
    // parallel to the normal leaves nothing, and any direction across it is used.
    glm::vec3 f = forward - n * glm::dot(forward, n);
    f = glm::length(f) > 1e-6f ? glm::normalize(f) : perpendicular(n);
    glm::vec3 s = glm::cross(n, f);
    // The three sizes are half extents, and the poles lie along the normal.
    addEllipsoid(mesh, centre, glm::mat3(f * along, n * thickness, s * across), 12, 6);
}

// Needs at least two points, and the first two must differ, as must the last two, because those
// steps are normalised without a length test.
void addTube(engine::Mesh& mesh, const std::vector<glm::vec3>& path, const std::vector<float>& radius,
             int sides) {
    if (path.size() < 2 || radius.empty())
        return;
    // The last radius serves all remaining points: {0.2, 0.1} on four points gives 0.2, 0.1, 0.1,
    // 0.1.
    auto radiusAt = [&](size_t i) { return radius[std::min(i, radius.size() - 1)]; };
    // Frames carried along the path without twisting.
    glm::vec3 tangent = glm::normalize(path[1] - path[0]);
    glm::vec3 side = perpendicular(tangent);
    std::vector<uint32_t> rings;
    for (size_t i = 0; i < path.size(); ++i) {
        // Ends use their only neighbour; points between use the line from the one before to the
        // one after, which tilts the ring halfway into the bend.
        glm::vec3 t = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
        if (i > 0 && i + 1 < path.size())
            t = path[i + 1] - path[i - 1];
        t = glm::length(t) > 1e-9f ? glm::normalize(t) : tangent;
        // The previous ring's side is flattened into the new ring's plane. Choosing a fresh
        // perpendicular at each point could turn one ring against the next and wring the tube.
        side = side - t * glm::dot(side, t);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : perpendicular(t);
        tangent = t;
        glm::vec3 up = glm::cross(t, side);
        rings.push_back(static_cast<uint32_t>(mesh.vertices.size()));
        for (int k = 0; k < sides; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
            glm::vec3 dir = side * std::cos(a) + up * std::sin(a);
            addVertex(mesh, path[i] + dir * radiusAt(i), dir);
        }
    }
    const uint32_t n = static_cast<uint32_t>(sides);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t a = rings[i] + k, b = rings[i] + (k + 1) % n, c = rings[i + 1] + k,
                     d = rings[i + 1] + (k + 1) % n;
            glm::vec3 out = mesh.normals[a] + mesh.normals[d];
            addFacing(mesh, a, b, d, out);
            addFacing(mesh, a, d, c, out);
        }
    // Flat ends.
    for (int end = 0; end < 2; ++end) {
        // The ends get vertices of their own, because those of the wall carry normals that point
        // sideways and would shade the caps as if they were round.
        const size_t i = end == 0 ? 0 : path.size() - 1;
        glm::vec3 out = end == 0 ? path[0] - path[1] : path[i] - path[i - 1];
        out = glm::normalize(out);
        uint32_t middle = addVertex(mesh, path[i], out);
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (uint32_t k = 0; k < n; ++k)
            addVertex(mesh, mesh.vertices[rings[i] + k], out);
        for (uint32_t k = 0; k < n; ++k)
            addFacing(mesh, middle, first + k, first + (k + 1) % n, out);
    }
}

// major runs from the centre to the middle of the tube, and minor is the tube's own radius.
void addRing(engine::Mesh& mesh, const glm::vec3& centre, const glm::vec3& axis, float major, float minor,
             int rings, int sides) {
    glm::vec3 n = glm::normalize(axis);
    glm::vec3 x = perpendicular(n), y = glm::cross(n, x);
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < rings; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(rings);
        glm::vec3 radial = x * std::cos(a) + y * std::sin(a);
        for (int k = 0; k < sides; ++k) {
            float b = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
            glm::vec3 dir = radial * std::cos(b) + n * std::sin(b);
            addVertex(mesh, centre + radial * major + dir * minor, dir);
        }
    }
    const uint32_t r = static_cast<uint32_t>(rings), s = static_cast<uint32_t>(sides);
    for (uint32_t i = 0; i < r; ++i)
        for (uint32_t k = 0; k < s; ++k) {
            // Both directions wrap round by the remainder, so no vertex is repeated: 16 rings of 8
            // sides make 128 vertices and 256 triangles.
            uint32_t a = base + i * s + k, b = base + i * s + (k + 1) % s;
            uint32_t c = base + ((i + 1) % r) * s + k, d = base + ((i + 1) % r) * s + (k + 1) % s;
            glm::vec3 out = mesh.normals[a] + mesh.normals[d];
            addFacing(mesh, a, b, d, out);
            addFacing(mesh, a, d, c, out);
        }
}

void addLeaf(engine::Mesh& mesh, const glm::vec3& base, const glm::vec3& direction, const glm::vec3& up,
             float length, float width) {
    glm::vec3 f = glm::normalize(direction);
    glm::vec3 s = glm::cross(up, f);
    s = glm::length(s) > 1e-6f ? glm::normalize(s) : perpendicular(f);
    // This is up with its part along the leaf removed, so the upper face looks as near to up as
    // the direction allows.
    glm::vec3 n = glm::cross(f, s);
    const int along = 12, across = 6;
    // The middle sheet of the leaf at (u along, v across), thickness 0 at the rim.
    auto middle = [&](float u, float v) {
        // The half width is 0 at both ends and the outer half is narrowed a little, by up to an
        // eighth. Rounding can make the sine slightly negative at the tip, where pow would give
        // NaN, hence the max.
        float w = 0.5f * width * std::pow(std::max(0.0f, std::sin(kPi * u)), 0.85f) *
                  (u < 0.5f ? 1.0f : 1.0f - 0.25f * (u - 0.5f));
        // The rims rise with v squared and the leaf droops with u squared: at the tip the middle
        // line is 0.12 of the length lower.
        float cup = 0.22f * width * v * v - 0.12f * length * u * u;
        return base + f * (u * length) + s * (v * w) + n * cup;
    };
    // Two sheets, the upper and the lower, are pushed apart along the normal. The thickness is 0
    // at the rims and both ends, so they meet there and need no wall between them.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (int i = 0; i <= along; ++i)
            for (int j = 0; j <= across; ++j) {
                float u = static_cast<float>(i) / along, v = -1.0f + 2.0f * static_cast<float>(j) / across;
                float thick = 0.035f * width * (1.0f - v * v) * std::max(0.0f, std::sin(kPi * u));
                glm::vec3 p = middle(u, v);
                // The slopes come from points a hundredth to each side, held inside the sheet. At
                // the base the width vanishes and the cross product can be zero, so n stands in.
                glm::vec3 du = middle(std::min(1.0f, u + 0.01f), v) - middle(std::max(0.0f, u - 0.01f), v);
                glm::vec3 dv = middle(u, std::min(1.0f, v + 0.01f)) - middle(u, std::max(-1.0f, v - 0.01f));
                glm::vec3 nn = glm::cross(du, dv);
                nn = glm::length(nn) > 1e-9f ? glm::normalize(nn) : n;
                // Both sheets must start from a normal on the upper side, or sign would push them
                // the wrong way.
                if (glm::dot(nn, n) < 0)
                    nn = -nn;
                addVertex(mesh, p + nn * (thick * sign), nn * sign);
            }
        const uint32_t row = static_cast<uint32_t>(across + 1);
        for (int i = 0; i < along; ++i)
            for (int j = 0; j < across; ++j) {
                uint32_t a = first + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
                uint32_t b = a + 1, c = a + row, d = c + 1;
                glm::vec3 out = (mesh.normals[a] + mesh.normals[d]);
                addFacing(mesh, a, b, d, out);
                addFacing(mesh, a, d, c, out);
            }
    }
}

// Lays a flat band along the path, with every point moved onto the surface. A closed path joins
// its last point to the first.
void addSurfaceStrip(engine::Mesh& mesh, const SurfaceProbe& probe, const std::vector<glm::vec3>& path,
                     const std::vector<float>& width, float lift, bool closed) {
    if (path.size() < 2 || width.empty())
        return;
    auto widthAt = [&](size_t i) { return width[std::min(i, width.size() - 1)]; };
    std::vector<SurfaceHit> on;
    on.reserve(path.size());
    // The whole path is looked up before anything is added, so a point with no surface in reach
    // leaves the mesh unchanged.
    for (const glm::vec3& p : path) {
        SurfaceHit h = probe.nearest(p);
        if (!h.found)
            return;
        on.push_back(h);
    }
    const size_t n = on.size();
    std::vector<uint32_t> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        size_t prev = i > 0 ? i - 1 : (closed ? n - 1 : 0);
        size_t next = i + 1 < n ? i + 1 : (closed ? 0 : n - 1);
        glm::vec3 t = on[next].point - on[prev].point;
        const glm::vec3& nrm = on[i].normal;
        // Keeps the direction within the surface, so that side runs across the band and not into
        // the ground.
        t -= nrm * glm::dot(t, nrm);
        if (glm::length(t) < 1e-9f)
            t = perpendicular(nrm);
        glm::vec3 side = glm::normalize(glm::cross(nrm, glm::normalize(t))) * (0.5f * widthAt(i));
        for (int k = 0; k < 2; ++k) {
            // The edges are moved onto the surface too, which bends the band over curved ground. A
            // width of 0.4 looks 0.2 to each side; an edge that finds nothing falls back to the
            // centre point.
            SurfaceHit e = probe.nearest(on[i].point + (k == 0 ? side : -side));
            if (!e.found)
                e = on[i];
            // Raised along the normal, since a band lying exactly in the surface would flicker
            // against it in the depth test.
            uint32_t v = addVertex(mesh, e.point + e.normal * lift, e.normal);
            (k == 0 ? left : right)[i] = v;
        }
    }
    // Ten points make 9 segments when open and 10 when closed.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        size_t j = (i + 1) % n;
        glm::vec3 out = on[i].normal + on[j].normal;
        addFacing(mesh, left[i], right[i], left[j], out);
        addFacing(mesh, right[i], right[j], left[j], out);
    }
}

// Adds a middle point and two rings, at half and full radius, each point moved onto the surface.
// With 12 segments that is 25 vertices and 36 triangles. Nothing is added when the centre finds no
// surface.
void addSurfaceDisc(engine::Mesh& mesh, const SurfaceProbe& probe, const glm::vec3& centre, float radius,
                    float lift, int segments) {
    SurfaceHit c = probe.nearest(centre);
    if (!c.found)
        return;
    glm::vec3 x = perpendicular(c.normal), y = glm::cross(c.normal, x);
    const uint32_t middle = addVertex(mesh, c.point + c.normal * lift, c.normal);
    std::vector<uint32_t> inner, outer;
    for (int ring = 1; ring <= 2; ++ring) {
        for (int k = 0; k < segments; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            glm::vec3 p =
                c.point + (x * std::cos(a) + y * std::sin(a)) * (radius * 0.5f * static_cast<float>(ring));
            SurfaceHit h = probe.nearest(p);
            // A rim point that finds no surface collapses onto the centre, so the index pattern
            // below stays whole.
            if (!h.found)
                h = c;
            (ring == 1 ? inner : outer).push_back(addVertex(mesh, h.point + h.normal * lift, h.normal));
        }
    }
    const size_t s = static_cast<size_t>(segments);
    for (size_t k = 0; k < s; ++k) {
        size_t j = (k + 1) % s;
        addFacing(mesh, middle, inner[k], inner[j], c.normal);
        addFacing(mesh, inner[k], outer[k], outer[j], c.normal);
        addFacing(mesh, inner[k], outer[j], inner[j], c.normal);
    }
}

// ---------------------------------------------------------------------------
// Numbers.

namespace {

constexpr float kDigitWidth = 0.62f;
constexpr float kDigitGap = 0.22f;

// Angles run counter-clockwise from +x, and a smaller end angle runs clockwise. Both ends are
// included: 160 to -30 in 8 steps gives 9 points, 23.75 degrees apart.
std::vector<glm::vec2> arc(float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees,
                           int steps) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = glm::radians(fromDegrees +
                               (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps));
        out.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return out;
}

// The last point of a and the first of b become neighbours, so a straight line links the two parts
// within one stroke.
std::vector<glm::vec2> join(std::vector<glm::vec2> a, const std::vector<glm::vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One digit's strokes in a box kDigitWidth wide and 1 high.
std::vector<std::vector<glm::vec2>> digitStrokes(int digit) {
    const float w = kDigitWidth, m = w * 0.5f;
    switch (digit) {
    case 0:
        return {arc(m, 0.5f, m, 0.5f, 0, 360, 20)};
    case 1:
        return {{{m - 0.2f, 0.78f}, {m + 0.02f, 1.0f}, {m + 0.02f, 0.0f}}};
    case 2:
        return {join(arc(m, 0.72f, m, 0.28f, 160, -30, 8), {{0.0f, 0.0f}, {w, 0.0f}})};
    case 3:
        return {join(arc(m, 0.76f, m * 0.9f, 0.24f, 150, -90, 8), arc(m, 0.27f, m, 0.27f, 90, -150, 9))};
    case 4:
        // One stroke: up the stem, down the slope to the left, then along the crossbar, crossing
        // the stem.
        return {{{w * 0.78f, 0.0f}, {w * 0.78f, 1.0f}, {0.0f, 0.32f}, {w, 0.32f}}};
    case 5:
        return {join({{w * 0.95f, 1.0f}, {w * 0.12f, 1.0f}, {w * 0.05f, 0.56f}},
                     arc(m, 0.32f, m, 0.32f, 140, -150, 10))};
    case 6:
        // The bowl runs from 180 to 540 degrees, a full turn that starts and ends at the left,
        // where the outer curve comes in.
        return {join(arc(m, 0.5f, m, 0.5f, 60, 200, 7), arc(m, 0.3f, m, 0.3f, 180, 540, 16))};
    case 7:
        return {{{0.0f, 1.0f}, {w, 1.0f}, {w * 0.3f, 0.0f}}};
    case 8:
        return {arc(m, 0.76f, m * 0.82f, 0.24f, -90, 270, 14), arc(m, 0.27f, m, 0.27f, 90, 450, 16)};
    case 9:
        // The loop ends at the right edge at height 0.7, and the tail starts on that edge at 0.5,
        // so the link between them is a short vertical line.
        return {join(arc(m, 0.7f, m, 0.3f, 0, 360, 16), arc(m, 0.5f, m, 0.5f, 0, -120, 7))};
    default:
        return {};
    }
}

std::vector<int> digitsOf(int number) {
    std::vector<int> digits;
    // The sign is dropped: -42 gives 4 and 2.
    number = std::abs(number);
    // Runs at least once, so that 0 yields one digit instead of none. Digits come off lowest
    // first, hence the insertion at the front.
    do {
        digits.insert(digits.begin(), number % 10);
        number /= 10;
    } while (number > 0);
    return digits;
}

} // namespace

// Strokes are open or closed lines with the baseline at y = 0, a height of 1 and the first digit's
// box at x = 0.
std::vector<std::vector<glm::vec2>> numberStrokes(int number) {
    std::vector<std::vector<glm::vec2>> out;
    float x = 0.0f;
    for (int d : digitsOf(number)) {
        for (std::vector<glm::vec2> stroke : digitStrokes(d)) {
            for (glm::vec2& p : stroke)
                p.x += x;
            out.push_back(std::move(stroke));
        }
        // Each digit box starts 0.84 after the one before, so in 25 the 5 begins at x = 0.84.
        x += kDigitWidth + kDigitGap;
    }
    return out;
}

float numberWidth(int number) {
    const float n = static_cast<float>(digitsOf(number).size());
    // There is one gap fewer than digits: three digits take 3 * 0.62 + 2 * 0.22 = 2.3. It uses the
    // same spacing as numberStrokes, so it can serve to centre them.
    return n * kDigitWidth + (n - 1.0f) * kDigitGap;
}

} // namespace render::art
