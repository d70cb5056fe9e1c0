#include "platform/physics/Colliders.h"

#include <algorithm>

#include "platform/services/Log.h"

namespace engine {

namespace {
float uniformScale(const glm::vec3& lossyScale) {
    glm::vec3 s = glm::abs(lossyScale);
    return std::max(s.x, std::max(s.y, s.z));
}
float uniformScale(const Transform& t) {
    return uniformScale(t.lossyScale());
}
} // namespace

// ---------------------------------------------------------------- Collider

void Collider::Awake() {
    Physics::get(); // the world's physics exists from the first collider on
    createInWorld();
}

void Collider::createInWorld() {
    if (id_.valid() || !hasShape())
        return;
    Physics& physics = Physics::get();
    ColliderDesc desc;
    desc.shape = shape();
    desc.position = transform().transformPoint(center_);
    desc.rotation = transform().rotation();
    desc.scale = uniformScale(transform());
    desc.layer = static_cast<uint32_t>(gameObject().layer());
    desc.trigger = isTrigger;
    desc.queryOnly = queryOnly;
    desc.enabled = false; // until OnEnable
    desc.userData = this;
    id_ = physics.world_.createCollider(desc);
    if (!id_.valid()) {
        Log::error("Collider could not be created", this);
        return;
    }
    if (isActiveAndEnabled()) {
        syncPose();
        physics.world_.setEnabled(id_, true);
        physics.listForSync(this);
    }
}

void Collider::OnEnable() {
    if (!id_.valid())
        return;
    syncPose();
    Physics& physics = Physics::get();
    physics.world_.setEnabled(id_, true);
    physics.listForSync(this);
}

void Collider::OnDisable() {
    if (World* w = World::currentOrNull(); w && w->system<Physics>()) {
        Physics& physics = Physics::get();
        physics.unlistForSync(this);
        if (id_.valid())
            physics.world_.setEnabled(id_, false);
    }
}

void Collider::OnDestroy() {
    World* w = World::currentOrNull();
    if (!w || !w->system<Physics>())
        return;
    Physics& physics = Physics::get();
    if (id_.valid())
        physics.world_.remove(id_);
    id_ = {};
    physics.unlistForSync(this);
}

void Collider::syncPose() {
    if (id_.valid())
        Physics::get().syncNow(*this);
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    if (syncSlot_ >= 0)
        Physics::get().markForSync(this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    if (id_.valid())
        Physics::get().world_.setTrigger(id_, trigger);
}

void Collider::setQueryOnly(bool only) {
    queryOnly = only;
    if (id_.valid())
        Physics::get().world_.setQueryOnly(id_, only);
}

void Collider::refreshShape() {
    if (!id_.valid())
        return;
    Physics::get().world_.setShape(id_, shape());
}

Bounds Collider::bounds() const {
    if (!id_.valid()) {
        glm::vec3 p = transform().position();
        return Bounds{p, p};
    }
    Aabb a = Physics::get().world_.worldBounds(id_);
    return Bounds{a.min, a.max};
}

// ---------------------------------------------------------------- MeshCollider

ColliderShape MeshCollider::shape() const {
    auto* self = const_cast<MeshCollider*>(this);
    if (mesh_ && registered_ != mesh_.get()) {
        self->meshId_ = Physics::get().world_.addMesh(*mesh_);
        self->registered_ = mesh_.get();
    }
    return ColliderShape::triangleMesh(meshId_);
}

void MeshCollider::setMesh(std::shared_ptr<const Mesh> m) {
    const MeshId previous = meshId_;
    mesh_ = std::move(m);
    if (id().valid())
        refreshShape();
    else
        createInWorld();
    if (previous.valid() && !(previous == meshId_))
        releaseMesh(previous);
}

void MeshCollider::OnDestroy() {
    Collider::OnDestroy();
    releaseMesh(meshId_);
    meshId_ = {};
    registered_ = nullptr;
}

void MeshCollider::releaseMesh(MeshId id) {
    if (!id.valid())
        return;
    World* w = World::currentOrNull();
    if (!w || !w->system<Physics>())
        return;
    Physics::get().world_.removeMesh(id);
}

// ---------------------------------------------------------------- Physics

Physics& Physics::get() {
    World& w = World::current();
    if (Physics* p = w.system<Physics>())
        return *p;
    return w.addSystem(std::make_unique<Physics>());
}

void Physics::listForSync(Collider* c) {
    if (c->syncSlot_ >= 0)
        return;
    const auto slot = uint32_t(toSync_.size());
    c->syncSlot_ = int(slot);
    SyncEntry e;
    e.collider = c;
    e.object = &c->gameObject();
    e.id = c->id_;
    e.center = c->center_;
    e.posedLayer = world_.layer(c->id_);
    toSync_.push_back(e);
    changed_.resize(toSync_.size());
    changed_.raise(slot);
    watch(slot);
}

void Physics::unlistForSync(Collider* c) {
    const int at = c->syncSlot_;
    if (at < 0 || size_t(at) >= toSync_.size() || toSync_[size_t(at)].collider != c)
        return;
    const auto slot = uint32_t(at);
    unwatch(slot);
    // The last entry takes the freed place, with its flag and its watch.
    const auto last = uint32_t(toSync_.size() - 1);
    const bool lastChanged = changed_.raised(last);
    changed_.lower(last);
    changed_.lower(slot);
    toSync_[slot] = toSync_.back();
    toSync_.pop_back();
    c->syncSlot_ = -1;
    if (slot != last) {
        SyncEntry& moved = toSync_[slot];
        moved.collider->syncSlot_ = int(slot);
        if (lastChanged)
            changed_.raise(slot);
        if (moved.watching)
            moved.object->transform().watchWith(&changed_, slot);
        else
            std::replace(unwatched_.begin(), unwatched_.end(), last, slot);
    }
}

// A collider watches its transform when its object is a root (changes up a
// chain go unheard) and nothing watches that transform yet; the others are
// checked before every step.
bool Physics::startWatching(uint32_t slot) {
    SyncEntry& e = toSync_[slot];
    Transform& t = e.object->transform();
    if (t.parent() || t.watched())
        return false;
    t.watchWith(&changed_, slot);
    e.watching = true;
    return true;
}

void Physics::watch(uint32_t slot) {
    if (!startWatching(slot))
        unwatched_.push_back(slot);
}

void Physics::unwatch(uint32_t slot) {
    SyncEntry& e = toSync_[slot];
    if (e.watching) {
        e.object->transform().watchWith(nullptr, 0);
        e.watching = false;
    } else {
        unwatched_.erase(std::remove(unwatched_.begin(), unwatched_.end(), slot), unwatched_.end());
    }
}

// An object that was given a parent: from now on its collider is checked
// before every step (changes up its chain would go unheard).
void Physics::rewatch(uint32_t slot) {
    unwatch(slot);
    watch(slot);
}

void Physics::markForSync(Collider* c) {
    SyncEntry& e = toSync_[size_t(c->syncSlot_)];
    e.center = c->center_;
    e.poseStamp = 0;
    changed_.raise(uint32_t(c->syncSlot_));
}

void Physics::sync(SyncEntry& e) {
    // The pose is a function of the transforms up the chain and the centre
    // (a new centre clears the stamp): when none of them changed since it
    // was last set, setting it again would hand the world the same numbers.
    const Transform& t = e.object->transform();
    if (e.poseStamp == 0 || t.chainStamp() > e.poseStamp) {
        const Transform::WorldPose pose = t.worldPose(e.center);
        world_.setPose(e.id, pose.point, pose.rotation, uniformScale(pose.scale));
        e.poseStamp = Transform::changeClock();
    }
    const auto layer = static_cast<uint32_t>(e.object->layer());
    if (e.posedLayer != layer) {
        world_.setLayer(e.id, layer);
        e.posedLayer = layer;
    }
}

void Physics::syncNow(Collider& c) {
    if (c.syncSlot_ >= 0) {
        sync(toSync_[size_t(c.syncSlot_)]);
        return;
    }
    // Not listed yet (it is being switched on): straight from its transform.
    const Transform& t = c.transform();
    const Transform::WorldPose pose = t.worldPose(c.center_);
    world_.setPose(c.id_, pose.point, pose.rotation, uniformScale(pose.scale));
    world_.setLayer(c.id_, static_cast<uint32_t>(c.gameObject().layer()));
}

void Physics::syncChanged() {
    for (uint32_t slot : unwatched_)
        changed_.raise(slot);
    // In the order of the list, so that the collision world sees the same
    // moves in the same order whichever sync finds them.
    dueScratch_.clear();
    for (size_t w = 0; w < changed_.words.size(); ++w) {
        uint64_t bits = changed_.words[w];
        changed_.words[w] = 0;
        while (bits) {
            dueScratch_.push_back(uint32_t(w * 64 + size_t(__builtin_ctzll(bits))));
            bits &= bits - 1;
        }
    }
    // A moved collider's sync reads its entry (one line, the entries in
    // order) and its object's first two lines, memory the frame has long
    // left: fetch the objects of the colliders a few places ahead.
    constexpr size_t kAhead = 8;
    const size_t n = dueScratch_.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) {
            const char* object = reinterpret_cast<const char*>(toSync_[dueScratch_[k + kAhead]].object);
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
        const uint32_t slot = dueScratch_[k];
        // Listed means switched on: a collider leaves the list as it goes off.
        SyncEntry& e = toSync_[slot];
        if (e.id.valid())
            sync(e);
        if (e.watching && e.object->transform().parent()) [[unlikely]]
            rewatch(slot);
    }
    // An object that lost its parent, or the collider that watched it, can be watched again.
    for (size_t i = 0; i < unwatched_.size();) {
        if (!startWatching(unwatched_[i])) {
            ++i;
            continue;
        }
        unwatched_[i] = unwatched_.back();
        unwatched_.pop_back();
    }
}

void Physics::physicsStep(float) {
    // What the fixed updates moved.
    syncChanged();
    // Copy: delivering a contact may enable, disable or destroy colliders.
    contactScratch_ = world_.step();
    World& w = World::current();
    for (const TriggerContact& contact : contactScratch_) {
        if (!contact.began)
            continue;
        Ref<Collider> a(static_cast<Collider*>(contact.userDataA));
        Ref<Collider> b(static_cast<Collider*>(contact.userDataB));
        if (!a || !b)
            continue;
        // Both sides hear of it, each with the other's collider.
        GameObject& ga = a->gameObject();
        for (size_t i = 0; i < ga.components().size() && a && b; ++i)
            w.deliverTriggerEnter(*ga.components()[i], *b);
        if (!a || !b)
            continue;
        GameObject& gb = b->gameObject();
        for (size_t i = 0; i < gb.components().size() && a && b; ++i)
            w.deliverTriggerEnter(*gb.components()[i], *a);
    }
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
    RayHit raw;
    if (!get().world_.raycast(origin, direction, maxDistance, layerMask, hitTriggers, raw))
        return false;
    hit.collider = static_cast<Collider*>(raw.userData);
    hit.point = raw.point;
    hit.normal = raw.normal;
    hit.distance = raw.distance;
    return hit.collider != nullptr;
}

bool Physics::mayHitWithin(const glm::vec3& origin, float reach, uint32_t layerMask, bool hitTriggers) {
    return get().world_.mayHitWithin(origin, reach, layerMask, hitTriggers);
}

void Physics::overlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                             std::vector<Collider*>& out, uint32_t layerMask, bool hitTriggers) {
    Physics& p = get();
    p.world_.overlapCapsule(p0, p1, radius, layerMask, hitTriggers, p.overlapScratch_);
    out.clear();
    for (ColliderHandle h : p.overlapScratch_)
        if (auto* c = static_cast<Collider*>(p.world_.userData(h)))
            out.push_back(c);
}

} // namespace engine
