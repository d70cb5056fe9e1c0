#pragma once
// The engine: scene objects and components, scenes, the clock and the game loop.
//
// One frame (World::step) runs, in this order:
//   1. the clock advances (game time by the scaled frame time, real time by the
//      real frame time; headless runs use a fixed 1/60 s frame for both);
//   2. Start of every component enabled before this frame that has not started;
//   3. as many physics steps of a fixed 0.02 s as the game time needs; each one
//      runs the systems' beforePhysicsStep (colliders move to their
//      transforms), FixedUpdate on every component, then the systems'
//      physicsStep (colliders move again, the collision step runs and the
//      trigger contacts that began are delivered: OnTriggerEnter on the
//      components of both objects);
//   4. Update of every component;
//   5. routines whose wait is over resume, in the order they were started;
//   6. the systems' per-frame work (the tweens advance by game time);
//   7. LateUpdate of every component;
//   8. end of frame: objects and components asked to be destroyed are destroyed
//      (components before objects, children before their parents, repeated
//      while OnDestroy asks for more), then a requested scene load happens.
//
// Order within a phase: Start, FixedUpdate, Update and LateUpdate go through
// the components in the order they were enabled (the order of their OnEnable
// calls); a component disabled and enabled again moves to the end. Systems run
// in the order they were added.
//
// Changes made from inside a frame:
// - A component created (or enabled for the first time) during a frame takes
//   part from the next frame on: its Awake and OnEnable run at once, its Start
//   at the beginning of the next frame, and its FixedUpdate, Update and
//   LateUpdate only after that Start. This holds in every phase, including a
//   physics step or a trigger delivery: the new component is queued for the
//   next frame and receives no per-frame call of the step it was created in.
//   Trigger contacts are not per-frame calls: one that begins with a new
//   component's collider is delivered to it (from its OnEnable on, before its
//   Start), so that no contact is lost.
// - A started component enabled again during a frame joins the phases of this
//   frame that have not run yet (the list being walked is not extended: one
//   enabled during Update gets its next Update in the next frame).
// - A component disabled during a frame receives no further call from the
//   moment OnDisable ran.
// - Destruction waits for the end of the frame; until then the object works.
// - Taking a component off the per-frame lists (disable, destroy) costs the
//   same for any number of components; the lists close their gaps at the end
//   of the frame.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace engine {

class Scene;
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }

private:
    friend class World;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    int handle_ = 0;
};

// An engine-wide service that takes part in the loop (physics, tweens, ...).
class System {
public:
    virtual ~System() = default;
    // At the very start of a frame, before the clock advances: frameSeconds
    // is the real time the frame was given; time().frameCount() still counts
    // the frames before this one.
    virtual void frameBegin(double frameSeconds) { (void)frameSeconds; }
    // Before the FixedUpdate calls of one physics step.
    virtual void beforePhysicsStep() {}
    // After the FixedUpdate calls of one physics step.
    virtual void physicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // After the routines of a frame; deltaTime is the frame's game time.
    virtual void frameUpdate(float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    // After the end-of-frame destruction.
    virtual void endOfFrame() {}
    // Before the objects of the old scene are destroyed by a scene load.
    virtual void sceneUnloading() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this program (the most recently created one still alive).
    static World& current();
    static World* currentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // ---- scenes ----
    // Adds a scene to the build list; its build index is its place in the list.
    void registerScene(const std::string& name, const std::string& path, SceneBuilder build);
    int sceneCount() const { return static_cast<int>(buildScenes_.size()); }
    // "" when index is out of range.
    std::string scenePathByBuildIndex(int index) const;
    std::string sceneNameByBuildIndex(int index) const;
    int buildIndexOf(const std::string& name) const;
    // Loads at the end of the current frame. Unknown names and indices log an
    // error and load nothing.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    // Loads at once (start-up and tests; not from inside a frame).
    void loadSceneNow(const std::string& name);
    const Scene& activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingLoad_ >= 0; }
    // Game time at which the active scene was loaded.
    double sceneLoadTime() const { return sceneLoadTime_; }

    // ---- objects ----
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    void destroy(Object* object);
    void dontDestroyOnLoad(GameObject* object);

