/*
 * Keeps a set of colliders and answers rays, capsule overlaps and trigger contacts about them,
 * with Bullet finding contacts, Embree crossing triangle meshes and PrimitiveRayTree holding the
 * spheres, capsules and boxes. Callers hold ids of slot index plus generation, and the public
 * functions forward to Impl, where the slots and meshes live. A change to an enabled collider's
 * layer, trigger flag or shape takes it out of the searches and puts it back, so the counts, trees
 * and pair filter agree with the slot. step() compares the pairs touching now with those of the
 * step before and returns the contacts that began or ended. Changes a ray could notice also raise
 * rayEpoch, which makes the remembered last ray stale.
 */
#include "platform/physics/CollisionWorld.h"

#include "platform/geometry/Mesh.h"
#include "platform/physics/PrimitiveRayTree.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <embree3/rtcore.h>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vector_relational.hpp>
#include <limits>
#include <string>
#include <xmmintrin.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wreorder"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Padding of the broadphase's boxes around each collider, world units. A worm
// moves 0.054-0.07 a physics step; with Bullet's own 0.05 nearly every move
// left its box, rebuilt the tree leaf and searched its pairs again. With 0.5 a
// moving collider refits about once every eight steps. Contacts do not depend
// on it: every pair the padded boxes keep is decided by the exact shapes.
constexpr btScalar kBroadphaseMargin = 0.5f;
} // namespace

namespace {

constexpr const char* kPrefix = "Physics: ";
// Rays without a length limit still need an end for the broadphase.
constexpr float kLongestRay = 1.0e7f;

btVector3 toBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
// The casts narrow btScalar, which is double when Bullet is built in double precision.
glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
// Bullet takes x, y, z, w, while glm's constructor takes w first, as the identity default in Slot
// shows; mixing the two orders would still compile and give a wrong rotation.
btQuaternion toBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

bool finite(float v) {
    return std::isfinite(v);
}
bool finite(const glm::vec3& v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}

void warn(const std::string& message) {
    Log::warning(std::string(kPrefix) + message);
}
void fail(const std::string& message) {
    Log::error(std::string(kPrefix) + message);
}

// One thread, no pinning to cores, and the instruction set when one is named.
std::string embreeDeviceConfig(const std::string& isa) {
    std::string config = "threads=1,set_affinity=0";
    // Without the isa key Embree picks an instruction set for the processor by itself.
    if (!isa.empty())
        config += ",isa=" + isa;
    return config;
}

// A static inside the function exists from the first call on, so the setting can be read or
// changed during another file's static initialisation. The reference is writable: setRayIsa
// assigns through it.
std::string& pinnedRayIsa() {
    static std::string isa = "sse2";
    return isa;
}

// A mesh ray's query. Embree finds the triangles the ray crosses; the
// distance along the ray and the normal of each come from its plane, in
// double precision, and the nearest wins (the lower triangle number on a
// tie). So no value the game sees depends on Embree's instruction set, its
// fused multiply-adds or its reciprocal estimates, which differ between
// processor makers; Embree only says which triangles the ray crosses.
struct ExactHitQuery {
    RTCIntersectContext context; // first: the filter gets this pointer back
    // Borrowed from the MeshRecord for one rtcIntersect1 call; the filter reads the corners from
    // these arrays and not from Embree's copy.
    const std::vector<glm::vec3>* vertices = nullptr;
    const std::vector<uint32_t>* indices = nullptr;
    glm::dvec3 origin{0.0}, direction{0.0}; // the mesh's local space
    double limit = 0.0;                     // local units
    // Means something only once bestTriangle is no longer the invalid id; the filter tests that
    // first.
    double bestT = 0.0;
    unsigned bestTriangle = RTC_INVALID_GEOMETRY_ID;
    glm::dvec3 bestNormal{0.0};
};

// The normal is (b - a) x (c - a), as Embree's own: out of the face whose
// corners run counter-clockwise, out of the mesh.
void exactHitFilter(const RTCFilterFunctionNArguments* args) {
    // The cast holds only because context is the first member and raycast passes the address of
    // that member.
    auto* query = reinterpret_cast<ExactHitQuery*>(args->context);
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] == 0)
            continue;
        // Since no hit is accepted, Embree does not shorten the ray, and triangles behind the
        // nearest one reach this filter too. That is what lets the comparison below pick the
        // winner.
        args->valid[i] = 0; // turned down: Embree goes on looking
        const unsigned triangle = RTCHitN_primID(args->hit, args->N, i);
        const size_t corner = size_t(triangle) * 3;
        const std::vector<glm::vec3>& v = *query->vertices;
        const std::vector<uint32_t>& index = *query->indices;
        const glm::dvec3 a(v[index[corner]]), b(v[index[corner + 1]]), c(v[index[corner + 2]]);
        // Left unnormalised: its length appears above and below the line in the quotient for t and
        // cancels out.
        const glm::dvec3 n = glm::cross(b - a, c - a);
        const double along = glm::dot(query->direction, n);
        // A triangle without area has a zero n and is dropped here as well, which also keeps the
        // division below from dividing by zero.
        if (along == 0.0)
            continue; // the ray lies in the triangle's plane
        // Plane distance (a - origin).n / (direction.n). From (0,5,0) along (0,-1,0) to a triangle
        // at y = 0 with n = (0,2,0): -10 / -2 = 5. Embree decides with its own rounding that the
        // ray crosses, so t can land just outside the searched span; the clamp pulls it back in.
        const double t = std::clamp(glm::dot(a - query->origin, n) / along, 0.0, query->limit);
        if (query->bestTriangle == RTC_INVALID_GEOMETRY_ID || t < query->bestT ||
            (t == query->bestT && triangle < query->bestTriangle)) {
            query->bestT = t;
            query->bestTriangle = triangle;
            query->bestNormal = n;
        }
    }
}

std::string describe(ColliderId id) {
    return "collider " + std::to_string(id.index) + "/" + std::to_string(id.generation);
}

// Fills why only when it returns false. The comparisons are written as !(x > 0) so that a NaN,
// which fails every ordered comparison, is refused together with zero and negative values.
bool validShape(const ColliderShape& shape, std::string& why) {
    switch (shape.type) {
    case ColliderShapeType::Sphere:
        if (!(shape.radius > 0.0f) || !finite(shape.radius)) {
            why = "sphere radius must be positive";
            return false;
        }
        return true;
    case ColliderShapeType::Capsule:
        // A height smaller than the two caps is accepted; capsuleCylinder then gives a cylinder of
        // zero and the shape behaves as a sphere.
        if (!(shape.radius > 0.0f) || !finite(shape.radius) || !(shape.height >= 0.0f) ||
            !finite(shape.height)) {
            why = "capsule needs a positive radius and a height of at least zero";
            return false;
        }
        return true;
    case ColliderShapeType::Box:
        if (!(shape.halfExtents.x > 0.0f && shape.halfExtents.y > 0.0f && shape.halfExtents.z > 0.0f) ||
            !finite(shape.halfExtents)) {
            why = "box half extents must be positive";
            return false;
        }
        return true;
    case ColliderShapeType::TriangleMesh:
        return true; // checked against the mesh table by the caller
    }
    // Reached only by a type value outside the enumeration.
    why = "unknown shape type";
    return false;
}

