/*
 * Keeps active state, parent links and scene handles consistent through a subtree of objects, and
 * tells the world when an object's effective active state changes. setActive() and setParent()
 * both finish with refreshActiveInHierarchy(), which combines the parent's state with the object's
 * own flag and carries the result down to the children. Components come in through attach(), which
 * makes the object their owner before the world hears of them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(const std::string& name, GameObject* parent) {
    return World::current().createObject(name, parent);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warning("Layer " + std::to_string(layer) + " is outside 0..31; the object keeps layer " +
                         std::to_string(layer_),
                     this);
        return;
    }
    if (layer_ == layer)
        return;
    layer_ = layer;
    transform_.notifyWatch();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // A root object has no parent to hold it back, so it counts as having an active one.
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Only a change in the effective state is reported: switching on a child of an inactive parent
    // leaves this false, and the world hears nothing until the parent is switched on.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        world_.objectActiveChanged(*this);
    }
    // Read the flag again for each child: a callback above may have switched
    // this object off again.
    for (GameObject* child : std::vector<GameObject*>(children_))
        child->refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // Finding this object among the new parent's ancestors means the move would close a loop, and
    // walks up or down the tree would then never end.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::error("Cannot make an object a child of itself or of its own child", this);
            return;
        }
    }
    // Read while the old parent is still linked; the restore below needs the world values from
    // before the move.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    transform_.markChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        // The whole moved subtree now belongs to the parent's scene.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->sceneHandle_ = parent_->sceneHandle_;
            for (GameObject* child : g->children_)
                stack.push_back(child);
        }
    }
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. An
        // axis where the parent's scale is 0 keeps the world value, which avoids dividing by zero.
        transform_.setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                           ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    // The reference taken above stays valid, because the move passes on ownership without
    // relocating the component.
    components_.push_back(std::move(c));
    world_.componentAttached(ref);
}

void destroy(Object* object) {
    if (object)
        World::current().destroy(object);
}

void dontDestroyOnLoad(GameObject* object) {
    if (object)
        World::current().dontDestroyOnLoad(object);
}

} // namespace engine
