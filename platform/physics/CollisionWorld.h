#pragma once
// The collision world: colliders of worms, food and power-ups (spheres,
// capsules, boxes) and the triangle mesh of the level object, with ray casts,
// capsule overlaps, world bounds and trigger contacts.
//
// Rays against triangle meshes run through Embree (one scene per mesh, the ray
// taken into the collider's local space), rays against primitives through a
// compact tree of their own (PrimitiveRayTree) with exact shape tests, cut at
// the mesh hit; capsule overlaps take their candidates from that tree (and
// the meshes) and test them with Bullet's narrowphase; trigger contacts run
// through Bullet's collision world (broadphase and narrowphase only, no
// dynamics). One query
// merges them all: callers never see which part answered.
//
// Colliders know nothing of the engine's objects: each one carries an opaque
// userData pointer that the owner of the collider (a collider component) sets.
// Everything runs on the calling thread; nothing here throws. Bad arguments are
// logged and the operation is skipped.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh;

// A handle to a collider. A removed collider's id stays invalid for good even
// when its storage is reused (the generation changes).
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live collider

    bool valid() const { return generation != 0; }
    friend bool operator==(ColliderId a, ColliderId b) = default;
};
using ColliderHandle = ColliderId;

// A triangle mesh registered with the world; several colliders may share one.
struct MeshId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(MeshId a, MeshId b) = default;
};

enum class ColliderShapeType : uint8_t { Sphere, Capsule, Box, TriangleMesh };

// A shape in the collider's local units, before the collider's scale.
struct ColliderShape {
    ColliderShapeType type = ColliderShapeType::Sphere;
    float radius = 0.5f;         // sphere, capsule
    float height = 2.0f;         // capsule: tip to tip along local Y, caps included
    glm::vec3 halfExtents{0.5f}; // box
    MeshId mesh{};               // triangle mesh

    static ColliderShape sphere(float radius) {
        ColliderShape s;
        s.type = ColliderShapeType::Sphere;
        s.radius = radius;
        return s;
    }
    static ColliderShape capsule(float radius, float height) {
        ColliderShape s;
        s.type = ColliderShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
    static ColliderShape box(const glm::vec3& halfExtents) {
        ColliderShape s;
        s.type = ColliderShapeType::Box;
        s.halfExtents = halfExtents;
        return s;
    }
    static ColliderShape triangleMesh(MeshId mesh) {
        ColliderShape s;
        s.type = ColliderShapeType::TriangleMesh;
        s.mesh = mesh;
        return s;
    }
    // Another shape, or the same one with other sizes.
    friend bool differs(const ColliderShape& a, const ColliderShape& b) {
        return a.type != b.type || a.radius != b.radius || a.height != b.height ||
               a.halfExtents != b.halfExtents || !(a.mesh == b.mesh);
    }
};

struct ColliderDesc {
    ColliderShape shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f; // uniform; multiplies every size of the shape
    uint32_t layer = 0; // 0..31
    bool trigger = false;
    // Seen by rays and overlap queries only: never in a trigger contact, and
    // kept out of the contact search altogether. For the many colliders that
    // move every step and have nothing to say to what they touch (a worm's
    // tail segments): a move then costs a box refit and nothing more.
    bool queryOnly = false;
    bool enabled = true;
    void* userData = nullptr;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct RayHit {
    ColliderId collider{};
    void* userData = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // unit, pointing out of the collider
    float distance = 0.0f;              // from the ray's origin along its unit direction
};

// A change in the contact of two colliders of which at least one is a trigger.
// a.index < b.index; the user data are those the colliders had at the change.
struct TriggerContact {
    ColliderId a{};
    ColliderId b{};
    void* userDataA = nullptr;
    void* userDataB = nullptr;
    bool began = true; // false: the contact ended
};

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // The same results on every x86-64 processor. Embree picks, by default,
    // the widest instruction set the processor has, and its arithmetic rounds
    // differently in each (fused multiply-adds from AVX2 on, reciprocal
    // estimates that differ between makers), which is enough to make a seeded
    // match end differently. So every world pins Embree to one instruction
    // set, and Embree only names the triangles a ray crosses: the distance
    // and normal of each, and which is nearest, are worked out here in double
    // precision from the triangle's plane.
    //
    // The instruction set for worlds created from now on: "sse2" (the default;
    // every x86-64 processor has it), "sse4.2", "avx", "avx2", "avx512", or ""
    // for Embree's own choice. A name the processor cannot run leaves the
    // world without mesh rays (an error is logged).
    static void setRayIsa(const std::string& isa);
    static const std::string& rayIsa();
    // The names above that Embree can run on this processor, lowest first.
    static std::vector<std::string> rayIsasOfThisProcessor();

