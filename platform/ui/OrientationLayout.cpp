#include "platform/ui/OrientationLayout.h"

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

bool OrientationLayout::isLandscape() {
    return Camera::screenWidth() > Camera::screenHeight();
}

void OrientationLayout::apply() {
    RectTransform* layout = gameObject().getComponent<RectTransform>();
    if (!layout) return;
    const Placement& p = isLandscape() ? landscape : portrait;
    layout->place(p.anchor, p.size, p.offset);
    layout->pivot = p.pivot;
}

} // namespace engine
