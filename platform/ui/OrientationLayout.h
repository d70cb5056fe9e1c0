#pragma once
// Places an element one way on portrait screens and another on landscape
// ones (a square screen counts as portrait): the element's RectTransform is
// set to `portrait` or `landscape` (RectTransform::place: a fixed-size box
// whose pivot sits at the anchor, moved by offset, in canvas units) when the
// component wakes, whenever it is enabled, and after every frame's updates,
// so a turned screen re-lays the element at its next frame. The placement's
// pivot (the centre unless set) is the point of the element at the anchor.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

class OrientationLayout : public Component {
public:
    struct Placement {
        glm::vec2 anchor{0.5f};
        glm::vec2 size{100.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 pivot{0.5f};
    };
    Placement portrait;
    Placement landscape;

    // Whether the program's screen is wider than tall.
    static bool isLandscape();
    // Sets the RectTransform for the current orientation.
    void apply();

    void Awake() override { apply(); }
    void OnEnable() override { apply(); }
    void LateUpdate() override { apply(); }
};

} // namespace engine
