/*
 * Owns the scene objects and drives them frame by frame: starts, physics steps, updates, routines,
 * systems, late updates, then cleanup. A component first wakes, then goes live or dead as its
 * enabled flag and its object's activity change, and only live components sit in the call lists.
 * Code that runs during a walk must not shift the lists, so removal leaves null holes, destruction
 * and scene loads are queued, and endOfFrame carries them out. Routines are coroutines whose
 * frames the world owns; they end with their component's live time.
 */
#include "platform/core/World.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
// Absorbs rounding in summed frame times, which could otherwise delay a physics step or a routine
// by a frame.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

namespace world_detail {
int newSystemTypeNumber() {
    // Hands out consecutive numbers from 0, one for each call, shared by all worlds in the
    // program.
    static int next = 0;
    return next++;
}
} // namespace world_detail

World::World() {
    // Worlds nest like a stack: the newest becomes current, and its destructor brings back the one
    // before.
    previous_ = currentWorld;
    currentWorld = this;
    activeScene_.handle_ = nextSceneHandle_++;
    activeScene_.name_ = "Untitled";
}

World::~World() {
    // Tear down without running game callbacks into a half-destroyed world.
    for (auto& s : routines_) {
        // Coroutine frames go first, while the objects that their local variables may refer to
        // still exist.
        if (s->handle)
            s->handle.destroy();
        s->handle = nullptr;
        s->finished = true;
    }
    routines_.clear();
    for (auto& g : objects_)
        if (g) {
            // Everything is marked dead before the first object is freed, so a destructor that
            // looks at another object finds it dead.
            for (auto& c : g->components_)
                c->markDead();
            g->markDead();
        }
    objects_.clear();
    systems_.clear();
    if (currentWorld == this)
        currentWorld = previous_;
}

World& World::current() {
    if (!currentWorld) {
        // Programs and tests create their World first; reaching here is a bug in the caller.
        static World fallback;
        return fallback;
    }
    return *currentWorld;
}

World* World::currentOrNull() {
    return currentWorld;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, const std::string& path, SceneBuilder build) {
    buildScenes_.push_back(BuildScene{name, path, std::move(build)});
}

std::string World::scenePathByBuildIndex(int index) const {
    if (index < 0 || index >= sceneCount())
        return "";
    return buildScenes_[index].path;
}

std::string World::sceneNameByBuildIndex(int index) const {
    if (index < 0 || index >= sceneCount())
        return "";
    return buildScenes_[index].name;
}

int World::buildIndexOf(const std::string& name) const {
    // Accepts a scene's name or its path; with duplicates the scene registered first wins.
    for (size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i].name == name || buildScenes_[i].path == name)
            return static_cast<int>(i);
    return -1;
}

void World::loadScene(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + name + "' is not in the build; nothing is loaded");
        return;
    }
    // Only notes the request, which endOfFrame carries out. A later request in the same frame
    // replaces this one.
    pendingLoad_ = index;
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("Scene build index " + std::to_string(buildIndex) + " is out of range (" +
                   std::to_string(sceneCount()) + " scenes); nothing is loaded");
        return;
    }
    pendingLoad_ = buildIndex;
}

void World::loadSceneNow(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + name + "' is not in the build; nothing is loaded");
        return;
    }
    // Tears down the old scene before returning, so the caller must not go on using objects of
    // that scene.
    performSceneLoad(index);
}