// The cylinder part of a capsule whose height counts the caps.
float capsuleCylinder(const ColliderShape& shape) {
    // Radius 0.5 and height 2 leave a cylinder of 1; radius 0.5 and height 0.6 would give -0.4 and
    // are held at 0.
    return std::max(0.0f, shape.height - 2.0f * shape.radius);
}

} // namespace

// Slots and mesh records are reused after removal, and their generation tells a stale id from a
// current one. The const queries write to mutable members, so queries on one world must not run at
// the same time.
struct CollisionWorld::Impl {
    struct MeshRecord {
        uint32_t generation = 0;
        bool alive = false;
        // Colliders whose shape names this mesh, enabled or not. removeMesh refuses while this is
        // above zero, because their Bullet shapes point at bvh.
        int users = 0;
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        // Stays null when there is no Embree device or its buffers could not be allocated; rays
        // then pass over the mesh while contacts and overlaps still use bvh.
        RTCScene scene = nullptr;
        // Points into vertices and indices, and bvh points at this: the arrays must not be resized
        // while either exists.
        std::unique_ptr<btTriangleIndexVertexArray> triangles;
        std::unique_ptr<btBvhTriangleMeshShape> bvh;
    };

    struct Slot {
        // Survives removal and grows when the slot is taken again, so an id from an earlier tenant
        // no longer matches.
        uint32_t generation = 0;
        bool alive = false;
        bool enabled = false;
        bool trigger = false;
        uint32_t layer = 0;
        ColliderShape shape;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;
        void* userData = nullptr;
        // World-space box, recomputed by applyTransform. The ray tree, the box test in
        // overlapCapsule and worldBounds read it, so it has to be current before attach().
        Aabb bounds;
        uint64_t movedAtStep = 0; // the step() that first sees the last change
        // Seen by rays and overlaps only: never in Bullet's world, so it
        // never enters the contact search; its Bullet object is posed only
        // when an overlap tests it.
        bool queryOnly = false;
        // The object holds a bare pointer to this shape. Members are destroyed in reverse order,
        // so the object goes first.
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object;
    };

    struct Pair {
        uint32_t a = 0; // slot indices, a < b
        uint32_t b = 0;
        friend bool operator==(const Pair&, const Pair&) = default;
        // Orders by a, then by b. The merge in step() depends on both lists being sorted by
        // exactly this.
        friend bool operator<(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
    };

    // Pairs the broadphase keeps: at least one trigger, layers that interact,
    // never two meshes.
    struct PairFilter : btOverlapFilterCallback {
        Impl* owner = nullptr;
        // Bullet asks this when two boxes begin to overlap and then keeps the answer with the
        // pair. A later change to a trigger flag, layer, shape type or the layer matrix is
        // therefore not noticed until the collider is taken out and added again, which
        // refiltered() does.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // The user index is the slot index, set once in create().
            const Slot& s0 = owner->slots[size_t(o0->getUserIndex())];
            const Slot& s1 = owner->slots[size_t(o1->getUserIndex())];
            if (!s0.trigger && !s1.trigger) {
                return false;
            }
            if (s0.shape.type == ColliderShapeType::TriangleMesh &&
                s1.shape.type == ColliderShapeType::TriangleMesh) {
                return false;
            }
            return owner->layersInteract(s0.layer, s1.layer);
        }
    };

    struct Dispatcher : btCollisionDispatcher {
        Impl* owner = nullptr;
        explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
        // The pair filter has already decided; resting colliders are never
        // put to sleep here.
        bool needsCollision(const btCollisionObject*, const btCollisionObject*) override { return true; }
    };

    // The world's own per-step box refresh is skipped: every pose change
    // refreshes its collider's box at once.
    struct World : btCollisionWorld {
        World(btDispatcher* d, btBroadphaseInterface* b, btCollisionConfiguration* c)
            : btCollisionWorld(d, b, c) {}
        void updateAabbs() override {}
    };

    // Runs the narrowphase of a pair only when one of the two moved (or the
    // pair is new); a resting pair keeps its contact points.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        // The callback is a plain function without a context argument, so it reaches the slots
        // through the dispatcher, which is the Dispatcher of this Impl.
        const Impl& impl = *static_cast<Dispatcher&>(dispatcher).owner;
        // A pair without an algorithm has not been through the narrowphase yet and has no contact
        // points to keep.
        if (pair.m_algorithm) {
            const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            const uint64_t now = impl.stepCount;
            // A collider moved while stepCount is 5 carries movedAtStep 5. The step run at 5 finds
            // 5 < 5 false and tests the pair; the count then goes to 6, and the next step finds 5
            // < 6 and skips it unless the other collider moved.
            if (impl.slots[size_t(o0->getUserIndex())].movedAtStep < now &&
                impl.slots[size_t(o1->getUserIndex())].movedAtStep < now) {
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    struct TouchCallback : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Exactly zero counts as touching, the same rule step() applies to trigger contacts.
            if (cp.getDistance() <= 0) {
                touching = true;
            }
            return 0;
        }
    };

    // Bullet.
    btDefaultCollisionConfiguration config;
    // The Bullet members are built in this order because each takes the address of earlier ones.
    // The slots and meshes are declared further down and so are destroyed before the world, which
    // is why ~Impl first takes the objects out of it.
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    World world{&dispatcher, &broadphase, &config};
    PairFilter filter;

    // Embree.
    RTCDevice device = nullptr;

    std::vector<MeshRecord> meshes; // moved, never copied: Bullet points into their arrays
    std::vector<Slot> slots;
    // Used as a stack: the slot freed last is handed out first.
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> enabledMeshColliders; // slot indices, ascending
    // Enabled primitives per layer, kept so that primitiveLayers can drop a bit when the last one
    // on that layer leaves.
    std::array<uint32_t, 32> primitivesOnLayer{};
    uint32_t primitiveLayers = 0; // bit i: an enabled primitive lies on layer i
    // Row a, bit b: do layers a and b form contacts. Kept symmetric, since the filter may be
    // handed a pair in either order.
    std::array<uint32_t, 32> interactMatrix;
    size_t liveCount = 0;

    // Number of the step that runs next. Starting at 1 keeps it above the movedAtStep of 0 in a
    // fresh slot.
    uint64_t stepCount = 1;
    // Raised by every change a ray could see (a pose, a collider made,
    // removed, switched, relayered or reshaped, its user data): the last
    // ray's answer holds for as long as this stands still.
    uint64_t rayEpoch = 0;
    // The last ray without mesh layers in its mask, and what it found. A worm
    // asks several questions along the same ray in one step (is anything in
    // reach, is a power-up ahead, is there something to dodge): a question on
    // fewer layers and no farther, or on the same layers farther out past a
    // hit, has its answer in this one.
    struct LastRay {
        // The highest value, while rayEpoch counts up from 0, so the empty record matches no ray.
        uint64_t epoch = ~uint64_t(0);
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        float reach = 0.0f; // the distance searched
        uint32_t mask = 0;
        bool hitTriggers = false;
        bool found = false;
        // The layer of the collider that was hit, kept because RayHit alone does not tell
        // fromLastRay whether a narrower mask still includes it.
        uint32_t hitLayer = 0;
        RayHit hit;
    };
    mutable LastRay lastRay;
    // The pairs that touched at the last step, less those of colliders disabled or removed since.
    std::vector<Pair> active;  // sorted
    std::vector<Pair> current; // scratch of step()
    // Ends caused between steps by disabling or removing a collider; the next step() reports them
    // first.
    std::vector<TriggerContact> pendingEnds;
    // step() and contacts() return this by reference, so its contents last only until the next
    // step.
    std::vector<TriggerContact> events;

