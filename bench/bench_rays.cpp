// Ray throughput against the level object: the short rays the worms cast every
// physics step (5 units, from just above the surface, mostly along it).
//
//   BM_RayLevel/<scene>              CollisionWorld::raycast, the level alone
//   BM_RayLevelIsa/<scene>/<isa>     the same with Embree held to one instruction set
//   BM_RayLevelWithSegments/<scene>  the same with 600 tail segments on the surface
//   BM_MovingSegmentsStep/<scene>    a step of 1,740 moving segments and 66 rays among them
//   BM_RayEmbree/<scene>             rtcIntersect1 straight on the level's triangles
//   BM_RayBulletMesh/<scene>         btCollisionWorld::rayTest on a btBvhTriangleMeshShape
//
// Items per second are rays per second. The "allocs" counter is the number of
// heap allocations per ray inside the timed loop (should be 0).
#include "platform/geometry/Mesh.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Icosphere.h"

#if __has_include("content/meshes/LevelMeshes.h")
#include "content/meshes/LevelMeshes.h"
// Set only when the generated level meshes are present. Without it the whole benchmark still
// builds and runs, on a single icosphere instead of the levels.
#define ORBIT_BENCH_LEVEL_MESHES 1
#endif

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <atomic>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wreorder"
#include <btBulletCollisionCommon.h>
#pragma GCC diagnostic pop

// ---- allocation counting for the timed loops ----
// Every heap allocation of the program (new, Bullet's and Embree's aligned
// allocations) goes through these, so the timed loops can count them.

namespace {
// Constant-initialised, so it is valid even for allocations made by static constructors before
// main. Relaxed ordering is enough because only the total matters, but it counts every thread's
// allocations, not just those of the measuring thread.
std::atomic<long> g_allocations{0};
}

extern "C" {
// glibc's own entry points. The replacements below must forward to these, since calling the public
// malloc from inside them would recurse without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Counts as one allocation whether or not the block has to move.
void* realloc(void* p, size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
// Frees are not counted. It has to be replaced together with the others so that blocks from
// __libc_malloc and __libc_memalign go back to the same heap.
void free(void* p) noexcept {
    __libc_free(p);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    // The error is returned, not put in errno. A null block is a failure only if bytes were asked
    // for; for size 0 it is a valid answer.
    return *out || size == 0 ? 0 : 12; // ENOMEM
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
}

namespace {

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderShape;
using engine::CollisionWorld;
using engine::Mesh;
using engine::RayHit;

constexpr float kRayLength = 5.0f;
// Must stay a power of two: the loops wrap their index with & (kRayCount - 1), so after 16383
// comes 16384 & 16383 = 0.
constexpr size_t kRayCount = 1 << 14;
constexpr int kSegmentCount = 600;
constexpr float kSegmentRadius = 0.15f;
// Segments are spread over layers 9 to 30, which makes 22 layers and leaves bit 0 of a mask for
// the level itself.
constexpr uint32_t kFirstSegmentLayer = 9;
constexpr uint32_t kLastSegmentLayer = 30;

struct Ray {
    glm::vec3 origin;
    glm::vec3 dir; // unit
};

// The inputs shared by all benchmarks of one level. rays and surfaceNormals run in parallel: entry
// k of one belongs to entry k of the other, so they must grow together.
struct Scene {
    Mesh mesh;
    std::vector<Ray> rays;
    std::vector<glm::vec3> surfaceNormals; // below each ray's origin
    std::vector<glm::vec3> segments;
};

// Rays from 0.05..0.3 above random surface points (area-weighted), pointing
// along the surface and somewhat into it, as a worm's contact rays do.
void makeRays(Scene& scene, std::mt19937& rng) {
    // The mesh needs at least one triangle with a non-zero area; otherwise no draw is ever
    // accepted and the loop below cannot fill the ray list.
    const Mesh& mesh = scene.mesh;
    const size_t triCount = mesh.triangleCount();
    // Running sum of triangle areas, so that a uniform draw picks large triangles more often.
    // Areas 1, 3 and 2 give 1, 4, 6; a draw of 2.5 finds the first sum not below it, 4, and so
    // triangle 1.
    std::vector<double> cumulative(triCount);
    double total = 0.0;
    for (size_t t = 0; t < triCount; ++t) {
        const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]];
        const glm::vec3 b = mesh.vertices[mesh.indices[3 * t + 1]];
        const glm::vec3 c = mesh.vertices[mesh.indices[3 * t + 2]];
        total += 0.5 * glm::length(glm::cross(b - a, c - a));
        cumulative[t] = total;
    }
    std::uniform_real_distribution<double> pick(0.0, total);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> lift(0.05f, 0.3f);
    std::uniform_real_distribution<float> tilt(-0.6f, 0.15f);
    std::normal_distribution<float> gauss;
    scene.rays.reserve(kRayCount);
    while (scene.rays.size() < kRayCount) {
        size_t t =
            size_t(std::lower_bound(cumulative.begin(), cumulative.end(), pick(rng)) - cumulative.begin());
        // Keeps the index in range should rounding ever put the draw above the last sum.
        t = std::min(t, triCount - 1);
        const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]];
        const glm::vec3 b = mesh.vertices[mesh.indices[3 * t + 1]];
        const glm::vec3 c = mesh.vertices[mesh.indices[3 * t + 2]];
        const glm::vec3 n0 = glm::cross(b - a, c - a);
        // A triangle without area has no normal to normalise. Written as a negation so that a NaN
        // length is rejected too.
        if (!(glm::length(n0) > 0.0f)) {
            continue;
        }
        const glm::vec3 n = glm::normalize(n0);
        float u = unit(rng), v = unit(rng);
        // Folds the unit square onto the triangle, keeping the points evenly spread: u = 0.8, v =
        // 0.6 lies outside and becomes 0.2, 0.4.
        if (u + v > 1.0f) {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const glm::vec3 p = a + (b - a) * u + (c - a) * v;
        // Three Gaussian draws have no preferred direction, so once the part along the normal is
        // removed the tangent points evenly all round the surface.
        const glm::vec3 r(gauss(rng), gauss(rng), gauss(rng));
        const glm::vec3 tangent = r - n * glm::dot(r, n);
        // Too short to normalise reliably, which happens when the random vector is nearly parallel
        // to the normal; draw again.
        if (glm::length(tangent) < 1e-3f) {
            continue;
        }
        // A tilt of -0.6 points about 31 degrees into the surface, 0.15 about 9 degrees away from
        // it. The sum is normalised again because the casts treat the direction as a unit vector
        // and kRayLength as a distance.
        const glm::vec3 dir = glm::normalize(glm::normalize(tangent) + n * tilt(rng));
        scene.rays.push_back({p + n * lift(rng), dir});
        scene.surfaceNormals.push_back(n);
    }
}

