#pragma once
// Base of everything the engine can destroy (scene objects and components),
// and Ref<T>, the reference that compares equal to none once its target has
// been destroyed.
//
// Every live object holds a slot in one table of generation counters; a
// reference is the object's address plus its slot and the generation the slot
// had when the object took it (an ObjectHandle, like ColliderId and TweenId).
// Destroying the object bumps the slot's generation, so every handle to it
// reads as none from then on, and the slot goes back for reuse. Nothing is
// allocated per object or per reference, and copying a reference is copying
// sixteen bytes.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

namespace object_detail {
// Generation of each slot; a slot's generation changes when its object dies.
// Initialised before any other static, so it outlives every object.
inline constinit std::vector<uint32_t> slotGenerations;
} // namespace object_detail

// Names one object for as long as it lives; afterwards alive() is false for
// good, even when the slot holds a newer object.
struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0: no object

    bool alive() const { return generation != 0 && object_detail::slotGenerations[slot] == generation; }
    // Distinct for every object ever made (until a slot is reused 2^32 times).
    uint64_t identity() const { return (static_cast<uint64_t>(slot) << 32) | generation; }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed the object.
    bool isAlive() const { return alive_; }
    // True from the moment Destroy was asked for.
    bool isDestroyPending() const { return destroyPending_; }
    // This object's handle; it reads as dead once the engine destroyed the object.
    ObjectHandle handle() const { return handle_; }
    uint64_t instanceId() const { return id_; }

    // Name used in log lines; scene objects return their name, components
    // the name of their scene object.
    virtual const std::string& objectName() const;

protected:
    friend class World;
    // Ends the object's life for every handle to it (once; later calls do nothing).
    void markDead();
    bool destroyPending_ = false;

private:
    ObjectHandle handle_;
    bool alive_ = true;
    uint64_t id_;
};

// A weak reference: behaves like a pointer while the target lives and like
// nullptr afterwards ("a destroyed reference compares as none").
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()), handle_(other.get() ? other.handle() : ObjectHandle{}) {}

    T* get() const { return ptr_ && handle_.alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    // The handle of the object this reference was made from (kept after it died).
    const ObjectHandle& handle() const { return handle_; }
    void reset() {
        ptr_ = nullptr;
        handle_ = ObjectHandle{};
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

} // namespace engine
