/*
 * Builds objects from templates into named pools, hands them out by activating them and takes them
 * back by deactivating them. Both createPool and spawn make objects through build; spawn prefers a
 * resting object, and despawn puts one back where spawn looks first. The name map gives an index
 * into the pool list, and the member map leads from an object's address to its pool index and
 * resting flag. The resting lists and those flags describe the same state and have to change
 * together. Objects can be destroyed from elsewhere, so each Ref is checked before its object is
 * used.
 */
#include "platform/pool/ObjectPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace engine {

namespace {
// A static inside a function is constructed at the first call, so its use does not depend on the
// order in which globals are initialised.
Ref<ObjectPool>& mainPool() {
    static Ref<ObjectPool> pool;
    return pool;
}
// poolNameOf returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoName;
} // namespace

ObjectPool::~ObjectPool() = default;

ObjectPool* ObjectPool::main() {
    return mainPool().get();
}

void ObjectPool::Awake() {
    mainPool() = Ref<ObjectPool>(this);
}

void ObjectPool::OnDestroy() {
    clear();
}

bool ObjectPool::createPool(const std::string& name, const Template& tmpl, int initialSize, bool fixedSize) {
    if (name.empty()) {
        Log::warning("ObjectPool: a pool needs a name; none made", this);
        return false;
    }
    // A second pool of the same name could never be reached: emplace keeps the existing entry,
    // which leads to the first pool.
    if (findPool(name)) {
        Log::warning("ObjectPool: there is already a pool named '" + name + "'; the second one is not made",
                     this);
        return false;
    }
    if (!tmpl.valid()) {
        Log::warning("ObjectPool: pool '" + name + "' has a template that builds nothing; not made", this);
        return false;
    }
    // A negative size cast to size_t would ask reserve for an enormous amount.
    if (initialSize < 0)
        initialSize = 0;
    // Pools are referred to by index, since a pointer into pools_ would dangle once the vector
    // grows.
    const int index = static_cast<int>(pools_.size());
    Pool pool;
    pool.name = name;
    pool.tmpl = tmpl;
    pool.fixedSize = fixedSize;
    pool.resting.reserve(static_cast<size_t>(initialSize));
    pool.objects.reserve(static_cast<size_t>(initialSize));
    pools_.push_back(std::move(pool));
    byName_.emplace(name, index);
    members_.reserve(members_.size() + static_cast<size_t>(initialSize));
    for (int i = 0; i < initialSize; ++i) {
        GameObject* g = build(index);
        if (!g)
            break;
        pools_[index].resting.push_back(Ref<GameObject>(g));
    }
    return true;
}

bool ObjectPool::createPool(const std::string& name, const std::string& templateName, int initialSize,
                            bool fixedSize) {
    const Template* t = TemplateRegistry::find(templateName);
    if (!t) {
        Log::warning("ObjectPool: pool '" + name + "' names the unknown template '" + templateName +
                         "'; not made",
                     this);
        return false;
    }
    return createPool(name, *t, initialSize, fixedSize);
}

// Makes and registers one object but does not put it on the resting list. That is left to the
// caller: createPool adds it, while spawn hands it out at once.
GameObject* ObjectPool::build(int poolIndex) {
    World& world = World::current();
    GameObject* g = nullptr;
    {
        // Built inactive inside one construction scope: its components do
        // not wake until the object is first handed out.
        ConstructionScope scope(world);
        g = pools_[poolIndex].tmpl.instantiate();
        if (g)
            g->setActive(false);
    }
    if (!g) {
        Log::warning("ObjectPool: the template of pool '" + pools_[poolIndex].name + "' built nothing", this);
        return nullptr;
    }
    // The address may still have an entry from a destroyed object, so every field is set anew.
    Member& m = members_[g];
    m.pool = poolIndex;
    m.resting = true;
    m.handedOutBefore = false;
    m.ref = Ref<GameObject>(g);
    pools_[poolIndex].objects.push_back(m.ref);
    onCreated(*g, pools_[poolIndex].name);
    return g;
}

GameObject* ObjectPool::spawn(std::string_view poolName, const glm::vec3& position,
                              const glm::quat& rotation) {
    // The map's transparent hash and comparison let a string_view be looked up without making a
    // string.
    auto it = byName_.find(poolName);
    if (it == byName_.end()) {
        Log::error("ObjectPool: no pool named '" + std::string(poolName) + "'; nothing handed out", this);
        return nullptr;
    }
    const int index = it->second;
    GameObject* g = nullptr;
    auto& resting = pools_[index].resting;
    // Objects destroyed while they rested, or about to be, are dropped from the list on the way.
    // The last one returned goes out first: after A and then B come back, the next spawn gives B.
    while (!resting.empty()) {
        GameObject* candidate = resting.back().get();
        resting.pop_back();
        if (candidate && !candidate->isDestroyPending()) {
            g = candidate;
            break;
        }
    }
    if (!g) {
        if (pools_[index].fixedSize) {
            Log::warning("ObjectPool: pool '" + pools_[index].name + "' has no object left (fixed size)",
                         this);
            return nullptr;
        }
        g = build(index);
        if (!g)
            return nullptr;
    }
    Member& m = members_[g];
    if (!m.handedOutBefore && World::current().constructing())
        Log::warning("ObjectPool: '" + g->name() +
                         "' is handed out for the first time while objects are being built; its components "
                         "only wake once it is activated outside that construction",
                     g);
    // The record changes before activation, so code run by OnEnable already sees the object as
    // handed out. The position is set only afterwards, so OnEnable does not yet see it.
    m.resting = false;
    m.handedOutBefore = true;
    g->setActive(true);
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    onSpawned(*g, pools_[index].name);
    return g;
}

