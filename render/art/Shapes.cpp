/*
 * Builds the meshes of the basic solids in code. Round shapes describe a profile of (radius, y)
 * points and hand it to addLathe, which spins it around Y; flat ends come from addDisc, whose
 * vertices are its own so that the rim keeps a hard edge. The cube and quad are laid out directly.
 * makePrimitive picks a shape and its fineness, while ensureNormals works on a mesh whose normals
 * are missing.
 */
#include "render/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

void addTriangle(engine::Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Positions and normals grow together, so the returned index is valid in both; adding to only one
// array would misalign the rest of the mesh.
uint32_t addVertex(engine::Mesh& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A surface of revolution around Y through profile points (radius, y) with
// their profile normals (nr, ny), from the bottom up. The quads are wound so
// that their faces point outward.
void addLathe(engine::Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
              int slices) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        // The last column repeats the first angle, so slices columns of quads close the ring
        // without wrapping the index.
        for (int s = 0; s <= slices; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
            float c = std::cos(a), sn = std::sin(a);
            glm::vec3 p(profile[r].x * c, profile[r].y, profile[r].x * sn);
            glm::vec3 n(normals[r].x * c, normals[r].y, normals[r].x * sn);
            float len = glm::length(n);
            addVertex(m, p, len > 0 ? n / len : glm::vec3(0, 1, 0));
        }
    }
    // With 10 slices a row holds 11 vertices: quad r = 1, s = 2 starts at base + 13 and its upper
    // corner is base + 24.
    const uint32_t stride = static_cast<uint32_t>(slices + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < slices; ++s) {
            uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Going round with increasing angle (x toward z) and up: outward is
            // (up) x (around) = (0,1,0) x (-sin, 0, cos) points outward.
            addTriangle(m, i0, i2, i1);
            addTriangle(m, i1, i2, i3);
        }
    }
}

// A flat disc at height y facing up (or down).
void addDisc(engine::Mesh& m, float radius, float y, bool up, int slices) {
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    uint32_t centre = addVertex(m, glm::vec3(0, y, 0), n);
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= slices; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
        addVertex(m, glm::vec3(radius * std::cos(a), y, radius * std::sin(a)), n);
    }
    for (int s = 0; s < slices; ++s) {
        uint32_t a = first + static_cast<uint32_t>(s), b = a + 1;
        // Angles run from x toward z, which is clockwise seen from above, so the upward face takes
        // the rim points in reverse.
        if (up)
            addTriangle(m, centre, b, a);
        else
            addTriangle(m, centre, a, b);
    }
}

} // namespace

engine::Mesh makeSphere(int slices, int stacks) {
    engine::Mesh m;
    std::vector<glm::vec2> profile, normals;
    for (int i = 0; i <= stacks; ++i) {
        float t = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(stacks);
        glm::vec2 n(std::cos(t), std::sin(t));
        // Rounding leaves cos at the poles slightly off zero; forcing it shuts the end rings to a
        // point.
        if (i == 0 || i == stacks)
            n.x = 0;
        profile.push_back(n * 0.5f);
        normals.push_back(n);
    }
    addLathe(m, profile, normals, slices);
    return m;
}

engine::Mesh makeHemisphere(int slices, int stacks) {
    engine::Mesh m;
    std::vector<glm::vec2> profile, normals;
    for (int i = 0; i <= stacks; ++i) {
        float t = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(stacks);
        glm::vec2 n(std::cos(t), std::sin(t));
        if (i == stacks)
            n.x = 0;
        profile.push_back(n * 0.5f);
        normals.push_back(n);
    }
    addLathe(m, profile, normals, slices);
    addDisc(m, 0.5f, 0.0f, false, slices);
    return m;
}

engine::Mesh makeCube() {
    engine::Mesh m;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : axes) {
        // Two axes spanning the face, with u x v = n.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // For n = (1, 0, 0), u is (0, 1, 0) and v becomes (0, 0, 1). The starting u must not be
        // parallel to n, or the cross product would be zero and the face would collapse.
        glm::vec3 v = glm::cross(n, u);
        u = glm::cross(v, n);
        glm::vec3 c = n * 0.5f;
        // Four vertices per face, 24 in all, keep the normals flat; corners shared between faces
        // could hold only one normal.
        uint32_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n);
        uint32_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n);
        uint32_t d = addVertex(m, c + u * 0.5f + v * 0.5f, n);
        uint32_t e = addVertex(m, c - u * 0.5f + v * 0.5f, n);
        addTriangle(m, a, b, d);
        addTriangle(m, a, d, e);
    }
    return m;
}

engine::Mesh makeCylinder(int slices, float radiusBottom, float radiusTop, float height) {
    engine::Mesh m;
    float h = height * 0.5f;
    // The side's normal leans up by how much the radius shrinks per unit of height: 0.5 to 0 over
    // height 1 gives 0.5. height must not be zero.
    float slope = (radiusBottom - radiusTop) / height;
    glm::vec2 n = glm::normalize(glm::vec2(1.0f, slope));
    addLathe(m, {{radiusBottom, -h}, {radiusTop, h}}, {n, n}, slices);
    if (radiusTop > 0)
        addDisc(m, radiusTop, h, true, slices);
    if (radiusBottom > 0)
        addDisc(m, radiusBottom, -h, false, slices);
    return m;
}