// Tail segments lying on the surface 0.3..3 units ahead of random rays.
void makeSegments(Scene& scene, std::mt19937& rng) {
    // A throwaway world holding just the level, used to drop each segment onto the ground. The
    // rays must have been made already, as the picks below index into them.
    CollisionWorld probe;
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(probe.addMesh(scene.mesh));
    probe.createCollider(d);
    std::uniform_int_distribution<size_t> pickRay(0, scene.rays.size() - 1);
    std::uniform_real_distribution<float> ahead(0.3f, 3.0f);
    while (scene.segments.size() < size_t(kSegmentCount)) {
        const size_t k = pickRay(rng);
        const Ray& ray = scene.rays[k];
        const glm::vec3 n = scene.surfaceNormals[k];
        // The ray's heading flattened onto the surface. It cannot vanish: with a tilt of at most
        // 0.6 in size, the tangent part of the unit direction stays above 0.85.
        const glm::vec3 along = glm::normalize(ray.dir - n * glm::dot(ray.dir, n));
        // Starts one unit higher so that ground rising ahead is still below the start. The 3-unit
        // cast then reaches well under the surface where the ground falls away.
        const glm::vec3 above = ray.origin + along * ahead(rng) + n * 1.0f;
        RayHit ground;
        // A miss, for example past an edge, is simply drawn again. On a hit the centre is raised
        // by one radius, so the sphere rests on the surface.
        if (probe.raycast(above, -n, 3.0f, 1u, false, ground)) {
            scene.segments.push_back(ground.point + ground.normal * kSegmentRadius);
        }
    }
}

