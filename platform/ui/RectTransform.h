#pragma once
// The layout of an interface element, as the renderer reads it. Every object
// of a screen carries one next to its Transform. Positions and sizes are in
// the canvas's reference units (see CanvasScaler): x to the right, y up, the
// origin at the lower-left corner of the canvas.
//
// The element's rectangle inside its parent's rectangle P:
//   the anchor box runs from P.min + anchorMin × P.size to P.min + anchorMax × P.size;
//   size  = anchor box size + sizeDelta;
//   pivot point = anchor box min + anchor box size × pivot + anchoredPosition;
//   rect.min = pivot point − size × pivot.
// So anchors 0..1 with sizeDelta 0 fill the parent, and equal anchors give a
// fixed-size box placed relative to that anchor point.
// An enabled OrientationLayout on the element replaces these fields by its
// placement for the screen's orientation, and an enabled GridLayout on the
// parent gives the element its cell instead.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Fills the parent (anchors 0..1, no offsets).
    RectTransform& stretch();
    // A fixed-size box whose pivot sits at `anchor` of the parent, moved by offset.
    RectTransform& place(const glm::vec2& anchor, const glm::vec2& size,
                         const glm::vec2& offset = glm::vec2(0.0f));
    RectTransform& setAnchors(const glm::vec2& min, const glm::vec2& max);

    // This element's rectangle inside a parent rectangle.
    UiRect rectIn(const UiRect& parent) const;
    // The rectangle in canvas units: through the parents' RectTransforms up to
    // the root of the canvas, which spans the whole canvas (CanvasScaler::canvasSize
    // of the canvas's scaler, or the portrait reference without one).
    UiRect canvasRect() const;
};

} // namespace engine
