#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Rotations are unit quaternions; angles given to helpers are in degrees
// unless a name says radians. Positions are world units.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Change flags, one per index, that watched transforms raise when they change
// (see Transform::watchWith); whoever owns them reads and lowers them.
struct ChangeFlags {
    std::vector<uint64_t> words;

    void resize(size_t count) { words.resize((count + 63) / 64, 0); }
    void raise(uint32_t i) { words[i >> 6] |= uint64_t(1) << (i & 63); }
    void lower(uint32_t i) { words[i >> 6] &= ~(uint64_t(1) << (i & 63)); }
    bool raised(uint32_t i) const { return (words[i >> 6] >> (i & 63)) & 1; }
    void lowerAll() { std::fill(words.begin(), words.end(), 0); }
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) { markChanged(); }

    GameObject& gameObject() const { return owner_; }

    // World space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    // World scale as the product of the local scales up the chain (rotation ignored).
    glm::vec3 lossyScale() const;

    // Parent space.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markChanged();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        markChanged();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        markChanged();
    }
    void setLocalScale(float uniform) { setLocalScale(glm::vec3(uniform)); }

    // Change stamps, for caches of world poses (the physics' copy of each
    // collider). Every change of a transform's local pose or of its parent
    // takes a new stamp from one clock that only counts up; a world pose
    // computed when the clock read T is still right while chainStamp() <= T.
    static uint64_t changeClock() { return clock_; }
    // The newest stamp of this transform and its ancestors.
    uint64_t chainStamp() const;
    // Called by every setter, and by the object when its parent changes.
    void markChanged() {
        changed_ = ++clock_;
        notifyWatch();
    }

    // One watcher at a time may watch this transform: every change of its
    // own pose, scale or parent, and of the object's layer, raises flag
    // index of flags (changes further up the chain do not). The physics
    // watches the transforms of its colliders on root objects, so that the
    // sync before fixed updates visits only the colliders that moved.
    // nullptr ends the watch.
    void watchWith(ChangeFlags* flags, uint32_t index) {
        watch_ = flags;
        watchIndex_ = index;
    }
    bool watched() const { return watch_ != nullptr; }
    // Raises the watch's flag, if any (the object's call for its layer).
    void notifyWatch() const {
        if (watch_)
            watch_->raise(watchIndex_);
    }

    // Unit axes in world space: forward is +Z, up +Y, right +X of the object.
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    // transformPoint(local), rotation() and lossyScale() with one look up the
    // chain (the physics reads all three of every collider it syncs).
    struct WorldPose {
        glm::vec3 point;
        glm::quat rotation;
        glm::vec3 scale;
    };
    WorldPose worldPose(const glm::vec3& local) const;
    // The object's own position, rotation and lossy scale, in one walk up
    // the chain (the same numbers as the three calls).
    WorldPose worldPose() const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    // Directions: rotation only.
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    // Turns the object so that forward points at target and up is as close to worldUp as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void rotate(const glm::vec3& eulerDegrees);
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    Transform* parent() const;

    // Starts fetching what a move of this transform reads and writes (its
    // own fields and its object's parent link just before them), for a
    // caller about to move many transforms that lie apart in memory (a tail
    // moves all its segments every step). A hint only: nothing changes.
    void prefetchForMove() const {
        const char* p = reinterpret_cast<const char*>(this);
        __builtin_prefetch(p - sizeof(void*), 1);
        __builtin_prefetch(p + 32, 1);
        __builtin_prefetch(p + sizeof(Transform) - 1, 1);
    }
    // Keeps the world pose when worldPositionStays is true (the usual re-parenting).
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* child(size_t i) const;
    // Finds a direct or deeper child by object name, or nullptr.
    Transform* find(const std::string& name) const;

private:
    WorldPose walkUp(const glm::vec3* local) const;

    static inline uint64_t clock_ = 0;
    GameObject& owner_;
    ChangeFlags* watch_ = nullptr;
    uint32_t watchIndex_ = 0;
    uint64_t changed_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Rotation helpers, as the engine's quaternion functions.
namespace rotations {
// A rotation whose forward (+Z) is along forward and whose up is as close to up as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The shortest rotation that turns direction from into direction to.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
// Euler angles in degrees, applied Z, then X, then Y (the engine's convention).
glm::quat euler(const glm::vec3& degrees);
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// Turns from toward to by at most maxDegrees.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float angle(const glm::quat& a, const glm::quat& b); // degrees
} // namespace rotations

} // namespace engine
