#pragma once
// Places an element one way on portrait screens and another on landscape
// ones (a square screen counts as portrait). While this component is enabled
// the element's RectTransform takes `portrait` or `landscape` instead of its
// own anchors (RectTransform::place: a fixed-size box moved by offset from
// the anchor, in canvas units; the placement's pivot, the centre unless set,
// is the element's point at the anchor). It is read each time the layout is,
// so a turned screen re-lays the element at once.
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
    // The placement for the current orientation.
    const Placement& current() const { return isLandscape() ? landscape : portrait; }
};

} // namespace engine