    PrimitiveRayTree rayTree; // rays against the primitives
    mutable std::vector<int> candidates;

    Impl() {
        gDbvtMargin = kBroadphaseMargin; // Bullet's one setting for every broadphase of the program
        interactMatrix.fill(0xffffffffu);
        // The filter and the near callback follow these pointers, so they are set before a
        // collider can be added.
        filter.owner = this;
        dispatcher.owner = this;
        dispatcher.setNearCallback(&Impl::nearCallback);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Together with the empty updateAabbs this leaves the boxes to updateSingleAabb, called
        // where a pose changes.
        world.setForceUpdateAllAabbs(false);
        // The instruction set is read here once; a later setRayIsa affects only worlds created
        // after it.
        device = rtcNewDevice(embreeDeviceConfig(CollisionWorld::rayIsa()).c_str());
        if (!device) {
            fail("Embree device could not be created; rays will not hit triangle meshes");
        } else {
            rtcSetDeviceErrorFunction(
                device,
                [](void*, RTCError code, const char* text) {
                    fail("Embree error " + std::to_string(int(code)) + ": " + (text ? text : ""));
                },
                nullptr);
        }
        candidates.reserve(64);
        events.reserve(64);
    }

    ~Impl() {
        for (Slot& s : slots) {
            // Only these are in Bullet's world: a disabled collider was taken out by detach(), and
            // a query-only one was never added.
            if (s.alive && s.enabled && !s.queryOnly) {
                world.removeCollisionObject(s.object.get());
            }
            s.object.reset();
            s.btShape.reset();
        }
        for (MeshRecord& m : meshes) {
            if (m.scene) {
                rtcReleaseScene(m.scene);
            }
        }
        // Released after the scenes that were made from it.
        if (device) {
            rtcReleaseDevice(device);
        }
    }

    // Both layers must be 0 to 31, or the row and the shift go out of range. create() and
    // setLayer() hold slots to that, and the public function checks its arguments.
    bool layersInteract(uint32_t a, uint32_t b) const { return (interactMatrix[a] >> b) & 1u; }