void World::performSceneLoad(int buildIndex) {
    // Reset before the teardown, so a load requested by an OnDestroy below stays pending for the
    // end of a later frame.
    pendingLoad_ = -1;
    for (auto& s : systems_)
        s->sceneUnloading();
    // Everything of the old scene goes, children with their roots.
    std::vector<GameObject*> roots;
    // The roots are collected first because destroying them empties slots of objects_ and may run
    // code that adds objects. Handle -1 marks those kept by dontDestroyOnLoad.
    for (auto& g : objects_)
        if (g && g->parent_ == nullptr && g->sceneHandle_ != -1)
            roots.push_back(g.get());
    for (GameObject* g : roots)
        destroyNow(*g);
    for (Component* c : pendingDestroyComponents_)
        if (c->isAlive())
            destroyComponentNow(*c);
    pendingDestroyComponents_.clear();
    pendingDestroyObjects_.clear();
#ifdef __GLIBC__
    // The old scene's thousands of small blocks are free now, but freed
    // memory stays with the process wherever one live block sits above it;
    // how much depends on where the next scene's first blocks land (it moved
    // by megabytes with the program's environment). Handing the free pages
    // back here keeps a long session of level loads at the memory of a few.
    malloc_trim(0);
#endif

    activeScene_ = Scene();
    activeScene_.name_ = buildScenes_[buildIndex].name;
    activeScene_.path_ = buildScenes_[buildIndex].path;
    activeScene_.buildIndex_ = buildIndex;
    // The new handle must be set before the builder runs, since createObject copies it into each
    // object it makes.
    activeScene_.handle_ = nextSceneHandle_++;
    sceneLoadTime_ = time_.time_;
    {
        // Holds back the wake-ups until the whole scene is built, so an Awake can already find
        // objects built after its own.
        ConstructionScope scope(*this);
        if (buildScenes_[buildIndex].build)
            buildScenes_[buildIndex].build(activeScene_);
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(const std::string& name, GameObject* parent) {
    auto g = std::unique_ptr<GameObject>(new GameObject(*this, name));
    GameObject* raw = g.get();
    raw->sceneHandle_ = activeScene_.handle_;
    // The slot gives releaseObject direct access to the owning entry, and it doubles as the
    // creation order in madeBefore.
    raw->worldSlot_ = objects_.size();
    objects_.push_back(std::move(g));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        // A child belongs to its parent's scene, so one created under a persistent object (handle
        // -1) survives scene loads too.
        raw->sceneHandle_ = parent->sceneHandle_;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return raw;
}

void World::destroy(Object* object) {
    // The pending flag keeps an object from being queued twice. It stays alive and usable until
    // endOfFrame.
    if (!object || !object->isAlive() || object->destroyPending_)
        return;
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        g->destroyPending_ = true;
        pendingDestroyObjects_.push_back(g);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->destroyPending_ = true;
        pendingDestroyComponents_.push_back(c);
    }
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    if (object->parent_) {
        Log::warning("Only root objects survive scene loads; " + object->name() + " has a parent", object);
        return;
    }
    // The whole subtree is marked, with an explicit stack instead of recursion.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->sceneHandle_ = -1;
        for (GameObject* c : g->children_)
            stack.push_back(c);
    }
}

void World::beginConstruction() {
    ++constructionDepth_;
}

void World::endConstruction() {
    // Scopes may nest; only closing the outermost one wakes the components.
    if (--constructionDepth_ > 0)
        return;
    // Wake in creation order; components added by these wake-ups are handled
    // at once (the scope is closed), as at any other time.
    std::vector<Component*> pending;
    // An Awake may open a scope of its own and fill deferredWake_ again, so this loop works on a
    // separate list.
    pending.swap(deferredWake_);
    for (Component* c : pending) {
        if (!c->isAlive() || c->destroyPending_)
            continue;
        // Components on inactive objects are dropped here; objectActiveChanged wakes them once the
        // object becomes active.
        if (c->owner_->activeInHierarchy_) {
            wake(*c);
            refreshLiveness(*c);
        }
    }
}

GameObject* World::findWithTag(const std::string& tag) const {
    // The first match in creation order wins, and inactive objects are not found.
    for (const auto& g : objects_)
        if (g && g->isAlive() && isLoaded(*g) && g->activeInHierarchy_ && g->tag_ == tag)
            return g.get();
    return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& g : objects_)
        if (g && g->isAlive() && isLoaded(*g) && g->activeInHierarchy_ && g->tag_ == tag)
            out.push_back(g.get());
    return out;
}

GameObject* World::find(const std::string& name) const {
    for (const auto& g : objects_)
        if (g && g->isAlive() && isLoaded(*g) && g->activeInHierarchy_ && g->name_ == name)
            return g.get();
    return nullptr;
}

size_t World::objectCount() const {
    // Destroyed objects leave null slots behind until endOfFrame compacts them, so the holes are
    // subtracted.
    return objects_.size() - objectHoles_;
}

// ---------------------------------------------------------------- component lifecycle