    // Meshes. The world copies the data and builds its search structures once;
    // an invalid mesh (no triangles, an index out of range, a non-finite
    // vertex) is logged and yields an invalid id.
    MeshId addMesh(const Mesh& mesh);
    // Refused (logged) while a collider still uses the mesh.
    void removeMesh(MeshId mesh);
    // Meshes added and not yet removed.
    size_t meshCount() const;

    // Colliders.
    ColliderId createCollider(const ColliderDesc& desc);
    void remove(ColliderId id);
    bool isValid(ColliderId id) const;

    void setPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation, float scale = 1.0f);
    void setEnabled(ColliderId id, bool enabled);
    bool isEnabled(ColliderId id) const;
    void setLayer(ColliderId id, uint32_t layer);
    uint32_t layer(ColliderId id) const;
    void setTrigger(ColliderId id, bool trigger);
    bool isTrigger(ColliderId id) const;
    // Running contacts of a collider made query-only end at the next step.
    void setQueryOnly(ColliderId id, bool queryOnly);
    bool isQueryOnly(ColliderId id) const;
    // Replaces the shape (an eating trigger that widens, a mesh swapped).
    void setShape(ColliderId id, const ColliderShape& shape);
    void setUserData(ColliderId id, void* userData);
    void* userData(ColliderId id) const;
    size_t colliderCount() const;

    // World-space box around the collider as posed now (also while disabled).
    Aabb worldBounds(ColliderId id) const;

    // Whether trigger contacts are reported between two layers (all pairs of
    // layers by default). Queries ignore this: they filter by their own mask.
    void setLayersInteract(uint32_t layerA, uint32_t layerB, bool interact);
    bool layersInteract(uint32_t layerA, uint32_t layerB) const;

    // The first hit along the ray among the enabled colliders on the mask's
    // layers (bit i = layer i); triggers only when hitTriggers is set. The
    // direction need not be unit length; a zero direction or a maxDistance
    // that is not positive hits nothing. A primitive whose inside holds the
    // origin is not hit; a triangle mesh is hit from either side, with the
    // normal of the face's outer side. A question along the same ray as the
    // last one (same origin, direction and trigger flag), asked before
    // anything in the world changed, on no more layers and no farther, or on
    // the same layers past the last hit, is answered from the last ray
    // without a search (rays on mesh layers are not remembered).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RayHit& out) const;
    // False only when no ray from origin, whatever its direction, can hit
    // anything on the mask's layers within reach (no primitive's box comes
    // near; a mesh collider on the mask always answers true). A fan of rays
    // from one place can then be skipped, every one of them a miss.
    bool mayHitWithin(const glm::vec3& origin, float reach, uint32_t layerMask, bool hitTriggers) const;

    // Every enabled collider on the mask's layers that the capsule between the
    // centres p0 and p1 with the given radius touches or holds (triggers only
    // when hitTriggers is set). The result replaces out's contents, sorted by
    // collider index so that equal worlds give equal answers.
    void overlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t layerMask,
                        bool hitTriggers, std::vector<ColliderHandle>& out) const;

    // Called once after each physics step: finds the overlapping pairs with
    // at least one trigger and returns the contacts that began since the last
    // call (each once per start of an overlap) and those that ended (the two
    // separated, or one was disabled or removed). The vector stays valid
    // until the next call.
    const std::vector<TriggerContact>& step();
    const std::vector<TriggerContact>& contacts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
