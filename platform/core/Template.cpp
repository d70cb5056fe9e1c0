/*
 * Turns named builder functions into live object hierarchies and keeps the templates in one map
 * shared by the program. Both instantiate overloads run the builder inside a ConstructionScope
 * that stays open until they return, so parent and pose are in place before the components wake.
 * With no builder, an error is logged and nullptr returned.
 */
#include "platform/core/Template.h"

#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace engine {

GameObject* Template::instantiate(Transform* parent) const {
    if (!build_) {
        Log::error("Template '" + name_ + "' has nothing to build");
        return nullptr;
    }
    World& world = World::current();
    ConstructionScope scope(world);
    GameObject* root = build_();
    if (root && parent)
        root->setParent(&parent->gameObject(), false);
    return root;
}

GameObject* Template::instantiate(const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent) const {
    if (!build_) {
        Log::error("Template '" + name_ + "' has nothing to build");
        return nullptr;
    }
    World& world = World::current();
    ConstructionScope scope(world);
    GameObject* root = build_();
    if (!root)
        return nullptr;
    if (parent)
        root->setParent(&parent->gameObject(), false);
    // The parent has to be set before this: the setters convert the world pose into the space of
    // the current parent.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    return root;
}

std::map<std::string, Template>& TemplateRegistry::all() {
    static std::map<std::string, Template> templates;
    return templates;
}

void TemplateRegistry::add(const Template& t) {
    // A template already stored under this name is replaced.
    all()[t.name()] = t;
}

const Template* TemplateRegistry::find(const std::string& name) {
    auto it = all().find(name);
    if (it == all().end()) {
        Log::error("No template named '" + name + "'");
        return nullptr;
    }
    // Map entries do not move when others are added, so the pointer holds until clear().
    return &it->second;
}

bool TemplateRegistry::has(const std::string& name) {
    return all().count(name) != 0;
}

void TemplateRegistry::clear() {
    all().clear();
}

} // namespace engine