void World::componentAttached(Component& c) {
    // Type lists are kept up to date even during construction, so a component can be listed before
    // its Awake has run.
    for (TypeList* list : typeListOrder_)
        if (list->matches(&c))
            list->add(&c);
    if (constructionDepth_ > 0) {
        deferredWake_.push_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy_) {
        wake(c);
        refreshLiveness(c);
    }
}

void World::componentEnabledChanged(Component& c) {
    if (!c.awoken_)
        return; // wakes (and enables) when its object first becomes active
    refreshLiveness(c);
}

void World::objectActiveChanged(GameObject& g) {
    // Iterate by index: callbacks may add components to this object.
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.destroyPending_ && !g.activeInHierarchy_ && !c.live_)
            continue;
        if (g.activeInHierarchy_ && !c.awoken_) {
            if (constructionDepth_ > 0) {
                // Woken when the scope closes (it may not be on the list yet:
                // its object was inactive when it was added).
                if (std::find(deferredWake_.begin(), deferredWake_.end(), &c) == deferredWake_.end())
                    deferredWake_.push_back(&c);
                continue;
            }
            wake(c);
        }
        if (c.awoken_)
            refreshLiveness(c);
    }
}

void World::wake(Component& c) {
    if (c.awoken_)
        return;
    // Set before the call: an Awake that switches its own object off and on must not be run a
    // second time.
    c.awoken_ = true;
    c.Awake();
}

void World::refreshLiveness(Component& c) {
    // A component waiting for destruction cannot go live any more, but one that is live already
    // stays so until it is destroyed or switched off.
    bool shouldLive = c.awoken_ && c.enabled_ && c.owner_->activeInHierarchy_ && c.isAlive() &&
                      !(c.destroyPending_ && !c.live_);
    if (shouldLive && !c.live_)
        goLive(c);
    else if (!shouldLive && c.live_)
        goDead(c);
}

void World::goLive(Component& c) {
    // Set before OnEnable, so that a nested liveness check from inside the callback does not enter
    // here again.
    c.live_ = true;
    // Start is queued once in a component's life. One that was switched off and on again while
    // still in the queue needs neither branch, as its entry is still there.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        c.enabledFrame_ = time_.frameCount();
        c.startOrder_ = nextStartOrder_++;
        startQueue_.push_back(&c);
    } else if (c.parkSlot_ >= 0) {
        // Back among the waiting ones, at its old place: those that started
        // since are gone from the queue, which is in the order of startOrder_.
        unparkStart(c);
        const auto at = std::lower_bound(
            startQueue_.begin(), startQueue_.end(), c.startOrder_,
            [](const Component* q, unsigned long long order) { return q->startOrder_ < order; });
        startQueue_.insert(at, &c);
    }
    if (c.wants_ & Component::kWantsUpdate)
        updateList_.add(&c);
    if (c.wants_ & Component::kWantsFixedUpdate)
        fixedList_.add(&c);
    if (c.wants_ & Component::kWantsLateUpdate)
        lateList_.add(&c);
    c.OnEnable();
}

void World::goDead(Component& c) {
    c.live_ = false;
    updateList_.remove(&c);
    fixedList_.remove(&c);
    lateList_.remove(&c);
    stopRoutinesOf(c);
    c.OnDisable();
    // A routine started from OnDisable would outlive the component's enabled time.
    stopRoutinesOf(c);
}

void World::ComponentList::add(Component* c) {
    // The slot stored in the component makes a repeated add harmless and lets remove work without
    // a search.
    if (c->listSlot_[which] >= 0)
        return;
    c->listSlot_[which] = static_cast<int>(items.size());
    items.push_back(c);
}

