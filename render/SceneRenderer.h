#pragma once
// Draws the 3D view of the loaded scene through its main camera: a soft
// gradient background, every active MeshRenderer (the engine's primitive
// shapes, meshes, and the looks made by code that their `style` names), soft
// contact shadows under worms and power-ups, and every active LineRenderer as
// a flat ribbon. Needs a current OpenGL 3.3 context with the renderer's
// entry points loaded.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "render/Gl.h"
#include "render/Ribbon.h"
#include "render/art/Decorations.h"
#include "render/art/Looks.h"

namespace engine {
class World;
class Camera;
class MeshRenderer;
class LineRenderer;
struct Mesh;
} // namespace engine

namespace render {

// A patch of a big mesh's triangles that can be left out when it is off
// screen or turned away from the camera.
struct MeshCluster {
    GLsizei firstIndex = 0, indexCount = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    glm::vec3 axis{0, 1, 0}; // the mean facing of its triangles
    float cutoff = 1.0f;     // sine of the widest angle between a triangle's facing and the axis (> 1: never)
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint paintVbo = 0; // a level object's painted colours (vertex attribute 13), or none
    GLsizei indexCount = 0;
    int detail = 0;
    float radius = 0.5f;               // bounding radius around the local origin
    std::vector<MeshCluster> clusters; // big meshes only
    void release();
};

// Splits a mesh's triangles into patches by the direction of each triangle
// from the mesh's centre (a cube map of cells per side), reordering the
// indices so that each patch is one run. Returns the patches.
std::vector<MeshCluster> buildClusters(engine::Mesh& mesh, int cellsPerSide);

// True when every triangle of the patch, placed by model, turns its back on
// a camera at that point (so none of it can be seen).
bool clusterFacesAway(const MeshCluster& cluster, const glm::mat4& model, const glm::vec3& camera);

class SceneRenderer {
public:
    struct Stats {
        int meshRenderers = 0;
        int instances = 0;
        int culled = 0;
        int tracedSpheres = 0;
        int drawCalls = 0;
        int ribbons = 0;
        int ribbonTriangles = 0;
        long long triangles = 0; // of the meshes, shapes and shadows drawn
    };

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and shapes; false (with an error logged) when the
    // context cannot run them.
    bool init();
    void release();

    // Draws the scene into the current framebuffer of width x height pixels.
    // seconds is the real time used for the looks' own motion.
    void draw(engine::World& world, int width, int height, double seconds);

    const Stats& stats() const { return stats_; }

    // Spheres as traced screen rectangles rather than triangles: much
    // cheaper on a software renderer (where the window turns it on), while
    // a graphics card draws them as meshes with its multisampled edges.
    void setTracedSpheres(bool on) { tracedSpheres_ = on; }
    bool tracedSpheres() const { return tracedSpheres_; }

private:
    struct Instance {
        float model[16];
        float color[4];
        float color2[4];
        float params[4];  // pattern, pattern scale, gloss, emissive
        float normal[12]; // the normal matrix, three columns padded to four
        float rect[4];    // spheres traced on screen: their box in normalised device units
    };
    struct Batch {
        GpuMesh* mesh = nullptr;
        int kind = -1; // the pattern its program is built for (-1: any)
        std::vector<Instance> instances;
        size_t first = 0; // place in the frame's instance buffer
    };
    struct SortedInstance {
        GpuMesh* mesh;
        Instance instance;
        float depth;
        bool additive;
        bool twoSided;
        size_t first = 0;
    };
    struct Frame;

    GpuMesh* shapeMesh(PartShape shape, int detail);
    // levelName: the level object the mesh is, for its decorations (empty: none).
    GpuMesh* engineMesh(const std::shared_ptr<const engine::Mesh>& mesh, const std::string& levelName = {});
    GpuMesh upload(const engine::Mesh& mesh, const std::vector<glm::vec4>* paint = nullptr);
    // The drawn-only decorations of a level object, placed like its mesh.
    void addDecorations(Frame& frame, const engine::Mesh* levelMesh, const Instance& ground);

