#pragma once
// What Text and Image share: a colour (RGBA, 0..1) the renderer tints with.
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

} // namespace engine