bool ObjectPool::despawn(GameObject* object) {
    if (!object) {
        Log::warning("ObjectPool: asked to take back nothing", this);
        return false;
    }
    auto it = members_.find(object);
    // An address alone does not prove membership, because a new object can occupy the memory of a
    // destroyed one. The stored Ref must still lead to this object.
    if (it == members_.end() || it->second.ref.get() != object) {
        if (it != members_.end())
            members_.erase(it); // a destroyed member's address, reused
        Log::warning("ObjectPool: '" + object->name() + "' was not made by a pool here; left alone", object);
        return false;
    }
    // A second return would list the object twice, and two later spawns would hand out the same
    // object.
    if (it->second.resting) {
        Log::warning("ObjectPool: '" + object->name() + "' is already back in pool '" +
                         pools_[it->second.pool].name + "'",
                     object);
        return false;
    }
    // The index is copied before the hook runs, because the hook may change members_ and leave the
    // iterator invalid.
    const int index = it->second.pool;
    onDespawning(*object, pools_[index].name);
    // The hook may have returned or destroyed it already.
    it = members_.find(object);
    if (it == members_.end() || it->second.resting || !object->isAlive())
        return false;
    // Marked first, so a despawn called from OnDisable is refused as a repeat. The object joins
    // the list only after it is deactivated, so a spawn made from OnDisable cannot pick it.
    it->second.resting = true;
    object->setActive(false);
    pools_[index].resting.push_back(Ref<GameObject>(object));
    return true;
}

void ObjectPool::despawnAll() {
    // The objects are gathered before any is returned, because despawn runs hooks that may add
    // pools or objects and so disturb the vectors being walked.
    std::vector<GameObject*> out;
    for (const Pool& p : pools_)
        for (const auto& r : p.objects)
            if (GameObject* g = r.get(); g && !isResting(g))
                out.push_back(g);
    for (GameObject* g : out)
        despawn(g);
}

void ObjectPool::clear() {
    for (const Pool& p : pools_)
        for (const auto& r : p.objects)
            if (GameObject* g = r.get())
                destroy(g);
    // All three go together, as both maps hold indices into pools_. From here on the old objects
    // count as not owned, even while they await destruction.
    members_.clear();
    pools_.clear();
    byName_.clear();
}

// The pointer holds only until a pool is added or the pools are cleared.
ObjectPool::Pool* ObjectPool::findPool(std::string_view name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &pools_[it->second];
}

const ObjectPool::Pool* ObjectPool::findPool(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &pools_[it->second];
}

// Gives the record only if its Ref still leads to this very object, so a reused address is not
// taken for a member.
const ObjectPool::Member* ObjectPool::member(const GameObject* object) const {
    if (!object)
        return nullptr;
    auto it = members_.find(object);
    if (it == members_.end() || it->second.ref.get() != object)
        return nullptr;
    return &it->second;
}

bool ObjectPool::hasPool(std::string_view name) const {
    return findPool(name) != nullptr;
}

int ObjectPool::size(std::string_view name) const {
    const Pool* p = findPool(name);
    if (!p)
        return 0;
    int n = 0;
    for (const auto& r : p->objects)
        if (r)
            ++n;
    return n;
}

int ObjectPool::restingCount(std::string_view name) const {
    const Pool* p = findPool(name);
    if (!p)
        return 0;
    int n = 0;
    // Passes over the same objects that spawn would discard, so the count is what can be handed
    // out without building.
    for (const auto& r : p->resting)
        if (r && !r->isDestroyPending())
            ++n;
    return n;
}

int ObjectPool::spawnedCount(std::string_view name) const {
    const Pool* p = findPool(name);
    if (!p)
        return 0;
    int n = 0;
    for (const auto& r : p->objects)
        if (r && !isResting(r.get()))
            ++n;
    return n;
}

bool ObjectPool::isFixedSize(std::string_view name) const {
    const Pool* p = findPool(name);
    return p && p->fixedSize;
}

bool ObjectPool::owns(const GameObject* object) const {
    return member(object) != nullptr;
}

bool ObjectPool::isResting(const GameObject* object) const {
    const Member* m = member(object);
    return m && m->resting;
}

const std::string& ObjectPool::poolNameOf(const GameObject* object) const {
    const Member* m = member(object);
    return m ? pools_[m->pool].name : kNoName;
}

} // namespace engine