    Slot* find(ColliderId id) {
        // Generation 0 is the empty id; create() never hands it out.
        if (id.generation == 0 || id.index >= slots.size()) {
            return nullptr;
        }
        Slot& s = slots[id.index];
        // Both tests are needed: a freed slot keeps its generation until it is reused, so the old
        // id still matches it by number but alive is false.
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* find(ColliderId id) const { return const_cast<Impl*>(this)->find(id); }

    Slot* findOrWarn(ColliderId id, const char* what) {
        Slot* s = find(id);
        if (!s) [[unlikely]] {
            warnUnknown(id, what);
        }
        return s;
    }
    // Out of line: the owners' syncs look up thousands of colliders a step.
    [[gnu::noinline, gnu::cold]] void warnUnknown(ColliderId id, const char* what) const {
        warn(std::string(what) + ": unknown " + describe(id));
    }

    MeshRecord* findMesh(MeshId id) {
        if (id.generation == 0 || id.index >= meshes.size()) {
            return nullptr;
        }
        MeshRecord& m = meshes[id.index];
        return m.alive && m.generation == id.generation ? &m : nullptr;
    }

    // Gives the id of the slot's present tenant, so it has to be called before the slot passes to
    // another collider.
    ColliderId idOf(uint32_t index) const { return ColliderId{index, slots[index].generation}; }

    // ---- meshes ----

    MeshId addMesh(const Mesh& mesh) {
        // All checks come before a record is taken, so a refused mesh leaves nothing behind and
        // the caller gets the empty id.
        if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
            fail("mesh has no triangles or an index count that is not a multiple of three");
            return {};
        }
        for (const glm::vec3& v : mesh.vertices) {
            if (!finite(v)) {
                fail("mesh has a vertex that is not finite");
                return {};
            }
        }
        for (uint32_t i : mesh.indices) {
            if (i >= mesh.vertices.size()) {
                fail("mesh index " + std::to_string(i) + " is out of range");
                return {};
            }
        }
        uint32_t index = 0;
        // Takes the first dead record. The search is linear in the number of records.
        while (index < meshes.size() && meshes[index].alive) {
            ++index;
        }
        if (index == meshes.size()) {
            meshes.emplace_back();
        }
        MeshRecord& m = meshes[index];
        // If the counter wraps, m.generation + 1 is 0 and the maximum makes it 1, keeping 0 for
        // the empty id.
        m.generation = std::max<uint32_t>(1, m.generation + 1);
        m.alive = true;
        m.users = 0;
        // The record needs its own copy: Bullet reads these arrays in place for as long as the
        // mesh lives, and exactHitFilter reads them for each crossing.
        m.vertices = mesh.vertices;
        m.indices = mesh.indices;
        const size_t triCount = m.indices.size() / 3;

        if (device) {
            RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
            // Embree allocates these buffers itself, which gives them the padding its vector loads
            // need past the last element; sharing m.vertices directly would not.
            auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(
                geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), m.vertices.size()));
            auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
                geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), triCount));
            if (vb && ib) {
                for (size_t i = 0; i < m.vertices.size(); ++i) {
                    vb[3 * i] = m.vertices[i].x;
                    vb[3 * i + 1] = m.vertices[i].y;
                    vb[3 * i + 2] = m.vertices[i].z;
                }
                std::copy(m.indices.begin(), m.indices.end(), ib);
                // Set before the commit, as Embree takes up changes to a geometry only when it is
                // committed.
                rtcSetGeometryIntersectFilterFunction(geom, exactHitFilter);
                rtcCommitGeometry(geom);
                m.scene = rtcNewScene(device);
                // Robust traversal keeps rays from slipping through the edges shared by
                // neighbouring triangles. The filter cannot make up for such a miss, as it sees
                // only what Embree offers.
                rtcSetSceneFlags(m.scene, RTC_SCENE_FLAG_ROBUST);
                rtcSetSceneBuildQuality(m.scene, RTC_BUILD_QUALITY_HIGH);
                rtcAttachGeometry(m.scene, geom);
                rtcCommitScene(m.scene);
            }
            // Drops this function's own reference; the scene took one when the geometry was
            // attached. If the buffers failed, this frees the geometry.
            rtcReleaseGeometry(geom);
        }

        btIndexedMesh part;
        part.m_numTriangles = int(triCount);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = int(m.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        m.triangles = std::make_unique<btTriangleIndexVertexArray>();
        m.triangles->addIndexedMesh(part, PHY_INTEGER);
        // The two flags ask for quantised boxes and for the tree to be built now.
        m.bvh = std::make_unique<btBvhTriangleMeshShape>(m.triangles.get(), true, true);
        return MeshId{index, m.generation};
    }

    void removeMesh(MeshId id) {
        MeshRecord* m = findMesh(id);
        if (!m) {
            warn("removeMesh: unknown mesh " + std::to_string(id.index));
            return;
        }
        // Removing it now would leave those colliders' Bullet shapes pointing at a freed tree, so
        // the mesh stays and the caller has to release the colliders first or give them another
        // shape.
        if (m->users > 0) {
            warn("removeMesh: mesh " + std::to_string(id.index) + " is still used by " +
                 std::to_string(m->users) + " collider(s)");
            return;
        }
        if (m->scene) {
            rtcReleaseScene(m->scene);
            m->scene = nullptr;
        }
        // Taken down from the user to the used: the tree points at triangles, and triangles at the
        // two arrays.
        m->bvh.reset();
        m->triangles.reset();
        m->vertices = {};
        m->indices = {};
        m->alive = false;
    }

    // ---- colliders ----

    static bool isMesh(const Slot& s) { return s.shape.type == ColliderShapeType::TriangleMesh; }

    // The sizes go in unscaled and the scale is applied as local scaling, so setPose can change
    // the scale later without a new shape. A mesh shape must name a living mesh, which create()
    // and setShape() check beforehand.
    std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape, float scale) {
        std::unique_ptr<btCollisionShape> result;
        switch (shape.type) {
        case ColliderShapeType::Sphere:
            result = std::make_unique<btSphereShape>(shape.radius);
            break;
        case ColliderShapeType::Capsule:
            // Bullet's capsule height leaves out the caps, while ColliderShape counts them.
            result = std::make_unique<btCapsuleShape>(shape.radius, capsuleCylinder(shape));
            break;
        case ColliderShapeType::Box:
            result = std::make_unique<btBoxShape>(toBt(shape.halfExtents));
            break;
        case ColliderShapeType::TriangleMesh:
            // Only a thin scaling wrapper is made per collider; the tree itself is shared by the
            // colliders of the mesh and owned by its record.
            result = std::make_unique<btScaledBvhTriangleMeshShape>(findMesh(shape.mesh)->bvh.get(),
                                                                    btVector3(scale, scale, scale));
            return result;
        }
        result->setLocalScaling(btVector3(scale, scale, scale));
        return result;
    }

    void computeBounds(Slot& s) {
        const float k = s.scale;
        switch (s.shape.type) {
        case ColliderShapeType::Sphere: {
            const glm::vec3 r(s.shape.radius * k);
            s.bounds = {s.position - r, s.position + r};
            break;
        }
        case ColliderShapeType::Capsule: {
            // From the centre to the middle of one cap. Radius 0.5, height 2 and scale 2, upright:
            // the axis is 0.5 * 1 * 2 = 1 and r is 1, so the box reaches 2 up and down and 1 to
            // the sides.
            const glm::vec3 axis = s.rotation * glm::vec3(0.0f, 0.5f * capsuleCylinder(s.shape) * k, 0.0f);
            const glm::vec3 r(s.shape.radius * k);
            const glm::vec3 a = s.position + axis, b = s.position - axis;
            s.bounds = {glm::min(a, b) - r, glm::max(a, b) + r};
            break;
        }
        case ColliderShapeType::Box: {
            const glm::mat3 m = glm::mat3_cast(s.rotation);
            const glm::vec3 h = s.shape.halfExtents * k;
            glm::vec3 e(0.0f);
            for (int col = 0; col < 3; ++col) {
                // Each rotated box axis adds its absolute reach to the world axes. Half extents
                // (2,1,1) turned 90 degrees about Z: the first column gives (0,2,0), the second
                // (1,0,0), the third (0,0,1), so e is (1,2,1).
                e += glm::abs(m[col]) * h[col];
            }
            s.bounds = {s.position - e, s.position + e};
            break;
        }
        case ColliderShapeType::TriangleMesh: {
            const MeshRecord& m = *findMesh(s.shape.mesh);
            const glm::mat3 rs = glm::mat3_cast(s.rotation) * k;
            // Starts inside out, so the first vertex sets both corners.
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            // Visits the whole mesh for a tight box, so moving a mesh collider costs time in
            // proportion to its vertices.
            for (const glm::vec3& v : m.vertices) {
                const glm::vec3 w = rs * v;
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            s.bounds = {s.position + lo, s.position + hi};
            break;
        }
        }
    }

    // Changes the Bullet object and not the slot, which lets the const overlapCapsule call it too.
    static void poseObject(const Slot& s) {
        btTransform t;
        t.setOrigin(toBt(s.position));
        t.setRotation(toBt(s.rotation));
        s.object->setWorldTransform(t);
    }

    void applyTransform(Slot& s) {
        computeBounds(s);
        // Makes nearCallback test this collider's pairs again at the coming step.
        s.movedAtStep = stepCount;
        if (!s.queryOnly) {
            poseObject(s);
            // An object has a broadphase handle only while it is in Bullet's world; a disabled
            // collider gets its box when attach() adds it.
            if (s.object->getBroadphaseHandle()) {
                world.updateSingleAabb(s.object.get());
            }
        }
        if (s.enabled && !isMesh(s)) {
            // The tree knows a primitive by its slot index, taken here from the address, so s has
            // to be an element of slots and not a copy.
            rayTree.update(uint32_t(&s - slots.data()), rayShapeOf(s), s.bounds.min, s.bounds.max);
        }
    }

    // attach() and detach() call this in pairs. The layer and the kind of shape must be the same
    // in both calls, or one layer's count stays too high and another's drops below zero.
    void countPrimitive(const Slot& s, int delta) {
        if (isMesh(s)) {
            return;
        }
        primitivesOnLayer[s.layer] = uint32_t(int(primitivesOnLayer[s.layer]) + delta);
        if (primitivesOnLayer[s.layer] > 0) {
            primitiveLayers |= 1u << s.layer;
        } else {
            primitiveLayers &= ~(1u << s.layer);
        }
    }

    // Puts an enabled collider into both searches.
    void attach(uint32_t index) {
        Slot& s = slots[index];
        if (!s.queryOnly) {
            // Poses set while the collider was query-only did not reach the Bullet object, so it
            // is brought up to date before being added.
            poseObject(s);
            world.addCollisionObject(s.object.get());
            world.updateSingleAabb(s.object.get());
        }
        // A collider that comes back may not have moved, but its pairs have to be tested afresh.
        s.movedAtStep = stepCount;
        if (isMesh(s)) {
            enabledMeshColliders.push_back(index);
            // The ascending order makes rays visit the meshes in slot order, whatever order they
            // were enabled in.
            std::sort(enabledMeshColliders.begin(), enabledMeshColliders.end());
        }
        countPrimitive(s, +1);
        if (!isMesh(s)) {
            rayTree.insert(index, rayShapeOf(s), s.bounds.min, s.bounds.max);
        }
    }

    // Reads queryOnly, the layer and the shape type to undo what attach() did, so it must run
    // before any of them changes.
    void detach(uint32_t index) {
        Slot& s = slots[index];
        if (!s.queryOnly) {
            world.removeCollisionObject(s.object.get());
        }
        if (isMesh(s)) {
            enabledMeshColliders.erase(
                std::find(enabledMeshColliders.begin(), enabledMeshColliders.end(), index));
        }
        countPrimitive(s, -1);
        rayTree.erase(index);
    }

    // Ends every running contact of the collider (disabled or removed).
    void endContactsOf(uint32_t index) {
        // Compacts the list in place; the pairs that stay keep their order, so active remains
        // sorted for the merge in step().
        auto keep = active.begin();
        for (auto it = active.begin(); it != active.end(); ++it) {
            if (it->a == index || it->b == index) {
                // contact() copies the ids and user data at this moment. remove() clears the user
                // data afterwards, and the slot may have a new tenant by the time the event is
                // reported.
                pendingEnds.push_back(contact(*it, false));
            } else {
                *keep++ = *it;
            }
        }
        active.erase(keep, active.end());
    }

    TriggerContact contact(const Pair& p, bool began) const {
        return TriggerContact{idOf(p.a), idOf(p.b), slots[p.a].userData, slots[p.b].userData, began};
    }

    ColliderId create(const ColliderDesc& desc) {
        std::string why;
        // Everything that can be refused is checked before a slot is taken, so a failure changes
        // no slot, count or mesh.
        if (!validShape(desc.shape, why)) {
            warn("createCollider: " + why);
            return {};
        }
        if (desc.shape.type == ColliderShapeType::TriangleMesh && !findMesh(desc.shape.mesh)) {
            warn("createCollider: unknown mesh " + std::to_string(desc.shape.mesh.index));
            return {};
        }
        if (desc.layer > 31) {
            warn("createCollider: layer " + std::to_string(desc.layer) + " is outside 0..31");
            return {};
        }
        glm::quat rotation;
        if (!checkPose(desc.position, desc.rotation, desc.scale, rotation, "createCollider")) {
            return {};
        }
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = uint32_t(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[index];
        // A new generation for the new tenant; ids of earlier ones fail in find() from here on.
        s.generation = std::max<uint32_t>(1, s.generation + 1);
        s.alive = true;
        s.enabled = desc.enabled;
        s.trigger = desc.trigger;
        s.queryOnly = desc.queryOnly;
        s.layer = desc.layer;
        s.shape = desc.shape;
        s.position = desc.position;
        s.rotation = rotation;
        s.scale = desc.scale;
        s.userData = desc.userData;
        if (isMesh(s)) {
            ++findMesh(s.shape.mesh)->users;
        }
        s.btShape = makeShape(s.shape, s.scale);
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.btShape.get());
        s.object->setUserIndex(int(index));
        // The collider is for detection only: Bullet should not treat its contacts as something to
        // push against.
        s.object->setCollisionFlags(s.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Fills in the bounds and the Bullet pose, which attach() hands on to the searches.
        applyTransform(s);
        if (s.enabled) {
            attach(index);
        }
        ++liveCount;
        return ColliderId{index, s.generation};
    }

    // Writes normalized only when it returns true. The length need not be 1: a rotation of
    // (0,0,0,2) in x, y, z, w has length 2 and comes out as (0,0,0,1).
    bool checkPose(const glm::vec3& position, const glm::quat& rotation, float scale, glm::quat& normalized,
                   const char* what) {
        if (!finite(position)) [[unlikely]] {
            warnPose(what, "position is not finite");
            return false;
        }
        if (!(scale > 0.0f) || !finite(scale)) [[unlikely]] {
            warnPose(what, "scale must be positive, got " + std::to_string(scale));
            return false;
        }
        const float len = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y +
                                    rotation.z * rotation.z + rotation.w * rotation.w);
        // A length near zero gives no direction to normalise; the negated test catches NaN
        // components as well.
        if (!(len > 1e-6f) || !finite(len)) [[unlikely]] {
            warnPose(what, "rotation is not a usable quaternion");
            return false;
        }
        // The four divisions side by side: each lane rounds as a division
        // on its own does.
        static_assert(sizeof(glm::quat) == 4 * sizeof(float), "a quaternion is four floats");
        float q[4];
        std::memcpy(q, &rotation, sizeof q);
        _mm_storeu_ps(q, _mm_div_ps(_mm_loadu_ps(q), _mm_set1_ps(len)));
        std::memcpy(&normalized, q, sizeof q);
        return true;
    }
    // Out of line, as warnUnknown: every sync of a moved collider checks its pose.
    [[gnu::noinline, gnu::cold]] void warnPose(const char* what, const std::string& why) const {
        warn(std::string(what) + ": " + why);
    }

    void remove(ColliderId id) {
        Slot* s = findOrWarn(id, "remove");
        if (!s) {
            return;
        }
        if (s->enabled) {
            // While the slot still has its user data and its place in the searches. A disabled
            // collider needs neither call: its contacts ended when it was switched off.
            endContactsOf(id.index);
            detach(id.index);
        }
        if (isMesh(*s)) {
            if (MeshRecord* m = findMesh(s->shape.mesh)) {
                // Lets removeMesh succeed once the last collider of the mesh is gone, which is why
                // a collider must be removed before its mesh.
                --m->users;
            }
        }
        s->object.reset();
        s->btShape.reset();
        s->alive = false;
        s->enabled = false;
        s->userData = nullptr;
        // The index can be handed out again at once; until then alive being false makes the old id
        // unknown.
        freeSlots.push_back(id.index);
        --liveCount;
    }

    void setEnabled(ColliderId id, bool enabled) {
        Slot* s = findOrWarn(id, "setEnabled");
        // Switching to the present state does nothing, so a collider is not added to the searches
        // twice or taken out twice.
        if (!s || s->enabled == enabled) {
            return;
        }
        if (enabled) {
            s->enabled = true;
            attach(id.index);
        } else {
            endContactsOf(id.index);
            detach(id.index);
            s->enabled = false;
        }
    }

    // Changes that the broadphase's pair filter must see again: the collider
    // leaves the world and comes back. Running contacts stay if they still
    // qualify at the next step.
    template <typename Change> void refiltered(uint32_t index, Change&& change) {
        Slot& s = slots[index];
        const bool wasEnabled = s.enabled;
        if (wasEnabled) {
            // Detached with the old values and attached with the new ones: for a move from layer 3
            // to 5 the count of layer 3 goes down here and that of layer 5 goes up below.
            detach(index);
        }
        change(s);
        if (wasEnabled) {
            attach(index);
        }
    }

    // ---- queries ----

    RayShape rayShapeOf(const Slot& s) const {
        RayShape r;
        r.layerBit = 1u << s.layer;
        r.trigger = s.trigger;
        const float k = s.scale;
        switch (s.shape.type) {
        case ColliderShapeType::Sphere:
            r.kind = RayShapeKind::Sphere;
            r.a = s.position;
            r.radius = s.shape.radius * k;
            break;
        case ColliderShapeType::Capsule: {
            const glm::vec3 axis = s.rotation * glm::vec3(0.0f, 0.5f * capsuleCylinder(s.shape) * k, 0.0f);
            r.kind = RayShapeKind::Capsule;
            r.a = s.position - axis;
            r.b = s.position + axis;
            r.radius = s.shape.radius * k;
            break;
        }
        case ColliderShapeType::Box:
            r.kind = RayShapeKind::Box;
            r.a = s.position;
            r.b = s.shape.halfExtents * k;
            r.rotation = s.rotation;
            break;
        case ColliderShapeType::TriangleMesh:
            break;
        }
        return r;
    }

    // Distances are world units whatever the length of direction. Leaves out untouched when
    // nothing is hit.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                 bool hitTriggers, RayHit& out) const {
        // Only a NaN distance is refused; an infinite one is allowed and is cut to kLongestRay
        // below.
        if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
            warn("raycast: origin, direction or distance is not finite");
            return false;
        }
        const float len = glm::length(direction);
        if (!(len > 0.0f) || !(maxDistance > 0.0f)) {
            return false;
        }
        const glm::vec3 dir = direction / len;
        float best = std::min(maxDistance, kLongestRay);
        // Mesh hits are clamped to the distance searched, so only rays past
        // the meshes' layers are remembered.
        const bool rememberable = (mask & meshLayers()) == 0;
        if (rememberable) {
            // The cut distance is passed, not maxDistance, because that is what a remembered ray
            // has stored as its reach.
            switch (fromLastRay(origin, direction, best, mask, hitTriggers, out)) {
            case Recall::Hit:
                return true;
            case Recall::Miss:
                return false;
            case Recall::Unknown:
                break;
            }
        }
        int bestSlot = -1;
        glm::vec3 bestNormal(0.0f);

        for (uint32_t index : enabledMeshColliders) {
            const Slot& s = slots[index];
            if (!((mask >> s.layer) & 1u) || (s.trigger && !hitTriggers)) {
                continue;
            }
            // Indexed without a generation check: the collider counts as a user, so removeMesh
            // cannot have retired the record.
            const MeshRecord& m = meshes[s.shape.mesh.index];
            if (!m.scene) {
                continue;
            }
            const glm::quat inv = glm::conjugate(s.rotation);
            const float invScale = 1.0f / s.scale;
            // The ray is moved into the mesh's space instead of the mesh into the world's. With
            // scale 2, an origin 10 units away lies 5 local units away.
            const glm::vec3 o = (inv * (origin - s.position)) * invScale;
            // Rotated but not scaled, so it keeps its unit length and the filter's t is a distance
            // in local units.
            const glm::vec3 d = inv * dir;
            ExactHitQuery query;
            rtcInitIntersectContext(&query.context);
            query.vertices = &m.vertices;
            query.indices = &m.indices;
            query.origin = glm::dvec3(o);
            query.direction = glm::dvec3(d);
            // best shrinks with each mesh that is hit, so a later mesh is searched only up to the
            // nearest hit so far.
            query.limit = double(best) * double(invScale);
            RTCRayHit rh;
            rh.ray.org_x = o.x;
            rh.ray.org_y = o.y;
            rh.ray.org_z = o.z;
            rh.ray.dir_x = d.x;
            rh.ray.dir_y = d.y;
            rh.ray.dir_z = d.z;
            rh.ray.tnear = 0.0f;
            rh.ray.tfar = best * invScale;
            rh.ray.time = 0.0f;
            rh.ray.mask = 0xffffffffu;
            rh.ray.id = 0;
            rh.ray.flags = 0;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            // Every candidate goes through exactHitFilter, which keeps the
            // nearest and turns them all down: Embree reports no hit itself.
            rtcIntersect1(m.scene, &query.context, &rh);
            if (query.bestTriangle != RTC_INVALID_GEOMETRY_ID) {
                // Back to world units: 5 local units at scale 2 are 10.
                best = float(query.bestT * double(s.scale));
                bestSlot = int(index);
                const double nLength = glm::length(query.bestNormal);
                // The scale is the same on all axes and does not tilt a normal, so turning it is
                // enough. Should the length underflow to zero, the normal faces back along the
                // ray.
                bestNormal = nLength > 0.0 ? s.rotation * glm::vec3(query.bestNormal / nLength) : -dir;
            }
        }

        RayTreeHit primitiveHit;
        // The layer bits spare the tree a search when no enabled primitive can match. The tree
        // looks no farther than best, so what it finds replaces a mesh hit behind it.
        if ((mask & primitiveLayers) && rayTree.raycast(origin, dir, best, mask, hitTriggers, primitiveHit)) {
            best = primitiveHit.distance;
            bestSlot = int(primitiveHit.id);
            bestNormal = primitiveHit.normal;
        }

        if (bestSlot < 0) {
            if (rememberable) {
                // Stores the direction as given, not the unit one, since fromLastRay compares it
                // with the caller's next argument before using any answer. A miss is worth keeping
                // too: it settles shorter rays on the same layers.
                lastRay = {rayEpoch, origin, direction, std::min(maxDistance, kLongestRay), mask, hitTriggers,
                           false,    0,      {}};
            }
            return false;
        }
        const Slot& s = slots[size_t(bestSlot)];
        out.collider = ColliderId{uint32_t(bestSlot), s.generation};
        out.userData = s.userData;
        out.distance = best;
        out.point = origin + dir * best;
        out.normal = bestNormal;
        if (rememberable) {
            lastRay = {rayEpoch, origin,  direction, std::min(maxDistance, kLongestRay), mask, hitTriggers,
                       true,     s.layer, out};
        }
        return true;
    }

    // Bit i: an enabled mesh collider lies on layer i (a level has one or two).
    uint32_t meshLayers() const {
        uint32_t layers = 0;
        for (uint32_t index : enabledMeshColliders) {
            layers |= 1u << slots[index].layer;
        }
        return layers;
    }

    bool mayHitWithin(const glm::vec3& origin, float reach, uint32_t mask, bool hitTriggers) const {
        // Whatever cannot be ruled out cheaply is left to the rays.
        if (!finite(origin) || !(reach >= 0.0f) || !std::isfinite(reach)) {
            // True only means the rays have to be cast. False is a promise that they would miss,
            // so doubtful input must not give it.
            return true;
        }
        // Meshes are not in the ray tree, so the box test below could not rule them out.
        if (mask & meshLayers()) {
            return true;
        }
        if (!(mask & primitiveLayers)) {
            return false;
        }
        // A hit within reach lies in the shape's box and within reach of the
        // origin in every axis; the margin covers the rounding of both.
        const float largest = std::max({std::abs(origin.x), std::abs(origin.y), std::abs(origin.z), 1.0f});
        // With reach 10 and a largest coordinate of 100 this is 10.1 + 0.001 + 0.001 = 10.102. The
        // last term grows with the distance from the world's origin, as float rounding does.
        const glm::vec3 r(reach * 1.01f + 1e-3f + largest * 1e-5f);
        return rayTree.anyInBox(origin - r, origin + r, mask, hitTriggers);
    }

    enum class Recall { Hit, Miss, Unknown };
    // What the last ray says of a ray along the same line in an unchanged
    // world, when it says anything: the nearest hit within a reach on a set
    // of layers is also the nearest on fewer of them (if it lies on them) and
    // within a shorter reach (if it lies within it), and no hit within the
    // longer reach means none within the shorter. Primitives are hit up to
    // and including the reach.
    Recall fromLastRay(const glm::vec3& origin, const glm::vec3& direction, float reach, uint32_t mask,
                       bool hitTriggers, RayHit& out) const {
        const LastRay& last = lastRay;
        // Compared exactly: the same direction with another length, or an origin off by one
        // rounding, counts as a different ray and is searched again.
        if (last.epoch != rayEpoch || last.hitTriggers != hitTriggers || last.origin != origin ||
            last.direction != direction) {
            return Recall::Unknown;
        }
        // No bit in mask that the last ray lacked; an equal mask passes too.
        const bool fewerLayers = (mask & ~last.mask) == 0;
        if (fewerLayers && reach <= last.reach) {
            // Suppose the last ray reached 10 on layers 1 and 2 and hit layer 1 at 4. Reach 3 is a
            // miss; reach 6 on layer 1 alone is that hit; reach 6 on layer 2 alone is unknown.
            if (!last.found || last.hit.distance > reach) {
                return Recall::Miss;
            }
            if ((mask >> last.hitLayer) & 1u) {
                out = last.hit;
                return Recall::Hit;
            }
            return Recall::Unknown; // something nearer on the other layers hides what lies behind
        }
        // Searching farther cannot bring up anything nearer than the hit already found. After a
        // miss the extra stretch is unexplored, so that case stays unknown.
        if (mask == last.mask && reach > last.reach && last.found) {
            out = last.hit;
            return Recall::Hit;
        }
        return Recall::Unknown;
    }

    void overlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t mask,
                        bool hitTriggers, std::vector<ColliderHandle>& out) const {
        out.clear();
        if (!finite(p0) || !finite(p1) || !(radius > 0.0f) || !finite(radius)) {
            warn("overlapCapsule: ends must be finite and the radius positive");
            return;
        }
        const glm::vec3 axis = p1 - p0;
        const float length = glm::length(axis);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        if (length > 0.0f) {
            // Bullet's capsule stands along Y, so it is turned from there to the line between the
            // ends. When the ends coincide there is no direction, and the identity serves because
            // the capsule is then a sphere.
            rotation = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
        }
        // The distance between the two centres is the cylinder's length, which is what Bullet's
        // capsule takes.
        btCapsuleShape shape(radius, length);
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        btTransform transform;
        transform.setOrigin(toBt((p0 + p1) * 0.5f));
        transform.setRotation(toBt(rotation));
        probe.setWorldTransform(transform);

        btVector3 lo, hi;
        shape.getAabb(transform, lo, hi);
        // Candidates by box: the ray tree holds every enabled primitive (the
        // query-only ones too, which Bullet's world never sees), and the
        // meshes are few.
        candidates.clear();
        rayTree.overlapBox(toGlm(lo), toGlm(hi), mask, hitTriggers, candidates);
        for (uint32_t index : enabledMeshColliders) {
            candidates.push_back(int(index));
        }
        // Results come out in slot order, independent of how the tree happens to be laid out.
        std::sort(candidates.begin(), candidates.end());
        // contactPairTest is not a const member, although here it is used only to ask a question.
        auto& bulletWorld = const_cast<World&>(world);
        for (int index : candidates) {
            const Slot& s = slots[size_t(index)];
            // The mesh colliders were added without looking at layer or trigger flag, so both are
            // tested here.
            if (!((mask >> s.layer) & 1u) || (s.trigger && !hitTriggers)) {
                continue;
            }
            // Bounds first (the meshes were not sorted out by box).
            if (glm::any(glm::lessThan(s.bounds.max, toGlm(lo))) ||
                glm::any(glm::greaterThan(s.bounds.min, toGlm(hi)))) {
                continue;
            }
            if (s.queryOnly) {
                // Its poses are not passed on to Bullet when set, so the object is placed just
                // before the test.
                poseObject(s);
            }
            TouchCallback touch;
            bulletWorld.contactPairTest(&probe, s.object.get(), touch);
            if (touch.touching) {
                out.push_back(idOf(uint32_t(index)));
            }
        }
    }

    const std::vector<TriggerContact>& step() {
        events.clear();
        // The ends gathered since the last step open the list, and pendingEnds takes over the
        // emptied one. A collider switched off and on between steps thus reports its end before a
        // new beginning.
        events.swap(pendingEnds);
        world.performDiscreteCollisionDetection();
        current.clear();
        // The manifolds of resting pairs that nearCallback skipped are still here with their old
        // points, so these contacts go on being counted.
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int c = 0; c < m->getNumContacts() && !touching; ++c) {
                // A manifold can hold points that are close but still apart; at least one with no
                // gap left is needed.
                touching = m->getContactPoint(c).getDistance() <= 0;
            }
            if (!touching) {
                continue;
            }
            const uint32_t a = uint32_t(m->getBody0()->getUserIndex());
            const uint32_t b = uint32_t(m->getBody1()->getUserIndex());
            // The smaller index goes first, so one pair compares equal whichever way round Bullet
            // lists it.
            current.push_back(a < b ? Pair{a, b} : Pair{b, a});
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());

        // Merge the sorted lists: new pairs began, missing pairs ended.
        auto was = active.begin();
        auto now = current.begin();
        while (was != active.end() || now != current.end()) {
            // With active (1,4), (2,3) and current (2,3), (2,5): (1,4) is smaller and ended, (2,3)
            // is in both and gives no event, (2,5) is left over and began.
            if (now == current.end() || (was != active.end() && *was < *now)) {
                events.push_back(contact(*was++, false));
            } else if (was == active.end() || *now < *was) {
                events.push_back(contact(*now++, true));
            } else {
                ++was;
                ++now;
            }
        }
        // current becomes the reference for the next step; the old list is kept as scratch and
        // cleared there.
        active.swap(current);
        // Raised after detection, so changes made from now on carry the number of the next step.
        ++stepCount;
        return events;
    }
};

