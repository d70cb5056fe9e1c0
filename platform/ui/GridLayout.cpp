#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/OrientationLayout.h"
#include "platform/ui/RectTransform.h"

namespace engine {

int GridLayout::columns() const {
    return std::max(1, OrientationLayout::isLandscape() ? landscapeColumns : portraitColumns);
}

void GridLayout::arrange() {
    std::vector<RectTransform*> cells;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf())
            if (RectTransform* layout = child->getComponent<RectTransform>()) cells.push_back(layout);
    if (cells.empty()) return;
    const int count = static_cast<int>(cells.size());
    const int cols = columns();
    const int rows = (count + cols - 1) / cols;
    const glm::vec2 step = cellSize + spacing;
    for (int k = 0; k < count; ++k) {
        const int row = k / cols;
        const int col = k % cols;
        const int inRow = std::min(cols, count - row * cols);
        const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * step.x;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * step.y;
        cells[static_cast<size_t>(k)]->place(glm::vec2(0.5f), cellSize, glm::vec2(x, y));
    }
}

} // namespace engine