// Builds a scene on first use and keeps it for the life of the program, since the library may call
// a benchmark function several times while it settles on an iteration count. All benchmarks of a
// level therefore cast the same rays.
Scene& scene(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Scene>> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = std::make_unique<Scene>();
#ifdef ORBIT_BENCH_LEVEL_MESHES
        slot->mesh = name == "Icosphere20k" ? engine::buildIcosphere(5, 10.0f) : buildLevelMesh(name);
#else
        slot->mesh = engine::buildIcosphere(5, 10.0f);
#endif
        // Seeded afresh for each scene, so its rays do not depend on which other scenes were built
        // before. Both steps draw from this one generator, and makeSegments reads the rays, so
        // their order matters.
        std::mt19937 rng(12345);
        makeRays(*slot, rng);
        makeSegments(*slot, rng);
    }
    return *slot;
}

// Bit 0 for the level plus bits 9 to 30 for the segments: 0x7ffffe01.
uint32_t segmentMask() {
    uint32_t mask = 1u;
    for (uint32_t l = kFirstSegmentLayer; l <= kLastSegmentLayer; ++l) {
        mask |= 1u << l;
    }
    return mask;
}

// Times one cast per iteration, cycling through the rays, and reports the hit rate and
// allocations. It takes any callable that returns whether the ray hit, so every ray library goes
// through the same loop. The list must hold kRayCount rays, because the index wraps at that number
// and not at the vector's size.
template <typename CastOne>
void runRays(benchmark::State& state, const std::vector<Ray>& rays, CastOne&& cast) {
    // One ray first: the world builds its search structures lazily.
    cast(rays[0]);
    size_t i = 0;
    long hits = 0;
    // Read after the warm-up ray, so building the search structures does not count as allocations
    // per ray.
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        hits += cast(rays[i]) ? 1 : 0;
        i = (i + 1) & (kRayCount - 1);
    }
    const long allocations = g_allocations.load() - allocationsBefore;
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
    state.counters["allocs"] = double(allocations) / double(state.iterations());
}

void countTriangles(benchmark::State& state, const Scene& s) {
    state.counters["tris"] = double(s.mesh.triangleCount());
}

// The world is built outside the timed loop, so only the casts are measured. Mask 1u limits them
// to layer 0.
void BM_RayLevel(benchmark::State& state, const std::string& name) {
    Scene& s = scene(name);
    countTriangles(state, s);
    CollisionWorld world;
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(world.addMesh(s.mesh));
    world.createCollider(d);
    RayHit hit;
    runRays(state, s.rays,
            [&](const Ray& r) { return world.raycast(r.origin, r.dir, kRayLength, 1u, false, hit); });
}

// BM_RayLevel with Embree held to one instruction set ("" = Embree's own
// choice, the widest the processor has): what pinning it costs.
void BM_RayLevelIsa(benchmark::State& state, const std::string& name, const std::string& isa) {
    // The instruction set is a class-wide setting, so it is chosen before BM_RayLevel creates its
    // world and put back afterwards, leaving the benchmarks that follow unaffected.
    const std::string pinned = CollisionWorld::rayIsa();
    CollisionWorld::setRayIsa(isa);
    BM_RayLevel(state, name);
    CollisionWorld::setRayIsa(pinned);
}

void BM_RayLevelWithSegments(benchmark::State& state, const std::string& name) {
    Scene& s = scene(name);
    countTriangles(state, s);
    CollisionWorld world;
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(world.addMesh(s.mesh));
    world.createCollider(d);
    const uint32_t layers = kLastSegmentLayer - kFirstSegmentLayer + 1;
    for (size_t k = 0; k < s.segments.size(); ++k) {
        ColliderDesc seg;
        seg.shape = ColliderShape::sphere(kSegmentRadius);
        seg.position = s.segments[k];
        // Deals the segments out over the layers in turn: k = 0 gets layer 9, k = 21 layer 30, k =
        // 22 layer 9 again.
        seg.layer = kFirstSegmentLayer + uint32_t(k) % layers;
        world.createCollider(seg);
    }
    world.step(); // settle the broadphase as a running game would have
    const uint32_t mask = segmentMask();
    RayHit hit;
    long segmentHits = 0;
    runRays(state, s.rays, [&](const Ray& r) {
        const bool h = world.raycast(r.origin, r.dir, kRayLength, mask, false, hit);
        // Tells segments from the level by index, which relies on the level being the first
        // collider created in this world. The test of h comes first because after a miss hit says
        // nothing about this ray.
        segmentHits += h && hit.collider.index != 0;
        return h;
    });
    // A share of all rays, not of the hits, so it can be compared directly with hit%.
    state.counters["segment%"] = 100.0 * double(segmentHits) / double(state.iterations());
}

