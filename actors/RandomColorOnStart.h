#pragma once
// Gives its renderer's own material one random colour at the first frame.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {
class Renderer;
}

class RandomColorOnStart : public engine::Component {
public:
    engine::Renderer* renderer = nullptr;
    int matIndex = 0;
    // Ranges (min, max), each within 0..1.
    glm::vec2 hueMinMax{0.f, 1.f};
    glm::vec2 saturationMinMax{1.f, 1.f};
    glm::vec2 valueMinMax{0.5f, 1.f};

    void Start() override;
};