    // While a construction scope is open, Awake and OnEnable of new components
    // wait until the outermost scope closes, so that a scene or template can set
    // up its objects first (as a scene editor would have).
    void beginConstruction();
    void endConstruction();
    bool constructing() const { return constructionDepth_ > 0; }

    // Every component of type T on objects of the loaded scenes, in creation order
    // (objects in the order they were made, then each object's components in
    // the order they were added). A type asked for every frame declares
    //     static constexpr bool kListedByWorld = true;
    // and the world keeps a list of its components (built on the first ask),
    // so the ask no longer walks every object.
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    GameObject* find(const std::string& name) const;
    size_t objectCount() const;

    // ---- loop ----
    // One frame of frameSeconds real seconds (game time: × timeScale, capped).
    void step(double frameSeconds);
    void runFrames(int count, double frameSeconds = 1.0 / 60.0);
    void runSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
    // Called by the physics system after each step with the contacts that began.
    void deliverTriggerEnter(Component& a, Collider& other);

    // ---- application ----
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }
    // Runs OnApplicationQuit everywhere and the quit handlers, once.
    void quit();
    bool quitting() const { return quitting_; }
    void addQuitHandler(std::function<void()> handler) { quitHandlers_.push_back(std::move(handler)); }
    void addPauseHandler(std::function<void(bool)> handler) { pauseHandlers_.push_back(std::move(handler)); }
    // Whether something draws this world's frames (the windowed program says
    // so once its window is open). Work that only changes what is drawn, such
    // as a tween set drawn-only, is skipped while nothing does.
    void setFramesDrawn(bool drawn) { framesDrawn_ = drawn; }
    bool framesDrawn() const { return framesDrawn_; }

    // ---- systems ----
    template <class T> T& addSystem(std::unique_ptr<T> system);
    template <class T> T* system() const;

    // ---- routines ----
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopRoutinesOf(const Component& owner);
    size_t runningRoutineCount() const;

    // Called by GameObject and Component; not for game code.
    void componentAttached(Component& c);
    void componentEnabledChanged(Component& c);
    void objectActiveChanged(GameObject& g);

private:
    struct BuildScene {
        std::string name, path;
        SceneBuilder build;
    };
    // A per-frame list: removal leaves a gap (constant time), closed at the end of the frame.
    struct ComponentList {
        explicit ComponentList(int which) : which(which) {}
        int which; // index into Component::listSlot_
        std::vector<Component*> items;
        size_t holes = 0;
        void add(Component* c);
        void remove(Component* c);
        void compact();
    };
    // The components of one type listed by the world (see findObjectsOfType).
    struct TypeList {
        bool (*matches)(Component*) = nullptr;
        std::vector<Component*> items;
        std::unordered_map<Component*, size_t> places;
        bool sorted = true;
        void add(Component* c);
        void remove(Component* c);
        void sort();
    };
    template <class T> static bool isOfType(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
    // The list of T, built from every object on first use and kept up to date after.
    template <class T> const std::vector<Component*>& typeList() const;
    TypeList& buildTypeList(std::type_index type, bool (*matches)(Component*)) const;
    void unlistType(Component& c);
    template <class T>
    static void listedRange(const std::vector<Component*>& items, bool includeInactive, const World& w,
                            std::vector<T*>& out, bool firstOnly);

    void wake(Component& c);
    void goLive(Component& c);
    void goDead(Component& c);
    void refreshLiveness(Component& c);
    void destroyNow(GameObject& g);
    void destroyComponentNow(Component& c);
    void runStarts();
    void runPhysicsStep();
    void resumeRoutines();
    void endOfFrame();
    void performSceneLoad(int buildIndex);
    void releaseObject(GameObject& g);
    bool isLoaded(const GameObject& g) const {
        return g.sceneHandle_ == -1 || g.sceneHandle_ == activeScene_.handle_;
    }
    void resume(RoutineState& s);
    void finish(RoutineState& s);

    Time time_;
    std::vector<BuildScene> buildScenes_;
    Scene activeScene_;
    int nextSceneHandle_ = 1;
    int pendingLoad_ = -1;
    double sceneLoadTime_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_; // null slots after release
    size_t objectHoles_ = 0;
    std::vector<GameObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    std::vector<Component*> deferredWake_;
    int constructionDepth_ = 0;

    ComponentList updateList_{0}, fixedList_{1}, lateList_{2};
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeList>> typeLists_;
    mutable std::vector<TypeList*> typeListOrder_;
    // Components waiting for their Start, in the order they were queued.
    // Those switched off before they started (the parts of a pool not handed
    // out) are put aside, so that a frame looks only at those that can start;
    // one switched on again goes back to its old place.
    std::vector<Component*> startQueue_;
    std::vector<Component*> parkedStarts_;
    unsigned long long nextStartOrder_ = 0;
    std::vector<Component*> startsReady_; // scratch of runStarts, kept so that frames allocate nothing
    void parkStart(Component& c);
    void unparkStart(Component& c);
    void forgetStart(Component& c);
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool resumingRoutines_ = false;

    std::vector<std::unique_ptr<System>> systems_;
    // By system type number (systemTypeNumber<T>()); nullptr where none was added.
    std::vector<System*> systemsByType_;

    bool applicationPaused_ = false;
    bool quitting_ = false;
    bool framesDrawn_ = false;
    std::vector<std::function<void()>> quitHandlers_;
    std::vector<std::function<void(bool)>> pauseHandlers_;
    World* previous_ = nullptr;
};