CollisionWorld::CollisionWorld() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr has to delete it.
CollisionWorld::~CollisionWorld() = default;

MeshId CollisionWorld::addMesh(const Mesh& mesh) {
    ++m_impl->rayEpoch;
    return m_impl->addMesh(mesh);
}
void CollisionWorld::removeMesh(MeshId mesh) {
    ++m_impl->rayEpoch;
    m_impl->removeMesh(mesh);
}
size_t CollisionWorld::meshCount() const {
    // Dead records stay in the vector for reuse, so its size would count too many.
    return static_cast<size_t>(
        std::count_if(m_impl->meshes.begin(), m_impl->meshes.end(), [](const auto& m) { return m.alive; }));
}

ColliderId CollisionWorld::createCollider(const ColliderDesc& desc) {
    ++m_impl->rayEpoch;
    return m_impl->create(desc);
}
void CollisionWorld::remove(ColliderId id) {
    ++m_impl->rayEpoch;
    m_impl->remove(id);
}
bool CollisionWorld::isValid(ColliderId id) const {
    return m_impl->find(id) != nullptr;
}

void CollisionWorld::setPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation,
                             float scale) {
    Impl::Slot* s = m_impl->findOrWarn(id, "setPose");
    glm::quat normalized;
    if (!s || !m_impl->checkPose(position, rotation, scale, normalized, "setPose")) {
        return;
    }
    // Owners sync every collider before each step, most of them unmoved;
    // an unchanged pose costs nothing (no refit, no narrowphase rerun).
    if (position == s->position && normalized == s->rotation && scale == s->scale) {
        return;
    }
    // Raised only after the early return, unlike in the other setters, so syncing unmoved
    // colliders leaves the remembered ray usable.
    ++m_impl->rayEpoch;
    s->position = position;
    s->rotation = normalized;
    if (scale != s->scale) {
        s->scale = scale;
        s->btShape->setLocalScaling(btVector3(scale, scale, scale));
    }
    m_impl->applyTransform(*s);
}