void World::ComponentList::remove(Component* c) {
    int& slot = c->listSlot_[which];
    if (slot < 0)
        return;
    // Leaves a hole instead of erasing, because step may be walking this list by index. compact()
    // closes the holes later.
    items[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++holes;
}

void World::ComponentList::compact() {
    if (holes == 0)
        return;
    size_t kept = 0;
    for (Component* c : items) {
        if (!c)
            continue;
        // Slots must follow the move: in [A, null, C] C goes from slot 2 to slot 1. Not to be
        // called while the list is being walked.
        c->listSlot_[which] = static_cast<int>(kept);
        items[kept++] = c;
    }
    items.resize(kept);
    holes = 0;
}

// ---------------------------------------------------------------- per-type lists

namespace {
// Creation order: the object's place in the world, then the component's.
bool madeBefore(const Component* a, const Component* b, size_t slotA, size_t slotB) {
    if (slotA != slotB)
        return slotA < slotB;
    // Components of the same object share its slot, so the instance id decides between them.
    return a->instanceId() < b->instanceId();
}
} // namespace

void World::TypeList::add(Component* c) {
    if (places.count(c))
        return;
    // Comparing with the last item is enough: a newcomer made after it keeps a sorted list sorted.
    if (!items.empty()) {
        const Component* last = items.back();
        if (madeBefore(c, last, c->gameObject().worldSlot_, last->gameObject().worldSlot_))
            sorted = false;
    }
    places[c] = items.size();
    items.push_back(c);
}

void World::TypeList::remove(Component* c) {
    auto it = places.find(c);
    if (it == places.end())
        return;
    const size_t place = it->second;
    places.erase(it);
    // Fills the gap with the last item, so nothing else has to move: removing B from [A, B, C, D]
    // gives [A, D, C]. That breaks creation order, which sort() restores.
    if (place + 1 != items.size()) {
        items[place] = items.back();
        places[items[place]] = place;
        sorted = false;
    }
    items.pop_back();
}

void World::TypeList::sort() {
    std::sort(items.begin(), items.end(), [](const Component* a, const Component* b) {
        return madeBefore(a, b, a->gameObject().worldSlot_, b->gameObject().worldSlot_);
    });
    // Sorting moves the items, so the index that remove relies on has to be rebuilt.
    for (size_t i = 0; i < items.size(); ++i)
        places[items[i]] = i;
    sorted = true;
}

// Scans all objects once; from then on componentAttached and unlistType keep the list current.
// Expects a type that has no list yet.
World::TypeList& World::buildTypeList(std::type_index type, bool (*matches)(Component*)) const {
    auto list = std::make_unique<TypeList>();
    list->matches = matches;
    for (const auto& g : objects_) {
        if (!g || !g->isAlive())
            continue;
        for (const auto& c : g->components_)
            if (c->isAlive() && matches(c.get()))
                list->add(c.get());
    }
    // The list lives on the heap, so this reference and the pointer in typeListOrder_ stay valid
    // when the unique_ptr moves into the map.
    TypeList& ref = *list;
    typeListOrder_.push_back(&ref);
    typeLists_.emplace(type, std::move(list));
    return ref;
}

void World::unlistType(Component& c) {
    for (TypeList* list : typeListOrder_)
        if (list->matches(&c))
            list->remove(&c);
}

void World::destroyComponentNow(Component& c) {
    if (!c.isAlive())
        return;
    c.destroyPending_ = true;
    // The order is fixed: OnDisable if live, then OnDestroy if it ever woke, then removal from
    // every list that holds a pointer to it.
    if (c.live_)
        goDead(c);
    stopRoutinesOf(c);
    if (c.awoken_)
        c.OnDestroy();
    stopRoutinesOf(c);
    forgetStart(c);
    deferredWake_.erase(std::remove(deferredWake_.begin(), deferredWake_.end(), &c), deferredWake_.end());
    updateList_.remove(&c);
    fixedList_.remove(&c);
    lateList_.remove(&c);
    unlistType(c);
    c.markDead();
    auto& comps = c.owner_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            // Frees the component, so c must not be touched after this.
            comps.erase(it);
            break;
        }
}

void World::destroyNow(GameObject& g) {
    if (!g.isAlive())
        return;
    g.destroyPending_ = true;
    // Children go first, then the object's own components.
    for (GameObject* child : std::vector<GameObject*>(g.children_))
        destroyNow(*child);
    // All components are switched off before the first OnDestroy, so none of these callbacks meets
    // a live sibling that was there when the loop began.
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        c.destroyPending_ = true;
        if (c.live_)
            goDead(c);
    }
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        stopRoutinesOf(c);
        if (c.awoken_)
            c.OnDestroy();
        stopRoutinesOf(c);
    }
    releaseObject(g);
}