template <class T> const std::vector<Component*>& World::typeList() const {
    auto it = typeLists_.find(std::type_index(typeid(T)));
    TypeList& list = it != typeLists_.end() ? *it->second : buildTypeList(typeid(T), &isOfType<T>);
    if (!list.sorted)
        list.sort();
    return list.items;
}

template <class T>
void World::listedRange(const std::vector<Component*>& items, bool includeInactive, const World& w,
                        std::vector<T*>& out, bool firstOnly) {
    for (Component* c : items) {
        const GameObject& g = *c->owner_;
        if (!w.isLoaded(g))
            continue;
        if (!includeInactive && !(g.activeInHierarchy() && c->enabled()))
            continue;
        out.push_back(static_cast<T*>(c));
        if (firstOnly)
            return;
    }
}

template <class T> std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (requires { T::kListedByWorld; }) {
        listedRange(typeList<T>(), includeInactive, *this, out, false);
        return out;
    }
    for (const auto& g : objects_) {
        if (!g || !g->isAlive() || !isLoaded(*g))
            continue;
        if (!includeInactive && !g->activeInHierarchy())
            continue;
        for (const auto& c : g->components_) {
            T* t = dynamic_cast<T*>(c.get());
            if (!t)
                continue;
            if (!includeInactive && !c->enabled())
                continue;
            out.push_back(t);
        }
    }
    return out;
}

template <class T> T* World::findObjectOfType(bool includeInactive) const {
    if constexpr (requires { T::kListedByWorld; }) {
        std::vector<T*> out;
        listedRange(typeList<T>(), includeInactive, *this, out, true);
        return out.empty() ? nullptr : out.front();
    }
    for (const auto& g : objects_) {
        if (!g || !g->isAlive() || !isLoaded(*g))
            continue;
        if (!includeInactive && !g->activeInHierarchy())
            continue;
        for (const auto& c : g->components_)
            if (T* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled()))
                return t;
    }
    return nullptr;
}

namespace world_detail {
int newSystemTypeNumber();
// Each system type gets a small number on first use, so that finding a
// world's system (asked for by every ray and every plume check) is an index
// into a short array, not a hash of the type's name.
template <class T> int systemTypeNumber() {
    static const int number = newSystemTypeNumber();
    return number;
}
} // namespace world_detail

template <class T> T& World::addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    const size_t number = size_t(world_detail::systemTypeNumber<T>());
    if (systemsByType_.size() <= number)
        systemsByType_.resize(number + 1, nullptr);
    systemsByType_[number] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

template <class T> T* World::system() const {
    const size_t number = size_t(world_detail::systemTypeNumber<T>());
    return number < systemsByType_.size() ? static_cast<T*>(systemsByType_[number]) : nullptr;
}

// RAII construction scope.
class ConstructionScope {
public:
    explicit ConstructionScope(World& w) : world_(w) { world_.beginConstruction(); }
    ~ConstructionScope() { world_.endConstruction(); }

private:
    World& world_;
};

} // namespace engine
