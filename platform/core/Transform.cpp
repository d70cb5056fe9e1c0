/*
 * Stores a pose relative to the parent and computes world values on demand by walking up the
 * parent chain; no world pose is cached here. World setters convert their input into parent space,
 * store it and then call markChanged(), which stamps the change and raises the watcher's flag.
 * Caches elsewhere compare chainStamp() with the clock to learn whether a pose is out of date. The
 * rotations helpers at the end build the unit quaternions that lookAt and rotate use.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& pos) {
    Transform* p = parent();
    // Uses the parent's full inverse, scale included: under a parent at x = 10 with scale 2, the
    // world x 14 is stored as 2.
    localPosition_ = p ? p->inverseTransformPoint(pos) : pos;
    markChanged();
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    Transform* p = parent();
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing keeps
    // rounding errors from building up over many calls.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
    markChanged();
}

// One look up the chain and one change stamp for both (a tail moves all its
// segments this way every step); the same arithmetic as the two setters.
void Transform::setPositionAndRotation(const glm::vec3& pos, const glm::quat& q) {
    Transform* p = parent();
    if (p) {
        localPosition_ = p->inverseTransformPoint(pos);
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * q);
    } else {
        localPosition_ = pos;
        localRotation_ = glm::normalize(q);
    }
    markChanged();
}

glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read from right to left: scale, then rotate, then translate, the same order as in
    // transformPoint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Transform::WorldPose Transform::worldPose(const glm::vec3& local) const {
    if (!owner_.parent())
        return {localPosition_ + localRotation_ * (localScale_ * local), localRotation_, localScale_};
    return walkUp(&local);
}

Transform::WorldPose Transform::worldPose() const {
    if (!owner_.parent())
        return {localPosition_, localRotation_, localScale_};
    return walkUp(nullptr);
}

// One walk up the chain for the point, the rotation and the scale, with the
// arithmetic of transformPoint (or position), rotation and lossyScale in
// their order: the point from this transform up, the rotation and scale from
// the root down.
Transform::WorldPose Transform::walkUp(const glm::vec3* local) const {
    // The chain is kept in a fixed array on the stack, so the walk allocates nothing. A hierarchy
    // of more than 16 levels falls back to the three separate walks.
    constexpr int kMaxDepth = 16;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (depth == kMaxDepth)
            return {local ? transformPoint(*local) : position(), rotation(), lossyScale()};
        chain[depth++] = t;
    }
    glm::vec3 point = local ? *local : localPosition_;
    // Without a local point the walk starts from localPosition_, which is already in the parent's
    // space, so this transform's own step (index 0) is skipped.
    for (int i = local ? 0 : 1; i < depth; ++i)
        point = chain[i]->localPosition_ + chain[i]->localRotation_ * (chain[i]->localScale_ * point);
    glm::quat rotation = chain[depth - 1]->localRotation_;
    glm::vec3 scale = chain[depth - 1]->localScale_;
    // Normalizes after each level as rotation() does, so that both ways give the same numbers.
    for (int i = depth - 2; i >= 0; --i) {
        rotation = glm::normalize(rotation * chain[i]->localRotation_);
        scale = scale * chain[i]->localScale_;
    }
    return {point, rotation, scale};
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    Transform* p = parent();
    // Undoes the outermost ancestor first, then works down to this transform, where translation,
    // rotation and scale are removed in that order.
    glm::vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    glm::vec3 s = localScale_;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse; its coordinate becomes 0 instead of infinity or NaN.
    return glm::vec3(s.x != 0 ? unrotated.x / s.x : 0.0f, s.y != 0 ? unrotated.y / s.y : 0.0f,
                     s.z != 0 ? unrotated.z / s.z : 0.0f);
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    setRotation(rotations::lookRotation(dir, worldUp));
}

void Transform::rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns the object about its own axes, not those of the parent.
    localRotation_ = glm::normalize(localRotation_ * rotations::euler(eulerDegrees));
    markChanged();
}

uint64_t Transform::chainStamp() const {
    uint64_t newest = changed_;
    // A moved ancestor gets a stamp of its own but does not touch its descendants, so the whole
    // chain has to be asked.
    for (const GameObject* g = owner_.parent(); g; g = g->parent())
        newest = std::max(newest, g->transform().changed_);
    return newest;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    owner_.setParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const {
    return owner_.children().size();
}

Transform* Transform::child(size_t i) const {
    const auto& c = owner_.children();
    return i < c.size() ? &c[i]->transform() : nullptr;
}

Transform* Transform::find(const std::string& name) const {
    // Depth first: the whole subtree of one child is searched before the next sibling, so a deep
    // match under the first child wins over a direct second child.
    for (GameObject* c : owner_.children()) {
        if (c->name() == name)
            return &c->transform();
        if (Transform* deeper = c->transform().find(name))
            return deeper;
    }
    return nullptr;
}

namespace rotations {

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f)
        return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    // With up = +Y and f = +Z this gives +X, the right axis. The length shrinks to 0 as up and f
    // become parallel.
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // up is parallel to forward: pick any perpendicular axis.
        glm::vec3 alt = std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        r = glm::cross(alt, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalizing; it is the given up with
    // its part along f removed.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f)
        return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf, b = to / lt;
    float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f)
        return glm::quat(1, 0, 0, 0);
    if (d < -0.999999f) {
        // For opposite directions the cross product of a and b vanishes, and any axis
        // perpendicular to a will do for the half turn. X is tried first, then Y in case a lies
        // along X.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // (1 + dot, cross) is a multiple of the half-angle quaternion, so no trigonometry is needed.
    // For a right angle it is (1, axis), normalized to (0.707, 0.707 * axis), a turn of 90
    // degrees.
    glm::quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

glm::quat euler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    // The axis may have any length except zero, which cannot be normalized.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps a rounding
    // error from making acos return NaN.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total <= 1e-6f || total <= maxDegrees)
        return to;
    // With 90 degrees between the two and a limit of 30, the fraction is 1/3. A negative limit
    // counts as 0 and gives from.
    return glm::normalize(glm::slerp(from, to, std::max(0.0f, maxDegrees) / total));
}

} // namespace rotations
} // namespace engine