void CollisionWorld::setEnabled(ColliderId id, bool enabled) {
    ++m_impl->rayEpoch;
    m_impl->setEnabled(id, enabled);
}

bool CollisionWorld::isEnabled(ColliderId id) const {
    const Impl::Slot* s = m_impl->find(id);
    return s && s->enabled;
}

void CollisionWorld::setLayer(ColliderId id, uint32_t layer) {
    ++m_impl->rayEpoch;
    Impl::Slot* s = m_impl->findOrWarn(id, "setLayer");
    if (!s || s->layer == layer) {
        return;
    }
    if (layer > 31) {
        warn("setLayer: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    m_impl->refiltered(id.index, [&](Impl::Slot& slot) { slot.layer = layer; });
}

uint32_t CollisionWorld::layer(ColliderId id) const {
    const Impl::Slot* s = m_impl->find(id);
    // An unknown id gives 0, which is also a real layer; isValid tells the two apart.
    return s ? s->layer : 0;
}

void CollisionWorld::setTrigger(ColliderId id, bool trigger) {
    ++m_impl->rayEpoch;
    Impl::Slot* s = m_impl->findOrWarn(id, "setTrigger");
    if (!s || s->trigger == trigger) {
        return;
    }
    m_impl->refiltered(id.index, [&](Impl::Slot& slot) { slot.trigger = trigger; });
}

bool CollisionWorld::isTrigger(ColliderId id) const {
    const Impl::Slot* s = m_impl->find(id);
    return s && s->trigger;
}

void CollisionWorld::setQueryOnly(ColliderId id, bool queryOnly) {
    ++m_impl->rayEpoch;
    Impl::Slot* s = m_impl->findOrWarn(id, "setQueryOnly");
    if (!s || s->queryOnly == queryOnly) {
        return;
    }
    // The flag has to change between detach and attach: a collider becoming query-only must still
    // leave Bullet's world, and one ceasing to be so must enter it.
    m_impl->refiltered(id.index, [&](Impl::Slot& slot) { slot.queryOnly = queryOnly; });
}

bool CollisionWorld::isQueryOnly(ColliderId id) const {
    const Impl::Slot* s = m_impl->find(id);
    return s && s->queryOnly;
}

void CollisionWorld::setShape(ColliderId id, const ColliderShape& shape) {
    ++m_impl->rayEpoch;
    Impl::Slot* s = m_impl->findOrWarn(id, "setShape");
    if (!s || !differs(shape, s->shape)) {
        return; // the same shape again changes nothing (running contacts go on)
    }
    std::string why;
    if (!validShape(shape, why)) {
        warn("setShape: " + why);
        return;
    }
    if (shape.type == ColliderShapeType::TriangleMesh && !m_impl->findMesh(shape.mesh)) {
        warn("setShape: unknown mesh " + std::to_string(shape.mesh.index));
        return;
    }
    // Both shapes have passed their checks by now, so the swap cannot stop halfway with the
    // collider out of the searches.
    m_impl->refiltered(id.index, [&](Impl::Slot& slot) {
        if (Impl::isMesh(slot)) {
            // The old mesh gives up its user before the shape is overwritten, as its id is known
            // only from there.
            --m_impl->findMesh(slot.shape.mesh)->users;
        }
        slot.shape = shape;
        if (Impl::isMesh(slot)) {
            ++m_impl->findMesh(slot.shape.mesh)->users;
        }
        // This frees the old Bullet shape while the object still points at it. The collider is out
        // of the world at that moment, and the next line gives the object the new shape.
        slot.btShape = m_impl->makeShape(slot.shape, slot.scale);
        slot.object->setCollisionShape(slot.btShape.get());
        m_impl->applyTransform(slot);
    });
}

void CollisionWorld::setUserData(ColliderId id, void* userData) {
    ++m_impl->rayEpoch;
    if (Impl::Slot* s = m_impl->findOrWarn(id, "setUserData")) {
        s->userData = userData;
    }
}

void* CollisionWorld::userData(ColliderId id) const {
    const Impl::Slot* s = m_impl->find(id);
    return s ? s->userData : nullptr;
}

size_t CollisionWorld::colliderCount() const {
    return m_impl->liveCount;
}

Aabb CollisionWorld::worldBounds(ColliderId id) const {
    const Impl::Slot* s = m_impl->find(id);
    if (!s) {
        warn("worldBounds: unknown " + describe(id));
        return {};
    }
    return s->bounds;
}

void CollisionWorld::setLayersInteract(uint32_t layerA, uint32_t layerB, bool interact) {
    ++m_impl->rayEpoch;
    if (layerA > 31 || layerB > 31) {
        warn("setLayersInteract: layers must lie in 0..31");
        return;
    }
    if (layersInteract(layerA, layerB) == interact) {
        return;
    }
    auto& matrix = m_impl->interactMatrix;
    if (interact) {
        // Both rows are written to keep the matrix symmetric; when the two layers are the same,
        // both lines set the same bit.
        matrix[layerA] |= 1u << layerB;
        matrix[layerB] |= 1u << layerA;
    } else {
        matrix[layerA] &= ~(1u << layerB);
        matrix[layerB] &= ~(1u << layerA);
    }
    for (uint32_t index = 0; index < m_impl->slots.size(); ++index) {
        const Impl::Slot& s = m_impl->slots[index];
        if (s.alive && s.enabled && (s.layer == layerA || s.layer == layerB)) {
            // Nothing in the slot changes: leaving and coming back is what makes Bullet put the
            // pairs through the filter again. Disabled colliders need no such pass, since enabling
            // them adds them afresh.
            m_impl->refiltered(index, [](Impl::Slot&) {});
        }
    }
}

bool CollisionWorld::layersInteract(uint32_t layerA, uint32_t layerB) const {
    // The range test comes first and keeps a layer above 31 from indexing the matrix.
    return layerA <= 31 && layerB <= 31 && m_impl->layersInteract(layerA, layerB);
}

bool CollisionWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t layerMask, bool hitTriggers, RayHit& out) const {
    return m_impl->raycast(origin, direction, maxDistance, layerMask, hitTriggers, out);
}

bool CollisionWorld::mayHitWithin(const glm::vec3& origin, float reach, uint32_t layerMask,
                                  bool hitTriggers) const {
    return m_impl->mayHitWithin(origin, reach, layerMask, hitTriggers);
}

void CollisionWorld::overlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                    uint32_t layerMask, bool hitTriggers,
                                    std::vector<ColliderHandle>& out) const {
    m_impl->overlapCapsule(p0, p1, radius, layerMask, hitTriggers, out);
}

const std::vector<TriggerContact>& CollisionWorld::step() {
    return m_impl->step();
}
const std::vector<TriggerContact>& CollisionWorld::contacts() const {
    return m_impl->events;
}

void CollisionWorld::setRayIsa(const std::string& isa) {
    // Read when a world creates its Embree device, so it has to be called before the worlds it is
    // meant for.
    pinnedRayIsa() = isa;
}

const std::string& CollisionWorld::rayIsa() {
    return pinnedRayIsa();
}

std::vector<std::string> CollisionWorld::rayIsasOfThisProcessor() {
    std::vector<std::string> offered;
    for (const char* isa : {"sse2", "sse4.2", "avx", "avx2", "avx512"}) {
        // A device asked for an instruction set the processor lacks is refused.
        if (RTCDevice probe = rtcNewDevice(embreeDeviceConfig(isa).c_str())) {
            offered.push_back(isa);
            rtcReleaseDevice(probe);
        }
    }
    return offered;
}

} // namespace engine
