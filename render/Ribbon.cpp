#include "render/Ribbon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

bool usable(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-8f && std::isfinite(len) ? v / len : fallback;
}

// Any unit vector at a right angle to v.
glm::vec3 perpendicular(const glm::vec3& v) {
    glm::vec3 a = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return safeNormalize(glm::cross(v, a), glm::vec3(1, 0, 0));
}

void addCap(RibbonMesh& out, const glm::vec3& centre, const glm::vec3& side, const glm::vec3& outward,
            const glm::vec3& normal, float half, int segments) {
    if (segments <= 0)
        return;
    const uint32_t c = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({centre, normal, 0.0f});
    // From +side round through the outward direction to -side.
    for (int i = 0; i <= segments; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 p = centre + (side * std::cos(a) + outward * std::sin(a)) * half;
        out.vertices.push_back({p, normal, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        out.indices.push_back(c);
        out.indices.push_back(c + 1 + static_cast<uint32_t>(i));
        out.indices.push_back(c + 2 + static_cast<uint32_t>(i));
    }
}

// The strip of any list of points and normals read by index.
template <class Points, class Normals>
void buildPart(const Points& points, const Normals& normals, float width, const glm::vec3& viewer,
               int capSegments, size_t first, size_t last, size_t margin, bool startCap, bool endCap,
               RibbonMesh& out) {
    if (!(width > 0.0f) || !std::isfinite(width) || points.empty())
        return;
    last = std::min(last, points.size() - 1);
    if (first > last)
        return;
    const float half = width * 0.5f;
    const float minStep = width * 1e-5f;
    const size_t w0 = first > margin ? first - margin : 0;
    const size_t w1 = std::min(points.size() - 1, last + margin);

    // The distinct points of the window with their normals and where they came from.
    std::vector<glm::vec3> p, n;
    std::vector<size_t> from;
    p.reserve(w1 - w0 + 1);
    n.reserve(w1 - w0 + 1);
    from.reserve(w1 - w0 + 1);
    glm::vec3 previous(0.0f);
    bool havePrevious = false;
    // Whether a point is a repeat depends on the usable point before it, so
    // look one further back than the window.
    for (size_t i = w0 > 0 ? w0 - 1 : 0; i <= w1; ++i) {
        if (!usable(points[i]))
            continue;
        const bool repeat = havePrevious && glm::length(points[i] - previous) <= minStep;
        previous = points[i];
        havePrevious = true;
        if (repeat || i < w0)
            continue;
        glm::vec3 normal(0.0f);
        if (i < normals.size()) {
            const glm::vec3 given = normals[i];
            if (usable(given))
                normal = given;
        }
        p.push_back(points[i]);
        n.push_back(normal);
        from.push_back(i);
    }
    if (p.empty())
        return;
    const size_t count = p.size();
    for (size_t i = 0; i < count; ++i)
        n[i] = safeNormalize(n[i], safeNormalize(viewer - p[i], glm::vec3(0, 1, 0)));

    // The points of [first, last] that get a pair of edge vertices: the two
    // ends, and between them points a fifth of the width apart (trails are
    // recorded in small steps; this is smooth enough and keeps the triangle
    // count down).
    size_t e0 = 0;
    while (e0 < count && from[e0] < first)
        ++e0;
    size_t e1 = count;
    while (e1 > e0 && from[e1 - 1] > last)
        --e1;
    if (e0 >= e1)
        return;

    if (count == 1) {
        glm::vec3 side = perpendicular(n[0]);
        glm::vec3 outward = glm::cross(n[0], side);
        addCap(out, p[0], side, outward, n[0], half, std::max(capSegments, 4));
        addCap(out, p[0], -side, -outward, n[0], half, std::max(capSegments, 4));
        return;
    }

    std::vector<float> along(count, 0.0f);
    for (size_t i = 1; i < count; ++i)
        along[i] = along[i - 1] + glm::length(p[i] - p[i - 1]);
    std::vector<glm::vec3> dir(count - 1);
    for (size_t i = 0; i + 1 < count; ++i)
        dir[i] = safeNormalize(p[i + 1] - p[i], glm::vec3(1, 0, 0));

    // The surface normals, averaged over a width of the line, so a trail
    // recorded with a wobbling up vector lies flat instead of twisting.
    std::vector<glm::vec3> smooth(count);
    {
        size_t a = 0, b = 0;
        glm::vec3 sum(0.0f);
        for (size_t i = 0; i < count; ++i) {
            while (b < count && along[b] - along[i] <= half)
                sum += n[b++];
            while (along[i] - along[a] > half)
                sum -= n[a++];
            smooth[i] = safeNormalize(sum, n[i]);
        }
    }

    std::vector<size_t> emit;
    emit.push_back(e0);
    const float step = width * 0.2f;
    for (size_t i = e0 + 1; i + 1 < e1; ++i)
        if (along[i] - along[emit.back()] >= step)
            emit.push_back(i);
    if (e1 - 1 > e0)
        emit.push_back(e1 - 1);

    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    glm::vec3 firstSide(0.0f), lastSide(0.0f);
    for (size_t k = 0; k < emit.size(); ++k) {
        const size_t i = emit[k];
        const glm::vec3& normal = smooth[i];
        const float before = i > 0 ? along[i] - along[i - 1] : 0.0f;
        const float after = i + 1 < count ? along[i + 1] - along[i] : 0.0f;
        glm::vec3 offset, sideHere;
        if ((i == 0 || before >= width) && (i + 1 == count || after >= width)) {
            // Long segments meet here: a mitred joint keeps both sides as wide as the line.
            glm::vec3 dPrev = dir[i == 0 ? 0 : i - 1];
            glm::vec3 dNext = dir[i + 1 < count ? i : count - 2];
            glm::vec3 sPrev = safeNormalize(glm::cross(normal, dPrev), perpendicular(normal));
            glm::vec3 sNext = safeNormalize(glm::cross(normal, dNext), sPrev);
            glm::vec3 miter = safeNormalize(sPrev + sNext, sNext);
            // A sharp turn's mitre is held at twice the half width.
            float cosHalf = std::max(glm::dot(miter, sNext), 0.5f);
            offset = miter * (half / cosHalf);
            sideHere = i == 0 ? sNext : sPrev;
        } else {
            // A dense trail: the direction over a width each way, so that a
            // sudden kink in the recorded path bends the strip smoothly
            // instead of folding its inner edge into a spike.
            size_t a = i, b = i;
            while (a > 0 && along[i] - along[a] < width)
                --a;
            while (b + 1 < count && along[b] - along[i] < width)
                ++b;
            glm::vec3 tangent = safeNormalize(p[b] - p[a], dir[i < count - 1 ? i : count - 2]);
            sideHere = safeNormalize(glm::cross(normal, tangent), perpendicular(normal));
            offset = sideHere * half;
        }
        out.vertices.push_back({p[i] + offset, normal, 1.0f});
        out.vertices.push_back({p[i] - offset, normal, -1.0f});
        if (k == 0)
            firstSide = sideHere;
        if (k + 1 == emit.size())
            lastSide = sideHere;
    }
    for (uint32_t k = 0; k + 1 < emit.size(); ++k) {
        uint32_t a = base + 2 * k, b = a + 1, c = a + 2, d = a + 3;
        out.indices.insert(out.indices.end(), {a, b, c, b, d, c});
    }
    // side = normal x tangent, so tangent = side x normal.
    const glm::vec3& n0 = smooth[emit.front()];
    const glm::vec3& n1 = smooth[emit.back()];
    if (startCap)
        addCap(out, p[emit.front()], firstSide, -glm::cross(firstSide, n0), n0, half, capSegments);
    if (endCap)
        addCap(out, p[emit.back()], -lastSide, glm::cross(lastSide, n1), n1, half, capSegments);
}

} // namespace

void buildRibbonPart(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals, float width,
                     const glm::vec3& viewer, int capSegments, size_t first, size_t last, size_t margin,
                     bool startCap, bool endCap, RibbonMesh& out) {
    buildPart(points, normals, width, viewer, capSegments, first, last, margin, startCap, endCap, out);
}

void buildLineRibbonPart(const engine::LinePoints& points, const engine::LineNormals& normals, float width,
                         const glm::vec3& viewer, int capSegments, size_t first, size_t last, size_t margin,
                         bool startCap, bool endCap, RibbonMesh& out) {
    buildPart(points, normals, width, viewer, capSegments, first, last, margin, startCap, endCap, out);
}

void buildLineRibbon(const engine::LinePoints& points, const engine::LineNormals& normals, float width,
                     const glm::vec3& viewer, int capSegments, RibbonMesh& out) {
    if (points.empty())
        return;
    buildLineRibbonPart(points, normals, width, viewer, capSegments, 0, points.size() - 1, 0, true, true,
                        out);
}

void buildRibbon(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals, float width,
                 const glm::vec3& viewer, int capSegments, RibbonMesh& out) {
    if (points.empty())
        return;
    buildRibbonPart(points, normals, width, viewer, capSegments, 0, points.size() - 1, 0, true, true, out);
}

} // namespace render
