#pragma once
// Base of all game behaviour. The engine calls the hooks below at fixed
// moments; see World.h for the order of one frame.
//
//   Awake        when the component is created on an active object (or when its
//                object first becomes active); once.
//   OnEnable     every time it becomes enabled and active in the hierarchy.
//   Start        once, at the beginning of the first frame after it was first
//                enabled (objects created during a frame start on the next one).
//   FixedUpdate  every physics step (0.02 s of game time), from its Start on.
//   Update       every frame, from its Start on.
//   LateUpdate   every frame, after all Update calls and routines, from its
//                Start on.
//   OnTriggerEnter when a trigger contact with another collider begins.
//   OnDisable    when it stops being enabled and active.
//   OnDestroy    when it is destroyed (after OnDisable), if it had woken.
//
// Per-frame work is opt-in: a component that does not override Update,
// FixedUpdate or LateUpdate leaves that list after its first call.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& objectName() const override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component. It runs at once up to its
    // first wait. An inactive component cannot start routines (a warning is
    // logged and an empty handle returned).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Engine moments; see the table at the top of this file.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Start() {}
    virtual void Update() { wants_ &= ~kWantsUpdate; }
    virtual void FixedUpdate() { wants_ &= ~kWantsFixedUpdate; }
    virtual void LateUpdate() { wants_ &= ~kWantsLateUpdate; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // The application lost or regained focus (paused true/false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    static constexpr unsigned kWantsUpdate = 1, kWantsFixedUpdate = 2, kWantsLateUpdate = 4;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable delivered and not yet OnDisable
    bool startQueued_ = false;
    unsigned wants_ = kWantsUpdate | kWantsFixedUpdate | kWantsLateUpdate;
    long long enabledFrame_ = -1;
    // Waiting for its Start: its place in the world's queue of those (the
    // order in which they were queued), and, while switched off, its slot
    // among the waiting ones put aside (-1: not put aside).
    unsigned long long startOrder_ = 0;
    int parkSlot_ = -1;
    // Place in the world's Update, FixedUpdate and LateUpdate lists (-1: not on it).
    int listSlot_[3] = {-1, -1, -1};
};

} // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
} // namespace engine
