#pragma once
// Arranges the active children of an element in a grid of equal cells,
// centred in the element: rows of `portraitColumns` cells on portrait screens
// and `landscapeColumns` on landscape ones, a shorter last row centred too.
// Each child's RectTransform becomes a cellSize box; cellSize and spacing are
// in canvas units. Runs when enabled and after every frame's updates, so
// children added later and a turned screen are laid out by the next frame.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

class GridLayout : public Component {
public:
    glm::vec2 cellSize{200.0f};
    glm::vec2 spacing{20.0f};
    int portraitColumns = 4;
    int landscapeColumns = 6;

    // Columns for the current orientation (at least 1).
    int columns() const;
    void arrange();

    void OnEnable() override { arrange(); }
    void LateUpdate() override { arrange(); }
};

} // namespace engine