// One physics step of a tail-heavy match: 1,740 query-only tail segments
// each move a little (as tails follow their heads), then 66 short rays (three
// for each of 22 worms) look among them. An iteration is one step.
void BM_MovingSegmentsStep(benchmark::State& state, const std::string& name) {
    constexpr size_t kMoving = 1740;
    constexpr int kRaysPerStep = 66;
    Scene& s = scene(name);
    CollisionWorld world;
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(world.addMesh(s.mesh));
    world.createCollider(d);
    const uint32_t layers = kLastSegmentLayer - kFirstSegmentLayer + 1;
    std::vector<ColliderId> ids;
    std::vector<glm::vec3> base, heading;
    for (size_t k = 0; k < kMoving; ++k) {
        // There are only 600 stored positions for 1,740 segments, so up to three start at the same
        // point. Their headings differ, since k = 0, 600 and 1200 give 0, 5 and 3 for k % 7, and
        // they part as they move.
        const glm::vec3 at = s.segments[k % s.segments.size()];
        // Takes the direction from the origin as up, which is exact for a sphere around the origin
        // and an approximation for other shapes.
        const glm::vec3 up = glm::normalize(at);
        glm::vec3 side = glm::cross(up, glm::vec3(float(k % 7) - 3.f, 1.f, float(k % 5) - 2.f));
        // The cross product vanishes when the helper vector is parallel to up; the x axis then
        // stands in, so that normalising below stays defined.
        if (glm::dot(side, side) < 1e-6f)
            side = glm::cross(up, glm::vec3(1, 0, 0));
        ColliderDesc seg;
        seg.shape = ColliderShape::sphere(kSegmentRadius);
        seg.position = at;
        seg.layer = kFirstSegmentLayer + uint32_t(k) % layers;
        seg.queryOnly = true;
        ids.push_back(world.createCollider(seg));
        base.push_back(at);
        heading.push_back(glm::normalize(side) * 0.06f);
    }
    world.step();
    const uint32_t mask = segmentMask();
    RayHit hit;
    size_t ray = 0;
    int step = 0;
    long hits = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        ++step;
        // Segments move 0.06 units a step for 31 steps, 1.86 units at most, then jump back to
        // their start. Poses are computed from the base each time, so no error builds up and the
        // segments stay near the level however long the run.
        const float travelled = float(step % 32);
        for (size_t k = 0; k < kMoving; ++k)
            world.setPose(ids[k], base[k] + heading[k] * travelled, glm::quat(1, 0, 0, 0), 1.0f);
        for (int r = 0; r < kRaysPerStep; ++r) {
            const Ray& rr = s.rays[ray];
            // The ray index carries on from step to step, so successive steps look in different
            // places instead of repeating the same 66 rays.
            ray = (ray + 1) & (kRayCount - 1);
            hits += world.raycast(rr.origin, rr.dir, kRayLength, mask, false, hit) ? 1 : 0;
        }
        // Comes after the rays, so they are cast against poses that were just set and not yet
        // followed by a step.
        world.step();
    }
    // An item here is a whole step, not a ray, and allocs below is likewise per step.
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations() * kRaysPerStep);
    state.counters["allocs"] = double(g_allocations.load() - allocationsBefore) / double(state.iterations());
}