engine::Mesh makeCapsule(int slices, int stacks) {
    engine::Mesh m;
    std::vector<glm::vec2> profile, normals;
    // stacks is shared between the two caps: 20 gives 10 bands each, 6 gives 3, and never fewer
    // than 2.
    int half = std::max(2, stacks / 2);
    for (int i = 0; i <= half; ++i) { // bottom cap
        float t = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(half);
        glm::vec2 n(std::cos(t), std::sin(t));
        if (i == 0)
            n.x = 0;
        profile.push_back(glm::vec2(n.x * 0.5f, n.y * 0.5f - 0.5f));
        normals.push_back(n);
    }
    // This starts with a second equator ring at y = 0.5. The quads joining it to the bottom cap's
    // last ring at y = -0.5 form the straight wall.
    for (int i = 0; i <= half; ++i) { // top cap
        float t = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(half);
        glm::vec2 n(std::cos(t), std::sin(t));
        if (i == half)
            n.x = 0;
        profile.push_back(glm::vec2(n.x * 0.5f, n.y * 0.5f + 0.5f));
        normals.push_back(n);
    }
    addLathe(m, profile, normals, slices);
    return m;
}

engine::Mesh makeCone(int slices) {
    engine::Mesh m;
    // Side: from the base ring to the tip, with the slanted normal.
    glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    // The tip is a full ring of vertices at one point, each with the normal of its own direction,
    // so the shading stays round right up to it.
    addLathe(m, {{0.5f, -0.5f}, {0.0f, 0.5f}}, {n, n}, slices);
    addDisc(m, 0.5f, -0.5f, false, slices);
    return m;
}

engine::Mesh makeTorus(int rings, int sides, float major, float minor) {
    engine::Mesh m;
    std::vector<glm::vec2> profile, normals;
    // The tube's cross-section, walked so that the lathe winds outward.
    for (int i = 0; i <= sides; ++i) {
        // The walk starts at the inner side, goes under the tube, up the outside and back over the
        // top. minor should stay below major, or the tube crosses the axis.
        float t = -kPi + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        // A counter-clockwise walk in the (r, y) plane, r to the right and y up.
        glm::vec2 n(std::cos(t), std::sin(t));
        profile.push_back(glm::vec2(major + minor * n.x, minor * n.y));
        normals.push_back(n);
    }
    addLathe(m, profile, normals, rings);
    return m;
}

engine::Mesh makeQuad() {
    engine::Mesh m;
    glm::vec3 n(0, 0, 1);
    uint32_t a = addVertex(m, {-0.5f, -0.5f, 0}, n);
    uint32_t b = addVertex(m, {0.5f, -0.5f, 0}, n);
    uint32_t c = addVertex(m, {0.5f, 0.5f, 0}, n);
    uint32_t d = addVertex(m, {-0.5f, 0.5f, 0}, n);
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
    return m;
}

engine::Mesh makePrimitive(engine::PrimitiveShape shape, int detail) {
    detail = std::clamp(detail, 0, kShapeDetailLevels - 1);
    static const int slices[kShapeDetailLevels] = {32, 18, 10};
    static const int stacks[kShapeDetailLevels] = {20, 12, 6};
    int sl = slices[detail], st = stacks[detail];
    switch (shape) {
    case engine::PrimitiveShape::Sphere:
        return makeSphere(sl, st);
    case engine::PrimitiveShape::Cube:
        return makeCube();
    case engine::PrimitiveShape::Capsule:
        return makeCapsule(sl, st);
    case engine::PrimitiveShape::Cylinder:
        return makeCylinder(sl);
    case engine::PrimitiveShape::Quad:
        return makeQuad();
    case engine::PrimitiveShape::Cone:
        return makeCone(sl);
    case engine::PrimitiveShape::Torus:
        return makeTorus(sl, std::max(6, st));
    case engine::PrimitiveShape::None:
        break;
    }
    return {};
}

void ensureNormals(engine::Mesh& mesh) {
    // Equal counts are taken as complete normals; otherwise any partial set is thrown away and
    // rebuilt.
    if (mesh.normals.size() == mesh.vertices.size())
        return;
    mesh.normals.assign(mesh.vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size())
            continue;
        // The cross product's length is twice the triangle's area, so larger faces weigh more:
        // right-angled legs of 1 and 2 add length 2, legs of 1 and 1 add 1.
        glm::vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (glm::vec3& n : mesh.normals) {
        float len = glm::length(n);
        // Vertices in no triangle, or whose faces cancel out, sum to zero and get the up
        // direction.
        n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    }
}

} // namespace render
