#pragma once
// Colliders as components, and the physics queries the game uses.
//
// A collider takes part while its component is enabled and its object active;
// its pose, layer and scale follow its transform before every physics step
// (uniform scale: the largest component of the object's world scale), and
// queries made in fixed updates already see where frame updates moved it.
// A new size (setRadius, setHeight, setSize, setMesh) takes effect at once, a
// new centre at the next step (queries in between see the old one). Trigger
// contacts that begin are delivered after each physics step to every
// component of both objects (Component::OnTriggerEnter with the other
// collider). A contact ends when the two separate or either is deactivated,
// so a pooled object handed out again can begin a new contact.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/geometry/Mesh.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/CollisionWorld.h"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = false;
    // Seen by rays and overlap queries but never in a trigger contact (so it
    // costs the contact search nothing); set before the object wakes, or
    // through setQueryOnly.
    bool queryOnly = false;

    // Offset of the shape's centre in the object's local units.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    ColliderId id() const { return id_; }
    // World-space bounding box as posed at the last sync.
    Bounds bounds() const;
    // Updates the world's copy of the pose at once (teleports between steps).
    void syncPose();
    void setTrigger(bool trigger);
    void setQueryOnly(bool queryOnly);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual ColliderShape shape() const = 0;
    // False while the shape cannot exist yet (a mesh collider without its mesh).
    virtual bool hasShape() const { return true; }
    // After a size change.
    void refreshShape();
    void createInWorld();

private:
    friend class Physics;
    ColliderId id_{};
    glm::vec3 center_{0.0f};
    // Place in the physics' list of colliders to sync, -1 when not listed.
    int syncSlot_ = -1;
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        refreshShape();
    }

protected:
    ColliderShape shape() const override { return ColliderShape::sphere(radius_); }

private:
    float radius_ = 0.5f;
};

// Along the object's local Y axis; height tip to tip, caps included.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    void setRadius(float r) {
        radius_ = r;
        refreshShape();
    }
    void setHeight(float h) {
        height_ = h;
        refreshShape();
    }

protected:
    ColliderShape shape() const override { return ColliderShape::capsule(radius_, height_); }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s) {
        size_ = s;
        refreshShape();
    }

protected:
    ColliderShape shape() const override { return ColliderShape::box(size_ * 0.5f); }

private:
    glm::vec3 size_{1.0f};
};

// The mesh is copied into the collision world when the collider is created
// and removed from it again when the collider is destroyed or its mesh swapped.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> m);
    void OnDestroy() override;

protected:
    // Hands the mesh to the world the first time it is asked for.
    ColliderShape shape() const override;
    bool hasShape() const override { return mesh_ != nullptr; }

private:
    void releaseMesh(MeshId id);
    std::shared_ptr<const Mesh> mesh_;
    MeshId meshId_{};
    const Mesh* registered_ = nullptr;
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t layerBit(int layer) {
    return 1u << layer;
}

// The physics system of a World; created on first use.
class Physics : public System {
public:
    // The current World's physics (created when missing).
    static Physics& get();

    // The first hit along the ray (direction need not be unit) within maxDistance.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance, uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // False when no ray from origin, in any direction, could hit a collider on
    // the mask's layers within reach: a fan of rays can then be skipped.
    static bool mayHitWithin(const glm::vec3& origin, float reach, uint32_t layerMask = kAllLayers,
                             bool hitTriggers = false);
    // Colliders touched by the capsule between the two centres; the result replaces out.
    static void overlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                               std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                               bool hitTriggers = false);

    CollisionWorld& collisionWorld() { return world_; }
    // Hands the collision world the colliders that may have changed since
    // they were last synced: the ones whose watched transform or layer
    // changed or whose centre was set, and every one that cannot watch (on a
    // child object, or a second collider of an object). Before the fixed
    // updates and again before the step.
    void syncChanged();

    void beforePhysicsStep() override { syncChanged(); }
    void physicsStep(float fixedDeltaTime) override;

private:
    friend class Collider;
    friend class MeshCollider;

    // What the sync of a listed collider reads, in one line: a tail's
    // segments are synced every step, and their components lie all over the
    // heap while these entries lie in order.
    struct alignas(64) SyncEntry {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        ColliderId id{};
        // The transform clock when the world's copy of the pose was last set
        // (0: not since listed, or the centre changed since).
        uint64_t poseStamp = 0;
        glm::vec3 center{0.0f};  // the collider's, kept here by setCenter
        uint32_t posedLayer = 0; // the layer the world's copy is on
        // Watching its transform (else checked before every step).
        bool watching = false;
    };
    void sync(SyncEntry& e);
    // Hands the world the collider's pose and layer now (a teleport, or a
    // collider being switched on).
    void syncNow(Collider& c);
    // The colliders to sync before a step: those enabled and active (listed
    // when enabled, unlisted when disabled), so that the thousands of resting
    // pooled ones cost the step nothing.
    void listForSync(Collider* c);
    void unlistForSync(Collider* c);
    // Watches the entry's transform when its object is a root nobody watches yet.
    bool startWatching(uint32_t slot);
    void watch(uint32_t slot);
    void unwatch(uint32_t slot);
    // Stops watching the entry's transform, whose object was given a parent.
    void rewatch(uint32_t slot);
    // Takes the new centre of a listed collider; it is synced before the next step.
    void markForSync(Collider* c);

    CollisionWorld world_;
    std::vector<SyncEntry> toSync_;
    // A flag per place in toSync_, raised by the watched transforms: that
    // collider may have changed since its last sync.
    ChangeFlags changed_;
    // Places in toSync_ of the colliders that do not watch their transforms.
    std::vector<uint32_t> unwatched_;
    // The places in toSync_ a sync visits, in order.
    std::vector<uint32_t> dueScratch_;
    std::vector<ColliderHandle> overlapScratch_;
    std::vector<TriggerContact> contactScratch_;
};

} // namespace engine
