#pragma once
// A scene object: name, tag, layer, active flag, parent and children, a
// transform and its components. Create objects through GameObject::create
// (or World::createObject); destroy them through engine::destroy, which takes
// effect at the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class World;

class GameObject : public Object {
public:
    // Creates an object in the active scene (or under parent, in the parent's scene).
    static GameObject* create(const std::string& name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& objectName() const override { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& t) { tag_ = t; }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    // 0 to 31; the physics queries filter on it.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object (with its children) under parent, or to the root for
    // nullptr. The moved objects join the parent's scene (surviving scene loads
    // when the parent does); at the root they keep the scene they had.
    void setParent(GameObject* parent, bool worldPositionStays = true);

    // The scene this object belongs to (-1: the survive-scene-loads scene).
    int sceneHandle() const { return sceneHandle_; }
    bool survivesSceneLoads() const { return sceneHandle_ == -1; }

    template <class T, class... Args> T* addComponent(Args&&... args);

    template <class T> T* getComponent() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    // This object first, then its children depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string name);
    void attach(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy(bool parentActive);

    World& world_;
    // What a move and a collider's sync read come first, within the object's
    // first two cache lines; the names and lists after them.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    Transform transform_{*this};
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int sceneHandle_ = 0;
    size_t worldSlot_ = 0;
};

// Asks the engine to destroy a scene object (with its children) or a component
// at the end of the current frame. Until then it still works; afterwards every
// Ref to it compares equal to none. Destroying twice is harmless.
void destroy(Object* object);
// Marks a root object (and so its children) to survive scene loads.
void dontDestroyOnLoad(GameObject* object);

template <class T, class... Args> T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
}

template <class T> T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    return nullptr;
}

template <class T> void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (GameObject* child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    getComponents<T>(out);
    for (GameObject* child : children_)
        child->getComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace engine

#include "platform/core/Component.h"
