#pragma once
// Base of everything the engine can destroy (scene objects and components),
// and Ref<T>, the reference that compares equal to none once its target has
// been destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it; cleared when the engine
// really destroys the object (at the end of the frame in which Destroy was
// asked for).
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed the object.
    bool isAlive() const { return token_->alive; }
    // True from the moment Destroy was asked for.
    bool isDestroyPending() const { return destroyPending_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    uint64_t instanceId() const { return id_; }

    // Name used in log lines; scene objects return their name, components
    // the name of their scene object.
    virtual const std::string& objectName() const;

protected:
    friend class World;
    void markDead() { token_->alive = false; }
    bool destroyPending_ = false;

private:
    std::shared_ptr<LifeToken> token_;
    uint64_t id_;
};

// A weak reference: behaves like a pointer while the target lives and like
// nullptr afterwards ("a destroyed reference compares as none").
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.get() ? other.token() : nullptr) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    void reset() { ptr_ = nullptr; token_.reset(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

} // namespace engine