// Drops every pointer the world keeps to the components and the object, then frees the object. The
// callbacks must have run by now.
void World::releaseObject(GameObject& g) {
    for (auto& c : g.components_) {
        Component* raw = c.get();
        forgetStart(*raw);
        deferredWake_.erase(std::remove(deferredWake_.begin(), deferredWake_.end(), raw),
                            deferredWake_.end());
        updateList_.remove(raw);
        fixedList_.remove(raw);
        lateList_.remove(raw);
        unlistType(*raw);
        raw->markDead();
    }
    if (g.parent_) {
        auto& siblings = g.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &g), siblings.end());
        g.parent_ = nullptr;
    }
    g.markDead();
    size_t slot = g.worldSlot_;
    if (slot < objects_.size() && objects_[slot].get() == &g) {
        // The slot is emptied, not erased, so the other objects keep their worldSlot_ and walks by
        // index stay in place.
        objects_[slot].reset();
        ++objectHoles_;
    }
}

// ---------------------------------------------------------------- loop

void World::step(double frameSeconds) {
    if (frameSeconds < 0)
        frameSeconds = 0;
    for (auto& s : systems_)
        s->frameBegin(frameSeconds);
    time_.frameCount_++;
    time_.unscaledDeltaTime_ = static_cast<float>(frameSeconds);
    time_.realTime_ += frameSeconds;
    // A stalled frame of 2 s at time scale 1 moves game time by 1/3 s only, while real time and
    // the unscaled delta keep the full 2 s. The cap applies before the scale, so scale 2 gives 2/3
    // s.
    double dt = std::min(frameSeconds, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.deltaTime_ = static_cast<float>(dt);
    time_.time_ += dt;

    runStarts();

    // Physics catches up in fixed steps: with a step of 0.02 s, a first frame of 0.05 s runs two
    // and carries 0.01 s over. A short frame may run none.
    while (time_.time_ - time_.fixedTime_ >= time_.fixedDeltaTime_ - kTimeEpsilon) {
        time_.fixedTime_ += time_.fixedDeltaTime_;
        runPhysicsStep();
    }

    // Walk by index up to the length at the start: components enabled during
    // the walk wait for the next frame; ones not started yet wait for their Start.
    for (size_t i = 0, n = updateList_.items.size(); i < n; ++i) {
        Component* c = updateList_.items[i];
        // A null entry is a component that went dead during this frame.
        if (!c || !c->started_)
            continue;
        c->Update();
        // The bit is read again after the call, so a component that no longer wants updates leaves
        // the list. Removing one that is already gone does nothing.
        if (!(c->wants_ & Component::kWantsUpdate))
            updateList_.remove(c);
    }

    resumeRoutines();

    for (auto& s : systems_)
        s->frameUpdate(time_.deltaTime_, time_.unscaledDeltaTime_);

    // The length is taken after Update and the routines, so started components enabled by them
    // still get a LateUpdate in this frame.
    for (size_t i = 0, n = lateList_.items.size(); i < n; ++i) {
        Component* c = lateList_.items[i];
        if (!c || !c->started_)
            continue;
        c->LateUpdate();
        if (!(c->wants_ & Component::kWantsLateUpdate))
            lateList_.remove(c);
    }

    endOfFrame();
}

void World::parkStart(Component& c) {
    // Parked components are out of the queue, so runStarts does not look at them every frame. The
    // slot allows removal without a search.
    c.parkSlot_ = static_cast<int>(parkedStarts_.size());
    parkedStarts_.push_back(&c);
}

void World::unparkStart(Component& c) {
    const auto slot = static_cast<size_t>(c.parkSlot_);
    Component* last = parkedStarts_.back();
    parkedStarts_[slot] = last;
    last->parkSlot_ = static_cast<int>(slot);
    parkedStarts_.pop_back();
    // Has to come last: when c is itself the last entry, the line above has just given it a slot
    // again.
    c.parkSlot_ = -1;
}

// A component going away no longer waits for its Start, in the queue or aside.
void World::forgetStart(Component& c) {
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), &c), startQueue_.end());
    if (c.parkSlot_ >= 0)
        unparkStart(c);
}

