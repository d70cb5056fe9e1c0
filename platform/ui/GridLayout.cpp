/*
 * Computes a child's grid cell afresh from its position among the active siblings, so nothing is
 * stored that could go stale.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/OrientationLayout.h"

namespace engine {

int GridLayout::columns() const {
    // The minimum of 1 also protects the divisions by the column count in cellOf.
    return std::max(1, OrientationLayout::isLandscape() ? landscapeColumns : portraitColumns);
}

std::optional<UiRect> GridLayout::cellOf(const GameObject& child, const UiRect& gridRect) const {
    if (!child.activeSelf())
        return std::nullopt;
    int index = -1, count = 0;
    for (const GameObject* c : gameObject().children()) {
        // Skipped children take no cell, so the ones after them move up.
        if (!c->activeSelf() || !c->getComponent<RectTransform>())
            continue;
        if (c == &child)
            index = count;
        ++count;
    }
    if (index < 0)
        return std::nullopt;
    const int cols = columns();
    const int rows = (count + cols - 1) / cols;
    const int row = index / cols;
    const int col = index % cols;
    const int inRow = std::min(cols, count - row * cols);
    const glm::vec2 step = cellSize + spacing;
    // Row 0 is the top one, as y points up. With 6 children, 4 columns and a step of 220, index 5
    // is in row 1, column 1 of a row of 2, so its centre is offset by (110, -110).
    const glm::vec2 centre =
        gridRect.center() +
        glm::vec2((static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * step.x,
                  (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * step.y);
    UiRect cell;
    cell.min = centre - cellSize * 0.5f;
    cell.max = centre + cellSize * 0.5f;
    return cell;
}

} // namespace engine
