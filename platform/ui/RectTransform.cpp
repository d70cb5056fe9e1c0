/*
 * Turns anchors, pivot and offsets into rectangles. canvasRect climbs to the topmost element with
 * a RectTransform, starts from the canvas rectangle there, and applies rectIn at each level on the
 * way back down. Nothing is cached, so a changed field or a turned screen shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/OrientationLayout.h"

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
    // The pivot follows the anchor, so with no offset a box at anchor (1, 1) touches the parent's
    // corner from inside.
    pivot = anchor;
    anchoredPosition = offset;
    sizeDelta = size;
    return *this;
}

// Leaves sizeDelta alone: with the default of 100, anchors 0..1 make the element 100 units larger
// than its parent.
RectTransform& RectTransform::setAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    // A grid parent gives its children their cells; an orientation layout
    // replaces the element's own placement.
    if (const GameObject* up = gameObject().parent())
        if (const auto* grid = up->getComponent<GridLayout>(); grid && grid->enabled())
            if (auto cell = grid->cellOf(gameObject(), parent))
                return *cell;
    glm::vec2 aMin = anchorMin, aMax = anchorMax, piv = pivot, offset = anchoredPosition, delta = sizeDelta;
    if (const auto* turn = gameObject().getComponent<OrientationLayout>(); turn && turn->enabled()) {
        const OrientationLayout::Placement& p = turn->current();
        // Equal anchors make the anchor box empty, so delta below is the full size.
        aMin = aMax = p.anchor;
        piv = p.pivot;
        offset = p.offset;
        delta = p.size;
    }
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 boxMin = parent.min + aMin * parentSize;
    const glm::vec2 boxMax = parent.min + aMax * parentSize;
    const glm::vec2 boxSize = boxMax - boxMin;
    const glm::vec2 size = boxSize + delta;
    const glm::vec2 pivotPoint = boxMin + boxSize * piv + offset;
    UiRect r;
    // For place({0.5, 0.2}, {600, 180}) in a 1080 by 1920 parent, the pivot point is (540, 384)
    // and min is (540 - 300, 384 - 36) = (240, 348).
    r.min = pivotPoint - size * piv;
    r.max = r.min + size;
    return r;
}

UiRect RectTransform::canvasRect() const {
    // The nearest ancestor with a layout of its own gives the parent rectangle.
    const GameObject* parentObject = gameObject().parent();
    // Objects without a RectTransform are passed over, as if their children hung directly from the
    // next ancestor that has one.
    while (parentObject && !parentObject->getComponent<RectTransform>())
        parentObject = parentObject->parent();
    if (parentObject)
        return rectIn(parentObject->getComponent<RectTransform>()->canvasRect());

    // The root of the canvas spans the canvas.
    UiRect canvas;
    const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
    canvas.max = scaler ? scaler->canvasSize() : CanvasScaler::kPortraitReference;
    // The canvas object's own anchors and offsets are ignored; a topmost element without a Canvas
    // is placed inside the canvas rectangle instead.
    if (gameObject().getComponent<Canvas>())
        return canvas;
    return rectIn(canvas);
}

} // namespace engine
