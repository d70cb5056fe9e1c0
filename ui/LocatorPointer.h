#pragma once
// One off-screen arrow: it sits on the edge of its parent rectangle (a
// screen-sized box centred on the screen) in the direction of its bot as seen
// from the screen centre, turned to point that way, and is faded out while
// the bot is in view.
//
// Placement: the bot's position is first moved onto the plane through the
// player that faces the camera (normal = camera forward), so a bot on the far
// side of the object points the way it lies across the screen. Its viewport
// position (0..1 across and up) is pushed out from the centre to the border
// of the unit square, then mapped onto the parent rectangle: x from −W/2 to
// W/2, y from −H/2 to H/2 (canvas units, halves truncated to whole numbers),
// as the arrow's anchored position (anchors and pivot at the parent's middle).
// The angle is that of the position vector, 0 ≤ a < 360 degrees
// counter-clockwise from the right; the arrow's rotation about the screen
// normal is a + angleAdd.
//
// Keep-out areas: the arrow does not sit over the display's own widgets (the
// clock, the match display, the pause button, the leaderboard). An arrow
// whose place would overlap one slides along the edge to the nearest place
// clear of them all; it still points at its bot.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Camera;
class CanvasGroup;
} // namespace engine

class LocatorPointer : public engine::Component {
public:
    static constexpr float kCentreTolerance = 1e-3f;

    // Editor: added to the computed angle (degrees) to match the picture's own direction.
    float angleAdd = 0.f;
    // Its own rectangle, canvas group and the main camera, taken when created.
    engine::RectTransform* transform = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Camera* camera = nullptr;

    // ownerSpot: the player's position; targetSpot: the bot's (world units).
    // visibility: the bot is in view (the arrow is then transparent). When
    // the bot lies behind the screen centre (within kCentreTolerance of it,
    // in half-screens) the direction is undefined and the arrow keeps its
    // last place and turn (a new arrow stays where its template put it).
    void UpdatePointer(const glm::vec3& ownerSpot, const glm::vec3& targetSpot, bool visibility);

    // The angle a of the last placement (degrees, without angleAdd).
    float angle() const { return angle_; }

    // Moves the arrow off the areas (rectangles in its parent's placement
    // units, centred on the parent's middle, y up), grown by half the
    // arrow's own size so that none of the arrow covers them.
    void KeepClearOf(const std::vector<engine::UiRect>& areas);
    // The point nearest to `at` on the border of the rectangle from -half to
    // half that lies inside none of the areas (a point on an area's edge is
    // outside it); `at` itself when it already is, or when the areas cover
    // the whole border.
    static glm::vec2 ClearSpotOnBorder(glm::vec2 at, glm::vec2 half,
                                       const std::vector<engine::UiRect>& areas);

    // The manager hands over the arrows' parent rectangle (canvas units) once
    // a physics step, so that each arrow does not walk up the canvas for it;
    // nullptr goes back to walking. Only the arrow's own parent's rectangle
    // may be given.
    void UseParentRect(const engine::UiRect* parentRect);

    void Awake() override;

private:
    // W and H: the parent rectangle's size in canvas units (the screen's
    // canvas size when the arrow has no parent rectangle).
    glm::vec2 areaSize() const;
    float angle_ = 270.f;
    bool hasParentRect_ = false;
    engine::UiRect parentRect_;
};
