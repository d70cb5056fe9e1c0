#pragma once
// Templates: what a scene editor calls a prefab. A template is a named
// function that builds an object hierarchy; instantiating it builds a fresh
// copy at a position and rotation (optionally under a parent) inside a
// construction scope, so every component is set up before it wakes.
// Content registers its templates by name in the TemplateRegistry.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<GameObject*()>;
    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(build_); }

    // A new copy at the template's own pose (under parent when given, in local space).
    GameObject* instantiate(Transform* parent = nullptr) const;
    // A new copy at a world position and rotation.
    GameObject* instantiate(const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder build_;
};

class TemplateRegistry {
public:
    static void add(const Template& t);
    // nullptr, with an error logged, when no template has that name.
    static const Template* find(const std::string& name);
    static bool has(const std::string& name);
    static void clear();

private:
    static std::map<std::string, Template>& all();
};

} // namespace engine