void World::runStarts() {
    // Take the ready ones off the queue in one pass; a Start may queue more
    // (they start next frame) or destroy others (that waits for the end of the frame).
    std::vector<Component*>& ready = startsReady_; // kept between frames: no allocation
    ready.clear();
    size_t kept = 0;
    for (Component* c : startQueue_) {
        // A component enabled in frame 7 starts in frame 8 at the earliest. The ready ones leave
        // the queue before the first Start runs, since a Start may append to it.
        if (c->enabledFrame_ < time_.frameCount_ && c->live_ && !c->started_)
            ready.push_back(c);
        else if (!c->live_ && !c->started_)
            parkStart(*c); // switched off: starts once it is switched on again
        else
            startQueue_[kept++] = c; // not yet
    }
    startQueue_.resize(kept);
    for (Component* c : ready) {
        if (!c->isAlive() || c->started_)
            continue;
        if (!c->live_) { // disabled by an earlier Start: starts once it is enabled again
            // A new number puts it behind those queued so far when it returns. startQueued_ stays
            // true, which sends goLive to the parked branch.
            c->startOrder_ = nextStartOrder_++;
            parkStart(*c);
            continue;
        }
        // Set before Start, so that switching the component off and on from inside it does not
        // queue a second Start.
        c->started_ = true;
        c->startQueued_ = false;
        c->Start();
    }
}

void World::runPhysicsStep() {
    // While this is set, Time::time() and deltaTime() report the fixed step's values to the
    // callbacks and systems below.
    time_.inFixedStep_ = true;
    for (auto& s : systems_)
        s->beforePhysicsStep();
    for (size_t i = 0, n = fixedList_.items.size(); i < n; ++i) {
        Component* c = fixedList_.items[i];
        if (!c || !c->started_)
            continue;
        c->FixedUpdate();
        if (!(c->wants_ & Component::kWantsFixedUpdate))
            fixedList_.remove(c);
    }
    for (auto& s : systems_)
        s->physicsStep(static_cast<float>(time_.fixedDeltaTime_));
    time_.inFixedStep_ = false;
}

void World::deliverTriggerEnter(Component& c, Collider& other) {
    // An earlier callback of the same step may have switched this component off.
    if (!c.live_)
        return;
    c.OnTriggerEnter(other);
}

void World::endOfFrame() {
    // Destruction may ask for more destruction (OnDestroy destroying others): loop until calm.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroyObjects_);
        std::vector<Component*> components;
        components.swap(pendingDestroyComponents_);
        // Destroying one entry may take a later one with it, such as a child queued together with
        // its parent, so every entry is held by a Ref and tested before use.
        std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
        std::vector<Ref<Component>> crefs(components.begin(), components.end());
        for (auto& c : crefs)
            if (c)
                destroyComponentNow(*c);
        for (auto& g : refs)
            if (g)
                destroyNow(*g);
    }
    // The frame's walks are over, so slots may change now.
    updateList_.compact();
    fixedList_.compact();
    lateList_.compact();
    // Compacts only when there are many holes and they are more than half: 101 holes in 200 slots
    // qualify, 65 do not. The order is kept, so sorted type lists stay sorted.
    if (objectHoles_ > 64 && objectHoles_ * 2 > objects_.size()) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->worldSlot_ = i;
        objectHoles_ = 0;
    }
    // Finished routines leave the list here and not earlier, because resumeRoutines walks it by
    // index. A RoutineHandle still held elsewhere keeps its state alive.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                    routines_.end());
    for (auto& s : systems_)
        s->endOfFrame();
    // Comes last, when the lists are compact and the systems have ended their frame.
    if (pendingLoad_ >= 0)
        performSceneLoad(pendingLoad_);
}

void World::runFrames(int count, double frameSeconds) {
    for (int i = 0; i < count && !quitting_; ++i)
        step(frameSeconds);
}

void World::runSeconds(double seconds, double frameSeconds) {
    // Rounds up to whole frames: 0.05 s at 0.02 s gives 3. The small subtraction keeps a quotient
    // like 7.000000000000001 from costing an eighth frame. frameSeconds must be above zero.
    int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9));
    runFrames(frames, frameSeconds);
}

// ---------------------------------------------------------------- application

