/*
 * Draws a world's mesh renderers and line ribbons with OpenGL, one frame per call to draw. Objects
 * become Instance records, are culled against the view and land in the lists of a Frame: batches
 * by mesh, depth-sorted items, big meshes drawn in patches, shadows and traced balls. The lists
 * are then copied into shared buffers, which fixes the offset an entry is drawn from, and the
 * passes run in a set order: ground, ribbons, opaque objects, background, then blended work. init
 * must succeed first; meshes and per-pattern programs are made on first use and kept between
 * frames.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "render/art/Shaders.h"
#include "render/art/Shapes.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Planes {
    std::array<glm::vec4, 6> p;
    // Rejects a sphere only when it lies wholly behind one plane, so a sphere just outside a
    // corner of the view can still pass. That costs a wasted draw but never drops something in
    // sight. The radius must be in world units.
    bool visible(const glm::vec3& c, float r) const {
        for (const glm::vec4& plane : p)
            if (glm::dot(glm::vec3(plane), c) + plane.w < -r)
                return false;
        return true;
    }
};

// Reads the six clip planes out of a view-projection matrix. A point is inside when -w <= x <= w,
// which is dot(r3 + r0, p) >= 0 and dot(r3 - r0, p) >= 0, and likewise for y and z. The planes
// come out in world space with their normals pointing inwards.
Planes frustum(const glm::mat4& m) {
    // glm stores columns first, so a row has to be picked out across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Planes out;
    glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns the plane equation into a distance, which visible
        // compares with a radius. A plane without a normal is left as it is to avoid a division by
        // zero.
        float len = glm::length(glm::vec3(raw[i]));
        out.p[static_cast<size_t>(i)] = len > 0 ? raw[i] / len : raw[i];
    }
    return out;
}

// Length of the longest basis column, used to grow a bounding radius: a scale of (1, 2, 3) gives
// 3. The largest is taken under the square root, so one root is enough.
float maxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Scrambles an id so that neighbouring ids give unrelated numbers. The result depends on the id
// alone, which keeps an object's choice of colour variant the same from frame to frame.
uint32_t mix32(uint64_t v) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<uint32_t>(v);
}

// A repeatable pseudo-random number from a pair of integers, with both ends 0 and 1 possible.
// Multiplication binds before the xor, so the two products are mixed. Confetti calls it with the
// flake number and a different second value for each property.
float hash01(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Does no colour conversion: it just limits each channel to 0..1.
glm::vec3 toLinearish(const glm::vec3& c) {
    return glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
}

// Instance attributes of a mesh take locations 2 to 11. The traced balls read one vec4 more, up to
// location 12, and vertex paint sits at 13, so raising this number would run into those.
constexpr GLuint kInstanceVec4s = 10;

// Ribbons: triangles of each round cap, input points per kept part of a
// trail, and points looked at beyond a part's ends.
constexpr int kRibbonCap = 9;
// Also the step between kept parts: part k covers points k * 96 to (k + 1) * 96, sharing its end
// point with the next part.
constexpr size_t kRibbonChunk = 96;
constexpr size_t kRibbonMargin = 64;

float hash3(glm::vec3 p) {
    p = glm::fract(p * 0.1031f);
    p += glm::dot(p, glm::vec3(p.z, p.y, p.x) + 31.32f);
    return glm::fract((p.x + p.y) * p.z);
}

// Blends the hashes of the eight corners of the unit cell around p. The curve f * f * (3 - 2f) is
// flat at 0 and 1, so the slope does not jump where one cell meets the next.
float valueNoise(glm::vec3 p) {
    glm::vec3 i = glm::floor(p), f = glm::fract(p);
    f = f * f * (3.0f - 2.0f * f);
    auto h = [&](float x, float y, float z) { return hash3(i + glm::vec3(x, y, z)); };
    float a = glm::mix(glm::mix(h(0, 0, 0), h(1, 0, 0), f.x), glm::mix(h(0, 1, 0), h(1, 1, 0), f.x), f.y);
    float b = glm::mix(glm::mix(h(0, 0, 1), h(1, 0, 1), f.x), glm::mix(h(0, 1, 1), h(1, 1, 1), f.x), f.y);
    return glm::mix(a, b, f.z);
}

// A slow soft variation over a big object's surface, 0..1.
float groundMottle(const glm::vec3& p) {
    // The weights add up to 1, which keeps the sum of two 0..1 noises inside 0..1.
    return valueNoise(p * 0.35f) * 0.6f + valueNoise(p * 1.3f) * 0.4f;
}

// Writes the inverse transpose as three columns padded to four floats, twelve floats in all, to
// match vec4 attributes. It keeps normals perpendicular to a surface stretched unevenly: a scale
// of (2, 1, 1) gives columns of length 0.5, 1 and 1. The lengths are not evened out here.
void fillNormalMatrix(float* out, const glm::mat4& model) {
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int c = 0; c < 3; ++c) {
        out[c * 4 + 0] = n[c][0];
        out[c * 4 + 1] = n[c][1];
        out[c * 4 + 2] = n[c][2];
        out[c * 4 + 3] = 0.0f;
    }
}

} // namespace

// Needs the GL context current. Copies of a GpuMesh hold the same GL names, so just one copy may
// be released; the names are zeroed here, and a second call on the same object deletes nothing.
void GpuMesh::release() {
    if (ibo)
        glDeleteBuffers(1, &ibo);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (paintVbo)
        glDeleteBuffers(1, &paintVbo);
    if (vao)
        glDeleteVertexArrays(1, &vao);
    vao = vbo = ibo = paintVbo = 0;
    indexCount = 0;
}

// Everything gathered for one call of draw. The batches and sorted items point at meshes held by
// the renderer's caches, so nothing may be removed from those caches until the passes have run.
struct SceneRenderer::Frame {
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    glm::vec3 camPos{0.0f}, camRight{1, 0, 0}, camUp{0, 1, 0}, camForward{0, 0, 1};
    Planes planes;
    float pixelsPerUnitAtOne = 1.0f; // projected size factor: pixels = radius / distance * this
    bool orthographic = false;
    double seconds = 0;
    // Instances of one mesh, and on a software renderer of one pattern kind.
    struct BatchKey {
        GpuMesh* mesh;
        int kind;
        bool operator==(const BatchKey&) const = default;
    };
    // Adding 1 turns the kind -1 into 0, where the hash is the pointer's alone. The large odd
    // factor spreads the small kind numbers over the high and low bits before the xor.
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const {
            return std::hash<const void*>()(k.mesh) ^
                   (static_cast<size_t>(k.kind + 1) * 0x9E3779B97F4A7C15ULL);
        }
    };
    using Batches = std::unordered_map<BatchKey, Batch, BatchKeyHash>;
    Batches opaque, twoSided;
    std::vector<SortedInstance> sorted;
    std::vector<Instance> shadows;
    // Shadows have no batch of their own to remember an offset; this is the index of the first one
    // in the shared instance buffer, set by uploadFrameInstances.
    size_t shadowFirst = 0;
    std::vector<SortedInstance> clustered; // big opaque meshes, drawn patch by patch
    std::vector<Instance> impostors, additiveImpostors;
    // Traced balls of one pattern kind side by side in the buffer.
    struct ImpostorRun {
        int kind;
        size_t first, count;
    };
    std::vector<ImpostorRun> impostorRuns, additiveImpostorRuns;
    Batches additive;
};

SceneRenderer::~SceneRenderer() {
    release();
}

// Builds the seven general programs and the vertex arrays that don't belong to a mesh. Needs a
// current GL context. On failure it gives back whatever was made and leaves ready_ false, which
// makes draw return early.
bool SceneRenderer::init() {
    // Lighting and pattern code shared by the mesh and ball fragment shaders. This version carries
    // no PATTERN_KIND define; meshProgramFor and impostorProgramFor put one in front for their
    // special programs.
    const std::string surface =
        std::string(shaders::kLighting) + shaders::kPatterns + "out vec4 fragColor;\n";
    meshProgram_ = buildProgram("meshes", shaders::kMeshVertex, shaders::kMeshFragment, surface.c_str());
    impostorProgram_ =
        buildProgram("traced spheres", shaders::kImpostorVertex, shaders::kImpostorFragment, surface.c_str());
    groundProgram_ =
        buildProgram("ground", shaders::kGroundVertex, shaders::kGroundFragment, nullptr, shaders::kLighting);
    backgroundProgram_ = buildProgram("background", shaders::kBackgroundVertex, shaders::kBackgroundFragment);
    backgroundCopyProgram_ =
        buildProgram("background copy", shaders::kBackgroundVertex, shaders::kBackgroundCopyFragment);
    ribbonProgram_ = buildProgram("ribbons", shaders::kRibbonVertex, shaders::kRibbonFragment);
    shadowProgram_ = buildProgram("shadows", shaders::kShadowVertex, shaders::kShadowFragment);
    if (!meshProgram_ || !backgroundProgram_ || !ribbonProgram_ || !shadowProgram_ || !impostorProgram_ ||
        !groundProgram_ || !backgroundCopyProgram_) {
        release();
        return false;
    }
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &impostorVao_);
    glGenBuffers(1, &impostorVbo_);
    glGenBuffers(1, &impostorIbo_);
    // The element buffer binding is stored in the vertex array, so it has to be bound while the
    // array is bound. The later glBufferData calls keep the same buffer names, so these pointers
    // stay valid when the stores are replaced.
    glBindVertexArray(impostorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, impostorVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impostorIbo_);
    // No divisor is set here, unlike in upload: the ball data advances per vertex, as
    // uploadImpostors writes four copies of each record.
    for (GLuint i = 0; i < kInstanceVec4s + 1; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i) * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    glGenVertexArrays(1, &ribbonVao_);
    glGenBuffers(1, &ribbonVbo_);
    glGenBuffers(1, &ribbonIbo_);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbonIbo_);
    // Eleven floats a vertex: position at 0, normal at 3, across at 6 and colour at 7. The append
    // step in drawRibbons writes them in this order, so both must change together.
    const GLsizei stride = 11 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// Gives back GL objects and cached meshes; run by the destructor and by a failed init. Names are
// set to 0 as they go, so it also works on a half-built renderer. The GL context must still be
// current.
void SceneRenderer::release() {
    for (auto& row : shapes_)
        for (GpuMesh& m : row)
            m.release();
    for (auto& [key, cached] : meshes_) {
        cached.gpu.release();
        for (auto& decoration : cached.decorations)
            decoration.first.release();
    }
    meshes_.clear();
    if (!ready_ && !meshProgram_ && !backgroundProgram_ && !ribbonProgram_ && !shadowProgram_ &&
        !impostorProgram_ && !groundProgram_ && !backgroundCopyProgram_)
        return;
    for (GLuint* p : {&meshProgram_, &backgroundProgram_, &ribbonProgram_, &shadowProgram_, &impostorProgram_,
                      &groundProgram_, &backgroundCopyProgram_})
        if (*p) {
            glDeleteProgram(*p);
            *p = 0;
        }
    for (int k = 0; k < kPatternKinds; ++k) {
        for (GLuint* p : {&impostorKindPrograms_[k], &meshKindPrograms_[k]})
            if (*p) {
                glDeleteProgram(*p);
                *p = 0;
            }
        // Clearing the tried flags lets the special programs be built again after another init;
        // otherwise the general ones would be used for good.
        impostorKindTried_[k] = meshKindTried_[k] = false;
    }
    if (instanceVbo_)
        glDeleteBuffers(1, &instanceVbo_);
    if (ribbonVbo_)
        glDeleteBuffers(1, &ribbonVbo_);
    if (ribbonIbo_)
        glDeleteBuffers(1, &ribbonIbo_);
    if (ribbonVao_)
        glDeleteVertexArrays(1, &ribbonVao_);
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
    if (impostorVao_)
        glDeleteVertexArrays(1, &impostorVao_);
    if (impostorVbo_)
        glDeleteBuffers(1, &impostorVbo_);
    if (impostorIbo_)
        glDeleteBuffers(1, &impostorIbo_);
    if (backgroundTexture_)
        glDeleteTextures(1, &backgroundTexture_);
    backgroundTexture_ = 0;
    backgroundReady_ = false;
    instanceVbo_ = ribbonVbo_ = ribbonIbo_ = ribbonVao_ = emptyVao_ = impostorVao_ = impostorVbo_ =
        impostorIbo_ = 0;
    // A new index buffer starts empty. Were the count of indexed quads kept, uploadImpostors would
    // take the new buffer as filled and draw from nothing.
    impostorVboCapacity_ = impostorQuadsIndexed_ = 0;
    ready_ = false;
}

// Sorts a mesh's triangles into patches by direction from its middle, as if projected on a cube
// with n by n cells a side, and rewrites mesh.indices so each patch is one unbroken range. The
// vertices stay put. An empty mesh or n <= 0 gives no patches and leaves the indices alone.
std::vector<MeshCluster> buildClusters(engine::Mesh& mesh, int n) {
    std::vector<MeshCluster> out;
    const size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0 || n <= 0)
        return out;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const glm::vec3 middle = (lo + hi) * 0.5f;
    // With n = 5 there are 150 cells, numbered (face * n + cu) * n + cv: face 2, cu 3, cv 1 is (10
    // + 3) * 5 + 1 = 66.
    const int cells = 6 * n * n;
    std::vector<std::vector<uint32_t>> buckets(static_cast<size_t>(cells));
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* i = &mesh.indices[3 * t];
        // A triangle that points outside the vertex list goes into no bucket and so vanishes from
        // the rewritten index list.
        if (i[0] >= mesh.vertices.size() || i[1] >= mesh.vertices.size() || i[2] >= mesh.vertices.size())
            continue;
        // The triangle's centre seen from the middle of the bounding box; the largest component
        // picks the cube face, and the other two, divided by it, give a place from -1 to 1 on that
        // face.
        glm::vec3 d = (mesh.vertices[i[0]] + mesh.vertices[i[1]] + mesh.vertices[i[2]]) / 3.0f - middle;
        glm::vec3 a = glm::abs(d);
        int face;
        float u, v, m;
        if (a.x >= a.y && a.x >= a.z) {
            face = d.x > 0 ? 0 : 1;
            m = a.x;
            u = d.y;
            v = d.z;
        } else if (a.y >= a.z) {
            face = d.y > 0 ? 2 : 3;
            m = a.y;
            u = d.x;
            v = d.z;
        } else {
            face = d.z > 0 ? 4 : 5;
            m = a.z;
            u = d.x;
            v = d.y;
        }
        // Keeps the division finite for a triangle centred right on the middle.
        m = std::max(m, 1e-6f);
        // Maps -1..1 to a cell 0..n-1. With n = 5, u / m = 0.2 gives 0.6 * 5 = 3; the edge value 1
        // gives 5 and is clamped to cell 4.
        int cu = std::clamp(static_cast<int>((u / m * 0.5f + 0.5f) * static_cast<float>(n)), 0, n - 1);
        int cv = std::clamp(static_cast<int>((v / m * 0.5f + 0.5f) * static_cast<float>(n)), 0, n - 1);
        buckets[static_cast<size_t>((face * n + cu) * n + cv)].push_back(static_cast<uint32_t>(t));
    }
    std::vector<uint32_t> reordered;
    reordered.reserve(mesh.indices.size());
    // Buckets are written out in cell order with no gaps, so a patch starts where the one before
    // it ended. drawClustered relies on this to join neighbouring visible patches into one draw.
    for (const std::vector<uint32_t>& bucket : buckets) {
        if (bucket.empty())
            continue;
        MeshCluster c;
        c.firstIndex = static_cast<GLsizei>(reordered.size());
        glm::vec3 blo(std::numeric_limits<float>::max()), bhi(-std::numeric_limits<float>::max());
        glm::vec3 facing(0.0f);
        std::vector<glm::vec3> normals;
        normals.reserve(bucket.size());
        for (uint32_t t : bucket) {
            const uint32_t* i = &mesh.indices[3 * t];
            const glm::vec3 &p0 = mesh.vertices[i[0]], &p1 = mesh.vertices[i[1]], &p2 = mesh.vertices[i[2]];
            reordered.insert(reordered.end(), {i[0], i[1], i[2]});
            blo = glm::min(blo, glm::min(p0, glm::min(p1, p2)));
            bhi = glm::max(bhi, glm::max(p0, glm::max(p1, p2)));
            // The cross product's length is twice the triangle's area. Summed unnormalised, large
            // triangles pull the patch's axis more than small ones. Triangles without area have no
            // direction and are left out of both sums.
            glm::vec3 f = glm::cross(p1 - p0, p2 - p0);
            float len = glm::length(f);
            if (len > 0) {
                normals.push_back(f / len);
                facing += f;
            }
        }
        c.indexCount = static_cast<GLsizei>(reordered.size()) - c.firstIndex;
        c.centre = (blo + bhi) * 0.5f;
        // Half the box diagonal: a sphere around the box, looser than the tightest one but sure to
        // hold the patch's vertices.
        c.radius = glm::length(bhi - blo) * 0.5f;
        float len = glm::length(facing);
        c.axis = len > 0 ? facing / len : glm::vec3(0, 1, 0);
        // The smallest cosine between the axis and a facing gives the cone's width: 0.8 leads to a
        // cutoff of sqrt(1 - 0.64) = 0.6. At 0 or below the cone is a half space or more, and the
        // value 2 tells clusterFacesAway not to cull.
        float minDot = 1.0f;
        for (const glm::vec3& nrm : normals)
            minDot = std::min(minDot, glm::dot(nrm, c.axis));
        // Cone of the facings: widest angle a with cos(a) = minDot; cull test cutoff = sin(a).
        c.cutoff = minDot <= 0.0f ? 2.0f : std::sqrt(std::max(0.0f, 1.0f - minDot * minDot));
        out.push_back(c);
    }
    mesh.indices = std::move(reordered);
    return out;
}

// True when the whole patch shows its back to the camera. With a cutoff of 0.6, a radius of 1 and
// the camera 10 away, the axis part of the way to the centre must be at least 0.6 * 10 + 1 = 7.
// The radius covers patch points that are seen at another angle than the centre.
bool clusterFacesAway(const MeshCluster& c, const glm::mat4& model, const glm::vec3& camera) {
    if (c.cutoff > 1.0f)
        return false;
    const glm::vec3 centre = glm::vec3(model * glm::vec4(c.centre, 1.0f));
    const float radius = c.radius * maxScale(model);
    // Facings turn with the inverse transpose (the same as the rotation for
    // a uniform scale).
    const glm::vec3 axis = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * c.axis);
    const glm::vec3 toCentre = centre - camera;
    return glm::dot(toCentre, axis) >= c.cutoff * glm::length(toCentre) + radius;
}

// Copies a mesh into new GL buffers and records its vertex array. The work is done on a copy,
// since normals may be added and triangles reordered. The caller owns the returned names and must
// call release. Leaves no vertex array bound.
GpuMesh SceneRenderer::upload(const engine::Mesh& source, const std::vector<glm::vec4>* paint) {
    engine::Mesh mesh = source;
    ensureNormals(mesh);
    // Big meshes are drawn in patches, so the parts off screen or facing away
    // cost nothing.
    std::vector<MeshCluster> clusters;
    // A patched mesh takes another road later: addRenderer sends opaque meshes with a non-empty
    // patch list to drawClustered, not to the batches.
    if (mesh.indices.size() / 3 > 4000)
        clusters = buildClusters(mesh, 5);
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 7);
    float radius = 0.0f;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3& p = mesh.vertices[i];
        const glm::vec3& n = mesh.normals[i];
        float mottle = groundMottle(p);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, mottle});
        // Measured from the mesh's own origin and not from its middle, so culling has to centre
        // the sphere on the object's position.
        radius = std::max(radius, glm::length(p));
    }
    GpuMesh g;
    g.radius = radius;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // The normal and the mottle travel together as one vec4, with the mottle in w; that is why
    // seven floats need just two attributes.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Paint needs one entry per vertex of the source mesh. With another count it is ignored as a
    // whole rather than read out of step.
    if (paint && paint->size() == source.vertices.size()) {
        // The ground shader reads colour = material * w + rgb from attribute
        // 13; without it the default (0, 0, 0, 1) leaves the material's.
        glGenBuffers(1, &g.paintVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.paintVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(paint->size() * sizeof(glm::vec4)),
                     paint->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(13);
        glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    }
    // The per-instance attributes come from the frame's instance buffer.
    for (GLuint location = 2; location < 2 + kInstanceVec4s; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.clusters = std::move(clusters);
    return g;
}

// Makes a shape at a detail level the first time it is asked for and returns the stored one after
// that; a non-zero vertex array marks it as made. Detail 0 is the finest and 3 the coarsest.
// Batches use the returned address as their key.
GpuMesh* SceneRenderer::shapeMesh(PartShape shape, int detail) {
    detail = std::clamp(detail, 0, 3);
    GpuMesh& g = shapes_[static_cast<int>(shape)][detail];
    if (g.vao)
        return &g;
    // A software renderer sets up every triangle on one thread: the shapes
    // keep their triangle counts low and the small ones lower still.
    static const int slices[4] = {24, 14, 9, 6};
    static const int stacks[4] = {16, 9, 6, 4};
    engine::Mesh m;
    switch (shape) {
    case PartShape::Sphere:
        m = makeSphere(slices[detail], stacks[detail]);
        break;
    case PartShape::Hemisphere:
        // Half the rings of the full ball plus one: 16, 9, 6 and 4 become 9, 5, 4 and 3.
        m = makeHemisphere(slices[detail], stacks[detail] / 2 + 1);
        break;
    case PartShape::Cube:
        m = makeCube();
        break;
    case PartShape::Cylinder:
        m = makeCylinder(slices[detail]);
        break;
    case PartShape::Cone:
        m = makeCone(slices[detail]);
        break;
    case PartShape::Torus:
        // The lower bound matters for detail 3 alone, where 4 would otherwise be used.
        m = makeTorus(slices[detail], std::max(5, stacks[detail]));
        break;
    case PartShape::Capsule:
        m = makeCapsule(slices[detail], stacks[detail]);
        break;
    case PartShape::Quad:
        m = makeQuad();
        break;
    case PartShape::Count:
        break;
    }
    g = upload(m);
    return &g;
}

// Looks a mesh up by its address and, the first time, uploads it with its paint and decorations.
// The level name counts on that first call only: a later call with another name gets what was
// already made.
GpuMesh* SceneRenderer::engineMesh(const std::shared_ptr<const engine::Mesh>& mesh,
                                   const std::string& levelName) {
    auto it = meshes_.find(mesh.get());
    if (it == meshes_.end()) {
        CachedMesh c;
        c.source = mesh;
        art::LevelDecorations art = art::buildLevelDecorations(levelName, *mesh);
        c.gpu = upload(*mesh, &art.paint);
        for (art::DecorationPiece& piece : art.pieces) {
            GpuMesh gpu = upload(piece.mesh);
            // The triangles are on the GPU now, so the piece drops its copy before it is moved
            // into the cache; colour, gloss and emissive are still needed by addDecorations.
            piece.mesh = {};
            c.decorations.emplace_back(gpu, std::move(piece));
        }
        it = meshes_.emplace(mesh.get(), std::move(c)).first;
    }
    // Renewed on each use; draw throws out entries whose number has fallen more than 600 frames
    // behind.
    it->second.lastFrame = frameNumber_;
    return &it->second.gpu;
}

// Sends one simple shape to the list that fits it: traced ball, opaque batch, additive batch or
// sorted item. Shapes outside the view are counted and dropped first. part may be null, and then
// plain defaults stand in for pattern, gloss and glow.
void SceneRenderer::addPart(Frame& frame, PartShape shape, const glm::mat4& model, const glm::vec4& color,
                            const LookPart* part, Blend blend, float emissiveBoost) {
    const glm::vec3 centre(model[3]);
    const float scale = maxScale(model);
    const float radius =
        scale * (shape == PartShape::Capsule || shape == PartShape::Cylinder ? 1.12f : 0.87f);
    if (!frame.planes.visible(centre, radius)) {
        ++stats_.culled;
        return;
    }
    // Detail from the size on screen.
    float pixels = frame.orthographic
                       ? radius * frame.pixelsPerUnitAtOne
                       : radius * frame.pixelsPerUnitAtOne /
                             std::max(0.05f, glm::dot(centre - frame.camPos, frame.camForward));
    // Example for a perspective view 1080 pixels high with a 60 degree field: the factor is 540 /
    // tan(30) = 935, so a radius of 0.87 at depth 20 covers about 41 pixels and gets detail 1. The
    // depth is held at 0.05 or more, so a part beside or behind the eye counts as large.
    int detail = pixels > 70.0f ? 0 : pixels > 18.0f ? 1 : pixels > 6.0f ? 2 : 3;
    GpuMesh* mesh = shapeMesh(shape, detail);
    Instance inst{};
    std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
    fillNormalMatrix(inst.normal, model);
    inst.color[0] = color.r;
    inst.color[1] = color.g;
    inst.color[2] = color.b;
    inst.color[3] = color.a;
    glm::vec4 c2 = part ? part->color2 : glm::vec4(0, 0, 0, 1);
    std::memcpy(inst.color2, glm::value_ptr(c2), sizeof(inst.color2));
    // The pattern number travels as a float; shadingKind and the later passes round it back by
    // adding 0.5.
    inst.params[0] = part ? static_cast<float>(static_cast<int>(part->pattern)) : 0.0f;
    inst.params[1] = part ? part->patternScale : 1.0f;
    inst.params[2] = part ? part->gloss : 0.25f;
    inst.params[3] = (part ? part->emissive : 0.0f) + emissiveBoost;
    ++stats_.instances;
    // Only solid or light-adding balls can be traced, as these need no sorting by depth. When
    // impostorRect finds no usable rectangle it returns false, and the ball goes on as an ordinary
    // mesh below.
    if (tracedSpheres_ && shape == PartShape::Sphere &&
        ((blend == Blend::Opaque && color.a >= 0.999f) || blend == Blend::Additive) &&
        impostorRect(frame, model, inst.rect)) {
        ++stats_.tracedSpheres;
        // The tracer needs the way back from the world to the ball.
        const glm::mat4 inverse = glm::inverse(model);
        // From here on model holds the inverse in this record, unlike in the mesh lists.
        // impostorRect had to run earlier, while the forward matrix was at hand.
        std::memcpy(inst.model, glm::value_ptr(inverse), sizeof(inst.model));
        (blend == Blend::Additive ? frame.additiveImpostors : frame.impostors).push_back(inst);
        return;
    }
    // A quad has no inside, so it is drawn without face culling. That also keeps an additive quad
    // out of the additive batches, which cull, and sends it to the sorted list.
    bool twoSided = shape == PartShape::Quad;
    if (blend == Blend::Opaque && color.a >= 0.999f) {
        addToBatch(twoSided ? frame.twoSided : frame.opaque, mesh, inst);
    } else if (blend == Blend::Additive && !twoSided) {
        // Added light needs no order.
        addToBatch(frame.additive, mesh, inst);
    } else {
        // Depth along the view direction and not the straight distance; draw sorts on it from far
        // to near.
        float depth = glm::dot(centre - frame.camPos, frame.camForward);
        frame.sorted.push_back({mesh, inst, depth, blend == Blend::Additive, twoSided});
    }
}

// Gives -1 for the general program, otherwise the pattern number limited to the kinds that exist.
int SceneRenderer::shadingKind(const Instance& inst) const {
    // Only a software renderer gains from a program per pattern.
    if (!tracedSpheres_)
        return -1;
    return std::clamp(static_cast<int>(inst.params[0] + 0.5f), 0, kPatternKinds - 1);
}

// Puts an instance with others of the same mesh and kind, so they go out in one instanced draw. A
// batch comes into being with its first instance and is therefore not empty.
template <class Batches>
void SceneRenderer::addToBatch(Batches& batches, GpuMesh* mesh, const Instance& inst) {
    Batch& batch = batches[{mesh, shadingKind(inst)}];
    batch.mesh = mesh;
    batch.kind = shadingKind(inst);
    batch.instances.push_back(inst);
}

// Adds a flat quad lying across up. The radius is in world units, and strength goes into the alpha
// channel while the colour stays black.
void SceneRenderer::addShadow(Frame& frame, const glm::vec3& centre, const glm::vec3& up, float radius,
                              float strength) {
    // Written as a negated test so that a NaN radius is turned away along with zero and negative
    // ones.
    if (!(radius > 0.0f) || !frame.planes.visible(centre, radius))
        return;
    glm::vec3 n = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // The helper axis must not run along n, or the cross product would shrink to nothing and could
    // not be normalised. Within |n.y| < 0.9 the y axis is far enough off; otherwise x is used.
    glm::vec3 a = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 x = glm::normalize(glm::cross(a, n));
    glm::vec3 y = glm::cross(n, x);
    // The quad lies in its x-y plane: map x -> x, y -> y, z -> n, a little above the ground.
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * radius * 2.0f, 0);
    m[1] = glm::vec4(y * radius * 2.0f, 0);
    m[2] = glm::vec4(n, 0);
    m[3] = glm::vec4(centre + n * 0.03f, 1);
    Instance inst{};
    std::memcpy(inst.model, glm::value_ptr(m), sizeof(inst.model));
    inst.color[3] = strength;
    frame.shadows.push_back(inst);
}

// Turns one renderer into draw records. Without a look it draws the plain shape or mesh in the
// material's colour. With a look it applies the fit, the motion and the gulp to the model matrix,
// in that order, and then adds the look's parts and its shadow.
void SceneRenderer::addRenderer(engine::MeshRenderer& r, Frame& frame) {
    ++stats_.meshRenderers;
    engine::GameObject& go = r.gameObject();
    const engine::Transform& t = go.transform();
    glm::mat4 model = t.localToWorldMatrix();
    engine::MaterialPtr material = r.sharedMaterial();
    glm::vec4 materialColor = material ? material->color : glm::vec4(1.0f);
    engine::GameObject* parent = go.parent();
    const bool onHead = r.lookRole == engine::LookRole::WormHead;
    const Look* look = findLook(r.style, onHead);

    if (!look) {
        // Plain shading of the object's own shape or mesh.
        Blend blend =
            (material && material->transparent) || materialColor.a < 0.999f ? Blend::Alpha : Blend::Opaque;
        // A set shape wins over a mesh; shapes without a case below are drawn as a sphere. With
        // neither a shape nor a mesh that has indices, nothing is added.
        if (r.shape != engine::PrimitiveShape::None) {
            PartShape shape = PartShape::Sphere;
            switch (r.shape) {
            case engine::PrimitiveShape::Cube:
                shape = PartShape::Cube;
                break;
            case engine::PrimitiveShape::Capsule:
                shape = PartShape::Capsule;
                break;
            case engine::PrimitiveShape::Cylinder:
                shape = PartShape::Cylinder;
                break;
            case engine::PrimitiveShape::Quad:
                shape = PartShape::Quad;
                break;
            case engine::PrimitiveShape::Cone:
                shape = PartShape::Cone;
                break;
            case engine::PrimitiveShape::Torus:
                shape = PartShape::Torus;
                break;
            default:
                break;
            }
            addPart(frame, shape, model, materialColor, nullptr, blend);
        } else if (r.mesh && !r.mesh->indices.empty()) {
            GpuMesh* mesh =
                engineMesh(r.mesh, material ? art::levelNameOfMaterial(material->name) : std::string());
            const glm::vec3 centre(model[3]);
            // engineMesh has already run, so a mesh that is off screen still gets its frame number
            // renewed and is not thrown out and uploaded again while its object is in use.
            if (!frame.planes.visible(centre, mesh->radius * maxScale(model))) {
                ++stats_.culled;
                return;
            }
            Instance inst{};
            std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
            fillNormalMatrix(inst.normal, model);
            std::memcpy(inst.color, glm::value_ptr(materialColor), sizeof(inst.color));
            glm::vec4 c2(0, 0, 0, 1);
            std::memcpy(inst.color2, glm::value_ptr(c2), sizeof(inst.color2));
            // The level object gets the soft ground mottle.
            bool ground = r.lookRole == engine::LookRole::Ground;
            // drawClustered reads this number back to choose between the ground program and the
            // general one.
            inst.params[0] = ground ? static_cast<float>(static_cast<int>(Pattern::Ground)) : 0.0f;
            inst.params[1] = 1.0f;
            inst.params[2] = ground ? 0.18f : 0.3f;
            inst.params[3] = 0.0f;
            ++stats_.instances;
            if (blend == Blend::Opaque && !mesh->clusters.empty()) {
                // The depth and both flags are unused for patched meshes; the entry borrows the
                // sorted type for its mesh, instance and buffer offset.
                frame.clustered.push_back({mesh, inst, 0.0f, false, false});
                addDecorations(frame, r.mesh.get(), inst);
            } else if (blend == Blend::Opaque) {
                addToBatch(frame.opaque, mesh, inst);
            } else {
                frame.sorted.push_back(
                    {mesh, inst, glm::dot(centre - frame.camPos, frame.camForward), false, false});
            }
        }
        return;
    }

    const uint64_t id = go.instanceId();
    const double now = frame.seconds;
    float emissiveBoost = 0.0f;
    if (look->fitScale > 0.0f) {
        // Keep the look's proportions whatever the object's own scale.
        glm::vec3 axes(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                       glm::length(glm::vec3(model[2])));
        // The longest axis sets the size. Axis lengths (2, 1, 1) with a fitScale of 1.5 all become
        // 3. An axis close to zero is left alone, as it has no direction to stretch.
        float uniform = std::max({axes.x, axes.y, axes.z}) * look->fitScale;
        for (int c = 0; c < 3; ++c)
            if (axes[c] > 1e-8f)
                model[c] = model[c] / axes[c] * uniform;
    }
    // Motions multiply on the right of the model, so they act in the object's own axes and grow
    // with its scale.
    switch (look->motion) {
    case Motion::SpinBob: {
        // An offset taken from the id, so that objects of the same kind don't move in step.
        float phase = static_cast<float>(id % 97) * 0.37f;
        // Swings between 0.02 and 0.18, so the object stays above its resting place.
        float bob = 0.08f * std::sin(static_cast<float>(now) * 2.6f + phase) + 0.1f;
        model = model * glm::translate(glm::mat4(1.0f), glm::vec3(0, bob, 0)) *
                glm::rotate(glm::mat4(1.0f), static_cast<float>(now) * 1.6f + phase, glm::vec3(0, 1, 0));
        emissiveBoost = 0.1f + 0.08f * std::sin(static_cast<float>(now) * 5.0f + phase);
        break;
    }
    case Motion::Burst: {
        // The age counts from the first frame of an unbroken run of frames in which the object was
        // drawn; see ageOf.
        float age = static_cast<float>(ageOf(id, now));
        float s;
        // k runs from 0 to 1. At 0 the sum is 1 - 2.7 + 1.7 = 0, at about 0.58 it peaks near 1.1,
        // and at 1 it is back at 1, where the gentle sine below takes over without a jump.
        if (age < 0.4f) {
            float k = age / 0.4f;
            // Ease out with a little overshoot.
            s = 1.0f + 2.7f * std::pow(k - 1.0f, 3.0f) + 1.7f * std::pow(k - 1.0f, 2.0f);
        } else {
            s = 1.0f + 0.04f * std::sin((age - 0.4f) * 5.0f);
        }
        // The floor keeps the matrix invertible at age 0, when the curve gives zero; addPart needs
        // the inverse for the normals and the traced balls.
        model = model * glm::scale(glm::mat4(1.0f), glm::vec3(std::max(s, 0.01f)));
        break;
    }
    // Makes 70 flakes straight from the age and the hashes, with no state kept per flake. It
    // returns when done, so such a look gets neither its listed parts nor a shadow.
    case Motion::Confetti: {
        const float age = static_cast<float>(ageOf(id, now));
        static const glm::vec4 colours[] = {{1.0f, 0.3f, 0.35f, 1}, {1.0f, 0.8f, 0.15f, 1},
                                            {0.3f, 0.8f, 1.0f, 1},  {0.5f, 1.0f, 0.4f, 1},
                                            {0.9f, 0.45f, 1.0f, 1}, {1, 1, 1, 1}};
        const glm::vec3 up = glm::normalize(t.up());
        for (uint32_t i = 0; i < 70; ++i) {
            const float period = 2.6f + hash01(i, 7) * 1.2f;
            // Each flake loops on a period of its own, 2.6 to 3.8 seconds, and starts somewhere
            // inside it, so the cloud is in full flow from the first frame and doesn't restart all
            // at once.
            const float local = std::fmod(age + hash01(i, 1) * period, period);
            float a = hash01(i, 2) * 2.0f * kPi;
            float spread = 0.5f + hash01(i, 3) * 1.5f;
            glm::vec3 v(std::cos(a) * spread, 3.0f + hash01(i, 4) * 2.5f, std::sin(a) * spread);
            // Throw and fall: with an upward speed of 4 a flake is back at its starting height
            // after 4 / 2.2 = 1.8 seconds and then drops below it until its period ends.
            glm::vec3 p = v * local + glm::vec3(0, -2.2f, 0) * local * local;
            glm::mat4 flake = model * glm::translate(glm::mat4(1.0f), p) *
                              glm::rotate(glm::mat4(1.0f), local * (4.0f + 6.0f * hash01(i, 5)),
                                          glm::normalize(glm::vec3(hash01(i, 6) - 0.5f, 1.0f, 0.3f))) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(0.16f, 0.1f, 1.0f));
            LookPart part;
            part.gloss = 0.6f;
            part.emissive = 0.3f;
            addPart(frame, PartShape::Quad, flake, colours[i % 6], &part, Blend::Opaque);
        }
        (void)up;
        return;
    }
    case Motion::Scuttle: {
        // The waddle of a little creature on six legs.
        const float phase = static_cast<float>(id % 89) * 0.41f;
        const float waddle = 0.14f * std::sin(static_cast<float>(now) * 16.0f + phase);
        // The absolute value gives two hops to one waddle, one for each side, and keeps the height
        // from going below zero.
        const float hop = 0.02f * std::abs(std::sin(static_cast<float>(now) * 16.0f + phase));
        model = model * glm::translate(glm::mat4(1.0f), glm::vec3(0, hop, 0)) *
                glm::rotate(glm::mat4(1.0f), waddle, glm::vec3(0, 1, 0));
        break;
    }
    case Motion::Pulse: {
        float k = 1.0f + 0.08f * std::sin(static_cast<float>(now) * 3.2f + static_cast<float>(id % 13));
        // Swells sideways by up to 8 percent while the height stays fixed.
        model = model * glm::scale(glm::mat4(1.0f), glm::vec3(k, 1.0f, k));
        emissiveBoost = 0.0f;
        break;
    }
    default:
        break;
    }

    // The gulp of a head that has just eaten.
    if (look->kind == LookKind::Skin && onHead && parent) {
        // The animator sits on the parent, so the time of the gulp is filed under the parent's id
        // as well.
        if (auto* animator = parent->getComponent<engine::Animator>()) {
            for (const std::string& trigger : animator->takeTriggers())
                if (trigger == "Eat")
                    lastGulp_[parent->instanceId()] = now;
        }
        auto g = lastGulp_.find(parent->instanceId());
        if (g != lastGulp_.end()) {
            // One half sine over 0.28 seconds: the head grows to 1.22 times its size at 0.14
            // seconds and is back at 1 by the end. The lower bound skips the swelling if the clock
            // has gone back since the gulp.
            float k = static_cast<float>(now - g->second) / 0.28f;
            if (k >= 0.0f && k < 1.0f)
                model = model * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + 0.22f * std::sin(k * kPi)));
        }
    }

    glm::vec4 variant(0.0f);
    bool hasVariant = !look->variants.empty();
    // The scrambled id picks the variant, so an object keeps its colour for as long as it keeps
    // its id.
    if (hasVariant)
        variant = look->variants[mix32(id) % look->variants.size()];

    for (size_t i = 0; i < look->parts.size(); ++i) {
        const LookPart& part = look->parts[i];
        glm::vec4 color = part.tint ? materialColor : part.color;
        // The variant colours the first variantParts parts and overrides even a tinted part; later
        // parts keep the colour chosen above.
        if (hasVariant && static_cast<int>(i) < look->variantParts)
            color = variant;
        glm::mat4 m = model * part.local;
        if (look->motion == Motion::Flicker) {
            // Stretches the part along its own z axis by 0.45 to 1.05. The scale stands to the
            // right of part.local so that it acts before the part is placed; the index shifts the
            // phase from part to part.
            float k = 0.75f + 0.3f * std::sin(static_cast<float>(now) * 31.0f + static_cast<float>(i) * 2.1f);
            m = model * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 0.0f)) * part.local *
                glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, k));
        }
        addPart(frame, part.shape, m, color, &part, part.blend, emissiveBoost);
    }

    if (look->shadow) {
        glm::vec3 up = t.up();
        glm::vec3 centre;
        // A fitted look takes its size from the changed model, the motion's scaling included.
        // Without a fit the object's own scale is used, so a pulse or burst doesn't move the
        // shadow's edge.
        float radius = 0.5f * (look->fitScale > 0.0f ? maxScale(model) : maxScale(t.localToWorldMatrix()));
        // A skin's shadow lies at the parent's position with the parent's up. For other looks the
        // ground is taken to be 0.9 of a radius below the object.
        if (parent && look->kind == LookKind::Skin) {
            centre = parent->transform().position();
            up = parent->transform().up();
        } else {
            centre = t.position() - glm::normalize(up) * radius * 0.9f;
        }
        addShadow(frame, centre, up, radius * 1.35f, look->kind == LookKind::Skin ? 0.45f : 0.35f);
    }
}

// Adds the pieces made for a level mesh, placed by the level's own matrices: the record is a copy
// of the ground's with colour, gloss and glow replaced. The pattern is reset to 0, since the
// ground's would otherwise be carried over.
void SceneRenderer::addDecorations(Frame& frame, const engine::Mesh* levelMesh, const Instance& ground) {
    auto it = meshes_.find(levelMesh);
    if (it == meshes_.end())
        return;
    for (auto& [gpu, piece] : it->second.decorations) {
        Instance inst = ground;
        inst.color[0] = piece.color.r;
        inst.color[1] = piece.color.g;
        inst.color[2] = piece.color.b;
        inst.color[3] = 1.0f;
        inst.params[0] = 0.0f;
        inst.params[1] = 1.0f;
        inst.params[2] = piece.gloss;
        inst.params[3] = piece.emissive;
        addToBatch(frame.opaque, &gpu, inst);
        ++stats_.instances;
    }
}

// Seconds since the object last came into view of this function. Seen in frames 10 and 11 its age
// runs on; missed in frame 12 and asked for in 13, it starts again at 0. Asking twice in one frame
// gives the same answer.
double SceneRenderer::ageOf(uint64_t id, double now) {
    Seen& seen = firstSeen_[id];
    if (seen.lastFrame != frameNumber_ && seen.lastFrame != frameNumber_ - 1)
        seen.since = now;
    seen.lastFrame = frameNumber_;
    return now - seen.since;
}

void SceneRenderer::collect(engine::World& world, Frame& frame) {
    for (engine::MeshRenderer* r : world.findObjectsOfType<engine::MeshRenderer>())
        addRenderer(*r, frame);
}

// Lays the frame's mesh instances end to end in one buffer and notes in each entry where it
// begins. It must run after collect has finished and before a pass that calls bindInstances.
// Traced balls have a buffer of their own.
void SceneRenderer::uploadFrameInstances(Frame& frame) {
    std::vector<Instance> all;
    size_t total = frame.shadows.size() + frame.sorted.size() + frame.clustered.size();
    for (auto& [k, b] : frame.additive)
        total += b.instances.size();
    for (auto& [k, b] : frame.opaque)
        total += b.instances.size();
    for (auto& [k, b] : frame.twoSided)
        total += b.instances.size();
    all.reserve(total);
    for (auto* batches : {&frame.opaque, &frame.twoSided})
        for (auto& [k, b] : *batches) {
            b.first = all.size();
            all.insert(all.end(), b.instances.begin(), b.instances.end());
        }
    for (auto& [k, b] : frame.additive) {
        b.first = all.size();
        all.insert(all.end(), b.instances.begin(), b.instances.end());
    }
    for (auto* list : {&frame.sorted, &frame.clustered})
        for (SortedInstance& s : *list) {
            s.first = all.size();
            all.push_back(s.instance);
        }
    frame.shadowFirst = all.size();
    all.insert(all.end(), frame.shadows.begin(), frame.shadows.end());

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = all.size() * sizeof(Instance);
    // Grows at least twofold: a store of 100 KB that must hold 120 KB becomes 200 KB. It does not
    // shrink, so a scene of steady size keeps asking for the same amount.
    if (bytes > instanceCapacity_)
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // A fresh store each frame, so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(instanceCapacity_, 1)), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), all.data());
}

// Points the mesh's instance attributes at the record with index first, so a plain instanced draw
// starts there without a base instance. The mesh's vertex array stays bound for the draw that
// follows.
void SceneRenderer::bindInstances(GpuMesh& mesh, size_t first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const uintptr_t base = first * sizeof(Instance);
    for (GLuint i = 0; i < kInstanceVec4s; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
}

// The program must be in use already, because glUniform writes to the current one. A name the
// program lacks gives location -1, which GL ignores, so one function serves programs with
// different needs.
void SceneRenderer::setLightUniforms(GLuint program, Frame& frame) {
    // The key light hangs above and to the left of the viewer, so the side of
    // the object facing the camera is always lit, wherever the worm crawls.
    glm::vec3 key = glm::normalize(frame.camRight * -0.45f + frame.camUp * 0.75f - frame.camForward * 0.55f);
    glUniform3f(glGetUniformLocation(program, "uCamPos"), frame.camPos.x, frame.camPos.y, frame.camPos.z);
    glUniform3f(glGetUniformLocation(program, "uUp"), frame.camUp.x, frame.camUp.y, frame.camUp.z);
    glUniform3f(glGetUniformLocation(program, "uKeyDir"), key.x, key.y, key.z);
    glUniform3f(glGetUniformLocation(program, "uKeyColor"), 0.95f, 0.9f, 0.82f);
    glUniform3f(glGetUniformLocation(program, "uSky"), 0.52f, 0.56f, 0.68f);
    glUniform3f(glGetUniformLocation(program, "uGround"), 0.2f, 0.17f, 0.24f);
    glUniform3f(glGetUniformLocation(program, "uRim"), 0.75f, 0.85f, 1.0f);
}

// Gathers all that decides the background's pixels, viewport size and aspect included. Comparing
// two looks is then enough to know whether the kept picture still fits.
SceneRenderer::BackgroundLook SceneRenderer::backgroundLook(const glm::vec4& base) const {
    BackgroundLook look;
    glm::vec3 b = toLinearish(glm::vec3(base));
    look.top = glm::mix(b, glm::vec3(1.0f), 0.45f);
    look.bottom = glm::mix(b, glm::vec3(0.32f, 0.28f, 0.55f), 0.45f);
    look.glow = glm::vec3(0.12f, 0.11f, 0.09f);
    look.aspect = engine::Camera::aspect();
    look.width = viewportWidth_;
    look.height = viewportHeight_;
    return look;
}

void SceneRenderer::useBackgroundProgram(const BackgroundLook& look) {
    glUseProgram(backgroundProgram_);
    glUniform3f(glGetUniformLocation(backgroundProgram_, "uTop"), look.top.x, look.top.y, look.top.z);
    glUniform3f(glGetUniformLocation(backgroundProgram_, "uBottom"), look.bottom.x, look.bottom.y,
                look.bottom.z);
    glUniform3f(glGetUniformLocation(backgroundProgram_, "uGlow"), look.glow.x, look.glow.y, look.glow.z);
    glUniform1f(glGetUniformLocation(backgroundProgram_, "uAspect"), look.aspect);
}

// Draws the gradient when the look has changed and copies it from the framebuffer into a texture.
// It overwrites the whole colour buffer, so it has to run before the scene is drawn.
void SceneRenderer::prepareBackground(const BackgroundLook& look) {
    if (backgroundReady_ && backgroundCached_ == look)
        return;
    backgroundReady_ = false;
    // The gradient over the whole buffer, kept as a picture of the same size.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    useBackgroundProgram(look);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glActiveTexture(GL_TEXTURE0);
    if (!backgroundTexture_)
        glGenTextures(1, &backgroundTexture_);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture_);
    if (look.width != backgroundCached_.width || look.height != backgroundCached_.height ||
        !backgroundCached_.width) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, look.width, look.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Old errors are drained first, so that the check below speaks for the copy and not for some
    // earlier call.
    while (glGetError() != GL_NO_ERROR) {
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, look.width, look.height);
    glBindTexture(GL_TEXTURE_2D, 0);
    backgroundCached_ = look;
    // If the copy failed, drawBackground computes the gradient directly and the next frame tries
    // the copy again.
    backgroundReady_ = glGetError() == GL_NO_ERROR;
}

// Fills the pixels the opaque scene left empty, from the kept picture if it matches and from the
// gradient program if not. Afterwards the depth function and mask are put back to what the other
// passes expect.
void SceneRenderer::drawBackground(const glm::vec4& base) {
    const BackgroundLook look = backgroundLook(base);
    glEnable(GL_DEPTH_TEST);
    // A triangle at the far depth equals the cleared depth there; GL_LESS would turn it away on
    // the very pixels it is meant to fill.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (backgroundReady_ && backgroundCached_ == look) {
        // Only where the scene left room: one fetch a pixel.
        glUseProgram(backgroundCopyProgram_);
        glUniform1i(glGetUniformLocation(backgroundCopyProgram_, "uPicture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, backgroundTexture_);
    } else {
        useBackgroundProgram(look);
    }
    // The three vertices come from the shader without attributes, but a core profile still wants a
    // vertex array bound for a draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Returns the program made for one pattern, building it on first request. Kinds out of range,
// among them the -1 of shadingKind, get the general program, and so does a kind whose build
// failed.
GLuint SceneRenderer::meshProgramFor(int kind) {
    if (kind < 0 || kind >= kPatternKinds)
        return meshProgram_;
    if (!meshKindTried_[kind]) {
        // Set before the build, so a shader that fails is tried once and not again in each frame.
        meshKindTried_[kind] = true;
        const std::string surface = "#define PATTERN_KIND " + std::to_string(kind) + "\n" +
                                    shaders::kLighting + shaders::kPatterns + "out vec4 fragColor;\n";
        meshKindPrograms_[kind] =
            buildProgram("meshes", shaders::kMeshVertex, shaders::kMeshFragment, surface.c_str());
    }
    return meshKindPrograms_[kind] ? meshKindPrograms_[kind] : meshProgram_;
}

// Switches to the program for a kind and sets its uniforms anew, since uniform values belong to a
// program and the camera may have moved since it was last used.
GLuint SceneRenderer::useMeshProgram(int kind, const glm::mat4& viewProj, Frame& frame, bool additive,
                                     bool twoSided) {
    const GLuint program = meshProgramFor(kind);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    setLightUniforms(program, frame);
    glUniform1i(glGetUniformLocation(program, "uAdditive"), additive ? 1 : 0);
    glUniform1i(glGetUniformLocation(program, "uTwoSided"), twoSided ? 1 : 0);
    return program;
}

// Draws the opaque instances in two passes, closed shapes with back faces culled and then quads
// with both sides shown. Needs the offsets from uploadFrameInstances.
void SceneRenderer::drawBatches(const glm::mat4& viewProj, Frame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (int pass = 0; pass < 2; ++pass) {
        auto& batches = pass == 0 ? frame.opaque : frame.twoSided;
        if (pass == 0)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Opaque and depth tested: any order draws the same, so the batches
        // of one program go together.
        std::vector<Batch*> order;
        order.reserve(batches.size());
        for (auto& [key, batch] : batches)
            if (!batch.instances.empty())
                order.push_back(&batch);
        std::stable_sort(order.begin(), order.end(),
                         [](const Batch* a, const Batch* b) { return a->kind < b->kind; });
        // Starts at -2 because -1 is a real kind, the general program; with -1 here the first
        // batch would be drawn without its program being set.
        int current = -2;
        for (Batch* batch : order) {
            if (batch->kind != current) {
                useMeshProgram(batch->kind, viewProj, frame, false, pass == 1);
                current = batch->kind;
            }
            bindInstances(*batch->mesh, batch->first);
            glDrawElementsInstanced(GL_TRIANGLES, batch->mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch->instances.size()));
            stats_.triangles += static_cast<long long>(batch->mesh->indexCount / 3) *
                                static_cast<long long>(batch->instances.size());
            ++stats_.drawCalls;
        }
    }
}

// Lays the shadow quads over the finished opaque scene in one instanced draw. They are depth
// tested, so objects in front hide them, but they write no depth.
void SceneRenderer::drawShadows(const glm::mat4& viewProj, Frame& frame) {
    if (frame.shadows.empty())
        return;
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Usual alpha blending for colour, while the factors zero and one leave the framebuffer's
    // alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads a little towards the viewer in depth, so they don't flicker against the
    // ground they almost touch.
    glPolygonOffset(-2.0f, -2.0f);
    GpuMesh* quad = shapeMesh(PartShape::Quad, 0);
    bindInstances(*quad, frame.shadowFirst);
    glDrawElementsInstanced(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(frame.shadows.size()));
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Builds the triangles of the world's lines into one vertex and one index list, uploads them and
// draws a range per line. Lines without a normal per point face the camera and are rebuilt each
// frame; the others keep their finished parts in ribbonCache_.
void SceneRenderer::drawRibbons(engine::World& world, const glm::mat4& viewProj, Frame& frame) {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    struct Range {
        size_t first, count;
    };
    std::vector<Range> ranges;
    auto append = [&](const RibbonMesh& mesh, const glm::vec4& color) {
        // The parts number their vertices from 0, so the indices must be shifted by the vertices
        // already stored: 44 floats in the list are 4 vertices, and index 2 becomes 6.
        uint32_t base = static_cast<uint32_t>(vertices.size() / 11);
        for (const RibbonVertex& v : mesh.vertices)
            vertices.insert(vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                                             v.normal.z, v.across, color.r, color.g, color.b, color.a});
        for (uint32_t i : mesh.indices)
            indices.push_back(base + i);
        stats_.ribbonTriangles += static_cast<int>(mesh.indices.size() / 3);
    };
    for (engine::LineRenderer* line : world.findObjectsOfType<engine::LineRenderer>()) {
        const engine::LinePoints& points = line->positions;
        if (points.empty())
            continue;
        engine::MaterialPtr m = line->sharedMaterial();
        // With a material, its colour is used but the transparency still comes from the line.
        const glm::vec4 color = m ? glm::vec4(glm::vec3(m->color), line->color.a) : line->color;
        const size_t first = indices.size();
        if (line->normals.size() != points.size()) {
            // Facing the camera: made again every frame.
            ribbonScratch_.clear();
            buildLineRibbon(points, line->normals, line->width, frame.camPos, kRibbonCap, ribbonScratch_);
            append(ribbonScratch_, color);
        } else {
            // Lying on the surface: a trail only grows, so its finished parts are kept.
            RibbonCache& cache = ribbonCache_[line->instanceId()];
            // The kept parts are thrown away when the width changes, the line gets shorter or it
            // starts elsewhere. A point moved in the middle of a trail is not noticed, so points
            // already laid must stay as they are.
            if (cache.width != line->width || points.size() < cache.lastSize ||
                (cache.lastSize > 0 && cache.firstPoint != points.front())) {
                cache = RibbonCache{};
                cache.width = line->width;
            }
            cache.lastSize = points.size();
            cache.firstPoint = points.front();
            cache.lastFrame = frameNumber_;
            const size_t n = points.size();
            // A part is finished once 64 more points follow its end, so the points it looks at
            // beyond the end can't change any more. With 300 points, 96 + 64 and 192 + 64 fit but
            // 288 + 64 doesn't: two parts are kept. The first appears at 161 points.
            while ((cache.chunks.size() + 1) * kRibbonChunk + kRibbonMargin < n) {
                const size_t k = cache.chunks.size();
                RibbonChunk chunk;
                buildLineRibbonPart(points, line->normals, line->width, frame.camPos, kRibbonCap,
                                    k * kRibbonChunk, (k + 1) * kRibbonChunk, kRibbonMargin, k == 0, false,
                                    chunk.mesh);
                glm::vec3 lo(1e30f), hi(-1e30f);
                for (const RibbonVertex& v : chunk.mesh.vertices) {
                    lo = glm::min(lo, v.position);
                    hi = glm::max(hi, v.position);
                }
                // A bounding sphere lets parts out of view be skipped below; without vertices the
                // limits would be nonsense, hence the zero radius.
                chunk.centre = (lo + hi) * 0.5f;
                chunk.radius = chunk.mesh.vertices.empty() ? 0.0f : glm::length(hi - lo) * 0.5f;
                cache.chunks.push_back(std::move(chunk));
            }
            for (const RibbonChunk& chunk : cache.chunks)
                if (!chunk.mesh.indices.empty() && frame.planes.visible(chunk.centre, chunk.radius))
                    append(chunk.mesh, color);
            // The rest of the trail is rebuilt each frame, from the end point of the last kept
            // part to the newest point. With 300 points that is 192 to 299. Only this piece is
            // marked as the last, and it is also the first while nothing is kept.
            const size_t tailStart = cache.chunks.size() * kRibbonChunk;
            ribbonScratch_.clear();
            buildLineRibbonPart(points, line->normals, line->width, frame.camPos, kRibbonCap, tailStart,
                                n - 1, kRibbonMargin, cache.chunks.empty(), true, ribbonScratch_);
            append(ribbonScratch_, color);
        }
        // A line whose parts are all out of view or empty adds no range, so no empty draw is
        // issued.
        if (indices.size() == first)
            continue;
        ranges.push_back({first, indices.size() - first});
        ++stats_.ribbons;
    }
    // Forget the trails of lines that are gone.
    if (frameNumber_ % 300 == 0)
        for (auto it = ribbonCache_.begin(); it != ribbonCache_.end();)
            it = frameNumber_ - it->second.lastFrame > 300 ? ribbonCache_.erase(it) : std::next(it);
    // This return comes after the clearing of old trails, so the cache is tidied even in frames
    // that draw no ribbon.
    if (ranges.empty())
        return;
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    // Fresh stores each frame, so the driver never waits for last frame's draws.
    size_t vbytes = vertices.size() * sizeof(float), ibytes = indices.size() * sizeof(uint32_t);
    if (vbytes > ribbonVboCapacity_)
        ribbonVboCapacity_ = std::max(vbytes, ribbonVboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbonVboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbonIbo_);
    if (ibytes > ribbonIboCapacity_)
        ribbonIboCapacity_ = std::max(ibytes, ribbonIboCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbonIboCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());

    glUseProgram(ribbonProgram_);
    glUniformMatrix4fv(glGetUniformLocation(ribbonProgram_, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    glm::vec3 key = glm::normalize(frame.camRight * -0.45f + frame.camUp * 0.75f - frame.camForward * 0.55f);
    glUniform3f(glGetUniformLocation(ribbonProgram_, "uKeyDir"), key.x, key.y, key.z);
    glEnable(GL_DEPTH_TEST);
    // Ribbons are tested against the ground but leave no depth behind, so the objects drawn later
    // are not cut by them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Each ribbon blends once per pixel even where it crosses itself.
    glEnable(GL_STENCIL_TEST);
    // The stencil is written only where both the stencil and depth tests pass. The first triangle
    // on a pixel leaves the ribbon's number there, and NOTEQUAL then rejects further triangles of
    // the same ribbon, while another ribbon may still blend on top.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (size_t i = 0; i < ranges.size(); ++i) {
        // Numbers run from 1 to 255, since 0 is the cleared value and the mask has eight bits.
        // Ribbon 255 gets number 1 again, so the stencil is cleared there; the very first round
        // uses the clear made in draw.
        int ref = static_cast<int>(i % 255) + 1;
        if (i > 0 && ref == 1)
            glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ranges[i].count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(ranges[i].first * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_STENCIL_TEST);
}

// Sorts the balls by pattern, notes the runs and writes four vertices a ball into one buffer,
// solid balls first and additive ones after. It must run before both calls of drawImpostors, which
// read nothing but the runs.
void SceneRenderer::uploadImpostors(Frame& frame) {
    const size_t quads = frame.impostors.size() + frame.additiveImpostors.size();
    if (quads == 0)
        return;
    // Plain vertices, four per ball: a software renderer runs one big draw
    // much faster than as many instances.
    // Each list in runs of one pattern kind, drawn by the tracer made for it.
    // Neither order matters: the opaque balls are depth tested, and light
    // added is the same in any order.
    std::vector<Instance> corners;
    corners.reserve(quads * 4);
    // Counts balls across both lists, as they share the buffer. Three solid balls of kind 0, two
    // of kind 4 and one additive give runs starting at 0, 3 and 5.
    size_t first = 0;
    for (bool additive : {false, true}) {
        std::vector<Instance>& list = additive ? frame.additiveImpostors : frame.impostors;
        std::vector<Frame::ImpostorRun>& runs = additive ? frame.additiveImpostorRuns : frame.impostorRuns;
        auto kindOf = [](const Instance& inst) {
            return std::clamp(static_cast<int>(inst.params[0] + 0.5f), 0, kPatternKinds - 1);
        };
        std::stable_sort(list.begin(), list.end(),
                         [&](const Instance& a, const Instance& b) { return kindOf(a) < kindOf(b); });
        for (const Instance& inst : list) {
            const int kind = kindOf(inst);
            if (runs.empty() || runs.back().kind != kind)
                runs.push_back({kind, first, 0});
            ++runs.back().count;
            ++first;
            // The four copies are identical, so in the shader only the vertex number can tell the
            // corners apart. The indices must therefore keep the form 4q + corner.
            for (int k = 0; k < 4; ++k)
                corners.push_back(inst);
        }
    }
    glBindVertexArray(impostorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, impostorVbo_);
    const size_t bytes = corners.size() * sizeof(Instance);
    if (bytes > impostorVboCapacity_)
        impostorVboCapacity_ = std::max(bytes, impostorVboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impostorVboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), corners.data());
    // The index pattern is the same for any set of balls, so it is rewritten only when there are
    // more balls than before, and then for at least twice as many. With 100 indexed and 101
    // needed, 200 are made.
    if (quads > impostorQuadsIndexed_) {
        size_t n = std::max(quads, impostorQuadsIndexed_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(n * 6);
        // Two triangles a quad, over corners 0, 1, 2 and 0, 2, 3.
        for (uint32_t q = 0; q < n; ++q)
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impostorIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        impostorQuadsIndexed_ = n;
    }
    glBindVertexArray(0);
}

// Finds the screen rectangle, in coordinates from -1 to 1, that covers a ball of radius 0.5 under
// model. False means no rectangle could be used, be it too near the eye or off to the side; rect
// is then untouched and addPart draws a mesh.
bool SceneRenderer::impostorRect(const Frame& frame, const glm::mat4& model, float rect[4]) const {
    // One pixel on each side, since the screen is 2 wide in these coordinates: 0.002 for 1000
    // pixels. It depends on the viewport size stored at the start of draw.
    const glm::vec2 pad(2.0f / static_cast<float>(viewportWidth_),
                        2.0f / static_cast<float>(viewportHeight_));
    glm::vec3 axes(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                   glm::length(glm::vec3(model[2])));
    const float largest = std::max({axes.x, axes.y, axes.z});
    // The tight bounds hold for a true ball in perspective only. Axes that differ by 1 percent or
    // more, or an orthographic camera, go to the box method further down.
    if (!frame.orthographic && largest > 0.0f && std::min({axes.x, axes.y, axes.z}) > largest * 0.99f) {
        // A round ball: the exact bounds of its outline, axis by axis, from
        // the two lines through the eye that touch it.
        const glm::vec3 e = glm::vec3(frame.view * model[3]);
        const float r = 0.5f * largest;
        // The eye looks along -z in view space, so this is positive in front. It must exceed the
        // radius, or the ball reaches the plane of the eye and the tangent lines no longer bound
        // it.
        const float depth = -e.z;
        glm::vec2 lo, hi;
        bool ok = depth > r;
        for (int axis = 0; axis < 2 && ok; ++axis) {
            const float x = axis == 0 ? e.x : e.y;
            const float d = std::sqrt(x * x + depth * depth);
            const float centre = std::atan2(x, depth);
            // Half the angle the ball fills. With r = 0.5 straight ahead at depth 1 it is
            // asin(0.5) = 30 degrees, and the edge lies at tan(30) = 0.577; plain r / depth would
            // give 0.5 and cut the outline.
            const float spread = std::asin(std::min(1.0f, r / d));
            const float a0 = centre - spread, a1 = centre + spread;
            // Close to 90 degrees, 1.571, the tangent runs off to infinity, so such a ball falls
            // back to its box.
            if (a0 <= -1.55f || a1 >= 1.55f) {
                ok = false;
                break;
            }
            const float focal = frame.proj[axis][axis];
            lo[axis] = focal * std::tan(a0);
            hi[axis] = focal * std::tan(a1);
        }
        if (ok) {
            // Limits the rectangle to a little beyond the screen, so a near ball doesn't ask for a
            // huge quad. If nothing is left, the ball lies off to one side.
            lo = glm::max(lo - pad, glm::vec2(-1.5f));
            hi = glm::min(hi + pad, glm::vec2(1.5f));
            if (lo.x >= hi.x || lo.y >= hi.y)
                return false;
            rect[0] = lo.x;
            rect[1] = lo.y;
            rect[2] = hi.x;
            rect[3] = hi.y;
            return true;
        }
    }
    // Projects the corners of the box around the ball. The rectangle is larger than the outline
    // needs, but it holds for stretched balls and for an orthographic view as well.
    const glm::mat4 m = frame.viewProj * model;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
        glm::vec4 clip = m * corner;
        // Too near the camera to trace from its box: drawn as a mesh.
        if (clip.w < 0.05f)
            return false;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    lo = glm::max(lo - pad, glm::vec2(-1.5f));
    hi = glm::min(hi + pad, glm::vec2(1.5f));
    if (lo.x >= hi.x || lo.y >= hi.y)
        return false;
    rect[0] = lo.x;
    rect[1] = lo.y;
    rect[2] = hi.x;
    rect[3] = hi.y;
    return true;
}

// The ball tracer's counterpart of meshProgramFor, with the same rule: one build attempt per kind
// and the general tracer as the fallback.
GLuint SceneRenderer::impostorProgramFor(int kind) {
    if (kind < 0 || kind >= kPatternKinds)
        return impostorProgram_;
    if (!impostorKindTried_[kind]) {
        impostorKindTried_[kind] = true;
        const std::string surface = "#define PATTERN_KIND " + std::to_string(kind) + "\n" +
                                    shaders::kLighting + shaders::kPatterns + "out vec4 fragColor;\n";
        impostorKindPrograms_[kind] = buildProgram("traced spheres", shaders::kImpostorVertex,
                                                   shaders::kImpostorFragment, surface.c_str());
    }
    return impostorKindPrograms_[kind] ? impostorKindPrograms_[kind] : impostorProgram_;
}

// Draws one of the two ball lists, one draw a run. Called once for solid balls among the opaque
// passes and once for additive ones among the blended passes.
void SceneRenderer::drawImpostors(const glm::mat4& viewProj, Frame& frame, bool additive) {
    const std::vector<Frame::ImpostorRun>& runs = additive ? frame.additiveImpostorRuns : frame.impostorRuns;
    if (runs.empty())
        return;
    const glm::mat4 inverse = glm::inverse(viewProj);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    if (additive) {
        // Added light must not hide what is drawn after it, so it is tested against depth but not
        // recorded.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(impostorVao_);
    for (const Frame::ImpostorRun& run : runs) {
        const GLuint program = impostorProgramFor(run.kind);
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(glGetUniformLocation(program, "uInverseViewProj"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        setLightUniforms(program, frame);
        glUniform1i(glGetUniformLocation(program, "uTwoSided"), 0);
        glUniform1i(glGetUniformLocation(program, "uAdditive"), additive ? 1 : 0);
        // Six indices a ball: a run starting at ball 5 begins at index 30, and the offset is that
        // times four bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.first * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += 2 * static_cast<long long>(run.count);
    }
    glDepthMask(GL_TRUE);
}

// Draws the big meshes before anything else, so their depth is there for the ribbons.
void SceneRenderer::drawGround(const glm::mat4& viewProj, Frame& frame) {
    if (frame.clustered.empty())
        return;
    // drawClustered switches between these two programs from mesh to mesh without setting
    // uniforms, so both must be ready beforehand.
    for (GLuint program : {groundProgram_, meshProgram_}) {
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        setLightUniforms(program, frame);
        glUniform1i(glGetUniformLocation(program, "uAdditive"), 0);
        glUniform1i(glGetUniformLocation(program, "uTwoSided"), 0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    drawClustered(frame);
}

void SceneRenderer::drawClustered(Frame& frame) {
    // The ground is lit per vertex; other big meshes use the lit program.
    for (const SortedInstance& s : frame.clustered) {
        const bool ground =
            static_cast<int>(s.instance.params[0] + 0.5f) == static_cast<int>(Pattern::Ground);
        glUseProgram(ground ? groundProgram_ : meshProgram_);
        glm::mat4 model = glm::make_mat4(s.instance.model);
        const float scale = maxScale(model);
        bindInstances(*s.mesh, s.first);
        // A run is a stretch of indices waiting to be drawn; -1 means none is open.
        GLsizei runFirst = -1, runCount = 0;
        auto flush = [&] {
            if (runCount > 0) {
                glDrawElementsInstanced(
                    GL_TRIANGLES, runCount, GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(runFirst) * sizeof(uint32_t)), 1);
                ++stats_.drawCalls;
                stats_.triangles += runCount / 3;
            }
            runFirst = -1;
            runCount = 0;
        };
        for (const MeshCluster& c : s.mesh->clusters) {
            glm::vec3 centre = glm::vec3(model * glm::vec4(c.centre, 1.0f));
            float radius = c.radius * scale;
            bool visible = frame.planes.visible(centre, radius);
            // The facing test works from the camera's position, which has no meaning for the
            // parallel rays of an orthographic view, so there the planes alone decide.
            if (visible && !frame.orthographic && clusterFacesAway(c, model, frame.camPos))
                visible = false;
            if (!visible) {
                flush();
                continue;
            }
            // Patches lying side by side in the index buffer join into one draw. Ranges of 300
            // indices at 0 and 240 at 300 give one draw of 540; a hidden patch between two visible
            // ones ends the run.
            if (runFirst >= 0 && runFirst + runCount == c.firstIndex) {
                runCount += c.indexCount;
            } else {
                flush();
                runFirst = c.firstIndex;
                runCount = c.indexCount;
            }
        }
        // The last run has no hidden patch after it to end it, so it must be drawn here.
        flush();
    }
    glUseProgram(meshProgram_);
}

// Draws the light-adding closed shapes, batched by mesh as in drawBatches but blended by plain
// addition and without writing depth.
void SceneRenderer::drawAdditive(const glm::mat4& viewProj, Frame& frame) {
    if (frame.additive.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    // Light added is the same in any order.
    std::vector<Batch*> order;
    order.reserve(frame.additive.size());
    for (auto& [key, batch] : frame.additive)
        order.push_back(&batch);
    std::stable_sort(order.begin(), order.end(),
                     [](const Batch* a, const Batch* b) { return a->kind < b->kind; });
    int current = -2;
    for (Batch* batch : order) {
        if (batch->kind != current) {
            useMeshProgram(batch->kind, viewProj, frame, true, false);
            current = batch->kind;
        }
        bindInstances(*batch->mesh, batch->first);
        glDrawElementsInstanced(GL_TRIANGLES, batch->mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch->instances.size()));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(batch->mesh->indexCount / 3) *
                            static_cast<long long>(batch->instances.size());
    }
    glDepthMask(GL_TRUE);
}

// Draws the see-through items one at a time in list order. draw has sorted them far to near, which
// alpha blending needs to come out right. Instancing is given up here because neighbours may
// differ in mesh.
void SceneRenderer::drawSorted(const glm::mat4& viewProj, Frame& frame) {
    if (frame.sorted.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    GLuint program = 0;
    int currentKind = -2;
    GLint additiveLoc = -1, twoSidedLoc = -1;
    for (const SortedInstance& s : frame.sorted) {
        const int kind = shadingKind(s.instance);
        // Uniform locations belong to a program, so they are asked for again after each switch.
        if (kind != currentKind) {
            program = useMeshProgram(kind, viewProj, frame, false, false);
            additiveLoc = glGetUniformLocation(program, "uAdditive");
            twoSidedLoc = glGetUniformLocation(program, "uTwoSided");
            currentKind = kind;
        }
        // Both flags are set for each item, as the program keeps the values of the item before it.
        if (s.additive) {
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            glUniform1i(additiveLoc, 1);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glUniform1i(additiveLoc, 0);
        }
        glUniform1i(twoSidedLoc, s.twoSided ? 1 : 0);
        if (s.twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        bindInstances(*s.mesh, s.first);
        glDrawElementsInstanced(GL_TRIANGLES, s.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        stats_.triangles += s.mesh->indexCount / 3;
        ++stats_.drawCalls;
    }
    glUseProgram(meshProgram_);
    glDepthMask(GL_TRUE);
}

// Renders the whole frame into the current framebuffer: clear, prepare the background, collect,
// sort, upload, then the passes. seconds drives the animations and should not run backwards
// between calls. Without a camera just the background is drawn.
void SceneRenderer::draw(engine::World& world, int width, int height, double seconds) {
    stats_ = Stats{};
    // Counted before the early return, so frames that draw nothing still age the caches and break
    // the run of frames that ageOf looks for.
    ++frameNumber_;
    if (!ready_ || width <= 0 || height <= 0)
        return;
    // Stored before the rest because backgroundLook and impostorRect read the size from here.
    viewportWidth_ = width;
    viewportHeight_ = height;
    glViewport(0, 0, width, height);
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClearStencil(0);
    // glClear obeys the depth mask. A pass of the last frame may have left it off, and the depth
    // buffer would then keep its old contents.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    engine::Camera* camera = engine::Camera::main();
    const glm::vec4 background = camera ? camera->backgroundColor : glm::vec4(0.55f, 0.75f, 0.95f, 1.0f);
    if (!camera) {
        drawBackground(background);
        return;
    }

    // Must come before the passes, since it paints over the full colour buffer and copies it.
    prepareBackground(backgroundLook(background));

    Frame frame;
    frame.seconds = seconds;
    frame.view = camera->viewMatrix();
    frame.proj = camera->projectionMatrix();
    frame.viewProj = frame.proj * frame.view;
    const engine::Transform& ct = camera->transform();
    frame.camPos = ct.position();
    frame.camRight = ct.right();
    frame.camUp = ct.up();
    frame.camForward = ct.forward();
    // Taken from the combined matrix, so the planes are in world space like the centres tested
    // against them.
    frame.planes = frustum(frame.viewProj);
    frame.orthographic = camera->orthographic;
    // Half the height in pixels over half the height in world units, at distance 1 for a
    // perspective camera. The lower limits keep a zero size or angle from dividing by zero.
    if (camera->orthographic)
        frame.pixelsPerUnitAtOne =
            static_cast<float>(height) * 0.5f / std::max(0.01f, camera->orthographicSize);
    else
        frame.pixelsPerUnitAtOne = static_cast<float>(height) * 0.5f /
                                   std::tan(glm::radians(std::max(1.0f, camera->fieldOfView)) * 0.5f);

    // Looked up once per run of the program; the variable just has to exist, whatever its value.
    static const bool profile = std::getenv("ORBIT_RENDER_PROFILE") != nullptr;
    // Each step's time on the clock and the CPU time of the whole process
    // (the software renderer's threads included), in milliseconds.
    auto processMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) * 1e-6;
    };
    // Keeps the time of the previous call inside the lambda, so a mark reports the step that ended
    // with it. When profiling is off it returns at once.
    auto mark = [last = std::chrono::steady_clock::now(), lastCpu = processMs(),
                 &processMs](const char* what) mutable {
        if (!profile)
            return;
        // GL calls may return before their work is done; waiting here books the work to the step
        // that caused it. It also slows the frame, so the total is not that of a normal run.
        glFinish();
        auto now = std::chrono::steady_clock::now();
        const double cpu = processMs();
        std::fprintf(stderr, "%s %.2f/%.2f ms  ", what,
                     std::chrono::duration<double>(now - last).count() * 1000.0, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    mark("clear");
    collect(world, frame);
    mark("collect");

    // Far to near by the depth of the centre, not by pixel, so items that pass through each other
    // are ordered as wholes.
    std::sort(frame.sorted.begin(), frame.sorted.end(),
              [](const SortedInstance& a, const SortedInstance& b) { return a.depth > b.depth; });
    uploadFrameInstances(frame);
    uploadImpostors(frame);

    // The view matrix mirrors the left-handed world, so faces wound
    // counter-clockwise seen from outside come out clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The ground first, then the ribbons painted on it, then everything that
    // stands on the ground (worms, food, items) over both.
    drawGround(frame.viewProj, frame);
    mark("ground");
    drawRibbons(world, frame.viewProj, frame);
    mark("ribbons");
    drawBatches(frame.viewProj, frame);
    mark("meshes");
    drawImpostors(frame.viewProj, frame, false);
    mark("spheres");
    // After the opaque passes, so covered pixels cost nothing, and before the blended ones: those
    // write no depth, and the background would paint over them where nothing solid lies behind.
    drawBackground(background);
    mark("background");
    drawShadows(frame.viewProj, frame);
    mark("shadows");
    drawAdditive(frame.viewProj, frame);
    drawImpostors(frame.viewProj, frame, true);
    drawSorted(frame.viewProj, frame);
    mark("sorted");
    if (profile)
        std::fprintf(stderr, "\n");

    // Leaves these tests off and no vertex array bound for whatever draws next in the same
    // context.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // Forget effects and meshes no longer in the scene.
    if (frameNumber_ % 120 == 0) {
        // Safe from stale addresses only because the passes are over: the frame's batches point at
        // these meshes and their decorations. With a check each 120 frames, an unused mesh goes
        // 601 to 720 frames after its last use.
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (frameNumber_ - it->second.lastFrame > 600) {
                it->second.gpu.release();
                for (auto& decoration : it->second.decorations)
                    decoration.first.release();
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        if (firstSeen_.size() > 4096)
            firstSeen_.clear();
        if (lastGulp_.size() > 4096)
            lastGulp_.clear();
    }
}

} // namespace render
