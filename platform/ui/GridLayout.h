#pragma once
// Lays the active children of an element out in a grid of equal cells,
// centred in the element: rows of `portraitColumns` cells on portrait screens
// and `landscapeColumns` on landscape ones, a shorter last row centred too.
// While this component is enabled each active child's rectangle is its cell
// (cellSize, in canvas units, apart by spacing) whatever the child's own
// anchors say. It is read each time the layout is, so children added later
// and a turned screen are laid out at once.
#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class GameObject;

class GridLayout : public Component {
public:
    glm::vec2 cellSize{200.0f};
    glm::vec2 spacing{20.0f};
    int portraitColumns = 4;
    int landscapeColumns = 6;

    // Columns for the current orientation (at least 1).
    int columns() const;
    // The cell of a child inside the grid's rectangle; nothing for an
    // inactive object or one that is not a child of the grid.
    std::optional<UiRect> cellOf(const GameObject& child, const UiRect& gridRect) const;
};

} // namespace engine