void BM_RayEmbree(benchmark::State& state, const std::string& name) {
    Scene& s = scene(name);
    countTriangles(state, s);
    // One thread and no pinning, so Embree does not spread its work over other cores or tie
    // threads to them.
    RTCDevice device = rtcNewDevice("threads=1,set_affinity=0");
    RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Embree owns both buffers and frees them with the geometry; they must be filled before the
    // geometry is committed.
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                           3 * sizeof(float), s.mesh.vertices.size()));
    auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
        geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), s.mesh.triangleCount()));
    for (size_t i = 0; i < s.mesh.vertices.size(); ++i) {
        vb[3 * i] = s.mesh.vertices[i].x;
        vb[3 * i + 1] = s.mesh.vertices[i].y;
        vb[3 * i + 2] = s.mesh.vertices[i].z;
    }
    std::copy(s.mesh.indices.begin(), s.mesh.indices.end(), ib);
    rtcCommitGeometry(geom);
    RTCScene rtc = rtcNewScene(device);
    // The same build settings as the collision world's meshes.
    rtcSetSceneFlags(rtc, RTC_SCENE_FLAG_ROBUST);
    // Flags and quality take effect at the commit, so they are set first. rtcCommitScene builds
    // the tree, before any timing starts.
    rtcSetSceneBuildQuality(rtc, RTC_BUILD_QUALITY_HIGH);
    rtcAttachGeometry(rtc, geom);
    // The scene holds its own reference after the attach, so the geometry lives until the scene is
    // released.
    rtcReleaseGeometry(geom);
    rtcCommitScene(rtc);
    runRays(state, s.rays, [&](const Ray& r) {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit rh;
        rh.ray.org_x = r.origin.x;
        rh.ray.org_y = r.origin.y;
        rh.ray.org_z = r.origin.z;
        rh.ray.dir_x = r.dir.x;
        rh.ray.dir_y = r.dir.y;
        rh.ray.dir_z = r.dir.z;
        rh.ray.tnear = 0.0f;
        // The direction has unit length, so tfar is a distance and the reach equals that of the
        // other benchmarks.
        rh.ray.tfar = kRayLength;
        rh.ray.time = 0.0f;
        rh.ray.mask = 0xffffffffu;
        rh.ray.id = 0;
        rh.ray.flags = 0;
        // Must be reset for each ray: Embree writes the hit fields only when something is hit, and
        // the return value below reads a miss from this value being unchanged.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(rtc, &context, &rh);
        return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    });
    rtcReleaseScene(rtc);
    rtcReleaseDevice(device);
}

void BM_RayBulletMesh(benchmark::State& state, const std::string& name) {
    Scene& s = scene(name);
    countTriangles(state, s);
    btIndexedMesh part;
    part.m_numTriangles = int(s.mesh.triangleCount());
    // Bullet reads the mesh arrays in place, without a copy. They must outlive the shape, which
    // the cached scene guarantees.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.mesh.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = int(s.mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.mesh.vertices.data());
    part.m_vertexStride = sizeof(glm::vec3);
    btTriangleIndexVertexArray triangles;
    triangles.addIndexedMesh(part, PHY_INTEGER);
    // The two flags ask for quantised bounding boxes and for the tree to be built right here,
    // ahead of the timed loop.
    btBvhTriangleMeshShape shape(&triangles, true, true);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    world.addCollisionObject(&object);
    world.updateAabbs();
    runRays(state, s.rays, [&](const Ray& r) {
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        // Bullet takes two end points instead of a direction and a length.
        const glm::vec3 end = r.origin + r.dir * kRayLength;
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        return result.hasHit();
    });
    // The object is declared after the world and so destroyed before it; without this call the
    // world's destructor would still reach for it.
    world.removeCollisionObject(&object);
}

// The names listed here are passed on to scene(), so each must be one it can build.
std::vector<std::string> sceneNames() {
#ifdef ORBIT_BENCH_LEVEL_MESHES
    return levelMeshNames();
#else
    return {"Icosphere20k"};
#endif
}

// Registers the benchmarks while statics are initialised, before main runs them. The level names
// and processor features are known only at run time, so the BENCHMARK macro cannot list them.
[[maybe_unused]] const bool registered = [] {
    for (const std::string& name : sceneNames()) {
        benchmark::RegisterBenchmark(("BM_RayLevel/" + name).c_str(), BM_RayLevel, name);
        benchmark::RegisterBenchmark(("BM_RayLevelWithSegments/" + name).c_str(), BM_RayLevelWithSegments,
                                     name);
        benchmark::RegisterBenchmark(("BM_MovingSegmentsStep/" + name).c_str(), BM_MovingSegmentsStep, name);
        benchmark::RegisterBenchmark(("BM_RayEmbree/" + name).c_str(), BM_RayEmbree, name);
        benchmark::RegisterBenchmark(("BM_RayBulletMesh/" + name).c_str(), BM_RayBulletMesh, name);
    }
    std::vector<std::string> isas = CollisionWorld::rayIsasOfThisProcessor();
    // The empty string stands for Embree's own choice, so each scene runs once per available
    // instruction set and once more unpinned.
    isas.push_back("");
    for (const std::string& name : sceneNames())
        for (const std::string& isa : isas)
            benchmark::RegisterBenchmark(
                ("BM_RayLevelIsa/" + name + "/" + (isa.empty() ? "embree-choice" : isa)).c_str(),
                BM_RayLevelIsa, name, isa);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