void World::setApplicationPaused(bool paused) {
    // Repeating the current state is ignored, so callbacks and handlers hear changes only.
    if (paused == applicationPaused_)
        return;
    applicationPaused_ = paused;
    for (auto& g : objects_) {
        if (!g || !g->isAlive())
            continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.live_)
                c.OnApplicationPause(paused);
        }
    }
    for (auto& h : pauseHandlers_)
        h(paused);
}

void World::quit() {
    if (quitting_)
        return;
    // Set before the callbacks, so a quit() from inside one returns at once. A frame in progress
    // still runs to its end; runFrames then stops.
    quitting_ = true;
    for (auto& g : objects_) {
        if (!g || !g->isAlive())
            continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            // Unlike the pause callback, this one also reaches disabled components, provided they
            // once woke.
            if (c.awoken_ && c.isAlive())
                c.OnApplicationQuit();
        }
    }
    for (auto& h : quitHandlers_)
        h();
}

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    // From here on the world owns the coroutine frame, and each path below must destroy it or
    // store it.
    Routine::Handle h = routine.release();
    if (!h)
        return {};
    if (!owner.live_) {
        Log::warning("Routine couldn't be started because the component is inactive or disabled", &owner);
        h.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    // Listed before the first run, so that stopRoutinesOf finds the routine if it disables its own
    // component right away.
    routines_.push_back(state);
    resume(*state); // runs at once up to its first wait
    return RoutineHandle(state);
}

void World::resume(RoutineState& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    // A routine that has ended stays suspended at its final point, so done() can be asked and
    // finish() can free the frame.
    if (s.stopRequested || s.handle.done())
        finish(s);
}

void World::finish(RoutineState& s) {
    if (s.finished)
        return;
    s.finished = true;
    // A running coroutine cannot be destroyed, as when a routine stops itself. The request is
    // noted, finished is taken back, and resume() calls here again after the next suspension.
    if (s.running) {
        s.stopRequested = true; // destroyed once it suspends
        s.finished = false;
        return;
    }
    if (s.handle)
        s.handle.destroy();
    s.handle = nullptr;
}

void World::stopRoutine(const RoutineHandle& handle) {
    if (handle.state() && !handle.state()->finished)
        finish(*handle.state());
}

void World::stopRoutinesOf(const Component& owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto& s = routines_[i];
        if (s->owner == &owner && !s->finished)
            finish(*s);
    }
}

size_t World::runningRoutineCount() const {
    size_t n = 0;
    for (auto& s : routines_)
        if (!s->finished && !s->stopRequested)
            ++n;
    return n;
}

void World::resumeRoutines() {
    // Routines started during this walk have already run to their first wait and are not visited
    // until the next frame.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        // Holds its own reference, because a resumed routine may start others and make the vector
        // reallocate.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopRequested || !s->handle)
            continue;
        RoutineWait& w = s->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::None:
            // No wait was recorded, for instance after awaiting a plain std::suspend_always; the
            // routine goes on at the next pass.
            ready = true;
            break;
        case RoutineWait::Kind::Frame:
            ready = time_.frameCount_ > w.frame;
            break;
        case RoutineWait::Kind::GameTime:
            // At time scale 0 game time stands still and this wait lasts until the scale rises;
            // the real-time wait below is not affected.
            ready = time_.frameCount_ > w.frame && time_.time_ >= w.deadline - kTimeEpsilon;
            break;
        case RoutineWait::Kind::RealTime:
            ready = time_.frameCount_ > w.frame && time_.realTime_ >= w.deadline - kTimeEpsilon;
            break;
        case RoutineWait::Kind::Until:
            ready = time_.frameCount_ > w.frame && (!w.condition || w.condition());
            break;
        case RoutineWait::Kind::Routine:
            // A waiter placed after the awaited routine in the list goes on in the same pass in
            // which that one ends, a waiter placed before it in the next frame.
            ready = !w.other || w.other->finished;
            break;
        }
        if (s->finished || s->stopRequested)
            continue; // the condition may have stopped it
        if (ready) {
            // Cleared before resuming, since the routine writes its next wait into the same
            // record.
            w = RoutineWait{};
            resume(*s);
        }
    }
}

} // namespace engine
