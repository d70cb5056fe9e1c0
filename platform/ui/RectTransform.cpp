#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
    return *this;
}

RectTransform& RectTransform::place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& offset) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    anchoredPosition = offset;
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::setAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 boxMin = parent.min + anchorMin * parentSize;
    const glm::vec2 boxMax = parent.min + anchorMax * parentSize;
    const glm::vec2 boxSize = boxMax - boxMin;
    const glm::vec2 size = boxSize + sizeDelta;
    const glm::vec2 pivotPoint = boxMin + boxSize * pivot + anchoredPosition;
    UiRect r;
    r.min = pivotPoint - size * pivot;
    r.max = r.min + size;
    return r;
}

UiRect RectTransform::canvasRect() const {
    // The nearest ancestor with a layout of its own gives the parent rectangle.
    const GameObject* parentObject = gameObject().parent();
    while (parentObject && !parentObject->getComponent<RectTransform>())
        parentObject = parentObject->parent();
    if (parentObject)
        return rectIn(parentObject->getComponent<RectTransform>()->canvasRect());

    // The root of the canvas spans the canvas.
    UiRect canvas;
    const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
    canvas.max = scaler ? scaler->canvasSize() : CanvasScaler::kPortraitReference;
    if (gameObject().getComponent<Canvas>())
        return canvas;
    return rectIn(canvas);
}

} // namespace engine