    void collect(engine::World& world, Frame& frame);
    void addRenderer(engine::MeshRenderer& r, Frame& frame);
    void addPart(Frame& frame, PartShape shape, const glm::mat4& model, const glm::vec4& color,
                 const LookPart* part, Blend blend, float emissiveBoost = 0.0f);
    void addShadow(Frame& frame, const glm::vec3& centre, const glm::vec3& up, float radius, float strength);
    // The background's colours for a camera colour.
    struct BackgroundLook {
        glm::vec3 top{0.0f}, bottom{0.0f}, glow{0.0f};
        float aspect = 1.0f;
        int width = 0, height = 0;
        bool operator==(const BackgroundLook&) const = default;
    };
    BackgroundLook backgroundLook(const glm::vec4& base) const;
    void useBackgroundProgram(const BackgroundLook& look);
    // Works the background out into its picture when its look has changed
    // (the colour buffer is overwritten: call before the scene is drawn).
    void prepareBackground(const BackgroundLook& look);
    void drawBackground(const glm::vec4& base);
    void drawBatches(const glm::mat4& viewProj, Frame& frame);
    void drawShadows(const glm::mat4& viewProj, Frame& frame);
    void drawRibbons(engine::World& world, const glm::mat4& viewProj, Frame& frame);
    void drawSorted(const glm::mat4& viewProj, Frame& frame);
    void drawGround(const glm::mat4& viewProj, Frame& frame);
    void drawClustered(Frame& frame);
    void drawAdditive(const glm::mat4& viewProj, Frame& frame);
    void setLightUniforms(GLuint program, Frame& frame);
    // Puts every instance of the frame into the instance buffer at once (a
    // buffer rewritten between draws would make the driver wait for each).
    void uploadFrameInstances(Frame& frame);
    // Points the mesh's instance attributes at the instances from `first` on.
    void bindInstances(GpuMesh& mesh, size_t first);
    void uploadImpostors(Frame& frame);
    bool impostorRect(const Frame& frame, const glm::mat4& model, float rect[4]) const;
    void drawImpostors(const glm::mat4& viewProj, Frame& frame, bool additive);
    // The tracer built for one pattern kind (made the first time it is
    // needed); the one for every kind when that cannot be built.
    GLuint impostorProgramFor(int kind);
    // The same for lit meshes; -1 gives the one for every kind.
    GLuint meshProgramFor(int kind);
    // The kind a mesh instance's program is built for.
    int shadingKind(const Instance& inst) const;
    template <class Batches> void addToBatch(Batches& batches, GpuMesh* mesh, const Instance& inst);
    // Makes the mesh program for kind current with the frame's uniforms.
    GLuint useMeshProgram(int kind, const glm::mat4& viewProj, Frame& frame, bool additive, bool twoSided);

    bool ready_ = false;
    GLuint meshProgram_ = 0, backgroundProgram_ = 0, ribbonProgram_ = 0, shadowProgram_ = 0,
           impostorProgram_ = 0;
    GLuint impostorVao_ = 0, impostorVbo_ = 0, impostorIbo_ = 0, groundProgram_ = 0;
    size_t impostorVboCapacity_ = 0, impostorQuadsIndexed_ = 0;
    static constexpr int kPatternKinds = 13;
    GLuint impostorKindPrograms_[kPatternKinds] = {};
    bool impostorKindTried_[kPatternKinds] = {};
    GLuint meshKindPrograms_[kPatternKinds] = {};
    bool meshKindTried_[kPatternKinds] = {};
    bool tracedSpheres_ = false;
    int viewportWidth_ = 1, viewportHeight_ = 1;
    GLuint emptyVao_ = 0;
    GLuint backgroundCopyProgram_ = 0, backgroundTexture_ = 0;
    BackgroundLook backgroundCached_;
    bool backgroundReady_ = false;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint ribbonVao_ = 0, ribbonVbo_ = 0, ribbonIbo_ = 0;
    size_t ribbonVboCapacity_ = 0, ribbonIboCapacity_ = 0;

    GpuMesh shapes_[static_cast<int>(PartShape::Count)][4];
    struct CachedMesh {
        std::shared_ptr<const engine::Mesh> source;
        GpuMesh gpu;
        long long lastFrame = 0;
        // A level object's decorations: one mesh per look.
        std::vector<std::pair<GpuMesh, art::DecorationPiece>> decorations;
    };
    std::unordered_map<const engine::Mesh*, CachedMesh> meshes_;
    long long frameNumber_ = 0;

    // When each effect object was first seen in an unbroken run of frames
    // (for effects that play in each time they are shown).
    struct Seen {
        double since = 0;
        long long lastFrame = 0;
    };
    std::unordered_map<uint64_t, Seen> firstSeen_;
    double ageOf(uint64_t id, double now);
    // The last "Eat" of each head (for the gulp).
    std::unordered_map<uint64_t, double> lastGulp_;

    RibbonMesh ribbonScratch_;
    // The finished parts of each trail (by line renderer), kept between frames.
    struct RibbonChunk {
        RibbonMesh mesh;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    struct RibbonCache {
        std::vector<RibbonChunk> chunks;
        float width = -1.0f;
        size_t lastSize = 0;
        glm::vec3 firstPoint{0.0f};
        long long lastFrame = 0;
    };
    std::unordered_map<uint64_t, RibbonCache> ribbonCache_;
    Stats stats_;
};

} // namespace render
