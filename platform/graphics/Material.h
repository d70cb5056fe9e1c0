#pragma once
// A material: a name, a main colour (RGBA, 0..1) and an optional picture name
// (skins and sprites; the renderer knows how to draw each name). Renderers
// share materials through shared_ptr, so changing a shared material's colour
// changes every object that uses it (worm colours are blended that way).
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::string picture; // empty: plain colour
    bool transparent = false;

    static std::shared_ptr<Material> make(const std::string& name, const glm::vec4& color) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = color;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
