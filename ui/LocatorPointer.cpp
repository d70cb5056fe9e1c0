/*
 * Places one arrow on the border of its parent rectangle and turns it toward a world position.
 * UpdatePointer projects the target, pushes the result out to the border and sets position, angle
 * and fade; KeepClearOf then moves that position off the given areas without changing the angle.
 * Both measure the parent through areaSize, so a rectangle given to UseParentRect must stay in
 * force across the two calls.
 */
#include "ui/LocatorPointer.h"

#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

void LocatorPointer::Awake() {
    camera = engine::Camera::main();
    transform = getComponent<engine::RectTransform>();
    group = getComponent<engine::CanvasGroup>();
    // A new arrow stays transparent until the first UpdatePointer has decided whether its bot is
    // in view.
    if (group)
        group->alpha = 0.f;
}

void LocatorPointer::UseParentRect(const engine::UiRect* parentRect) {
    hasParentRect_ = parentRect != nullptr;
    if (parentRect)
        parentRect_ = *parentRect;
}

glm::vec2 LocatorPointer::areaSize() const {
    if (hasParentRect_)
        return parentRect_.size();
    if (engine::GameObject* parent = gameObject().parent())
        if (auto* rect = parent->getComponent<engine::RectTransform>())
            return rect->canvasRect().size();
    return engine::CanvasScaler().canvasSize();
}

void LocatorPointer::UpdatePointer(const glm::vec3& ownerSpot, const glm::vec3& targetSpot, bool visibility) {
    // The fade is set before the early returns, so it follows visibility even when no new
    // placement can be worked out.
    if (group)
        group->alpha = visibility ? 0.f : 1.f;
    if (!camera)
        camera = engine::Camera::main();
    if (!camera || !transform)
        return;

    // The target on the plane through the player that faces the camera.
    const glm::vec3 forward = camera->transform().forward();
    // Removes the part of the offset that lies along the view direction, leaving the target at the
    // player's depth. With forward (0, 0, 1), the player at (0, 0, 10) and a bot at (5, 0, -20), p
    // is (5, 0, 10), so a bot behind the camera still gives a sideways direction.
    const glm::vec3 p = targetSpot - glm::dot(targetSpot - ownerSpot, forward) * forward;

    // From the screen centre out to the border of the unit square.
    const glm::vec3 v = camera->worldToViewportPoint(p);
    glm::vec2 d((v.x - 0.5f) * 2.f, (v.y - 0.5f) * 2.f);
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    // Straight behind the centre (up to rounding): no direction, keep the last placement.
    if (!(m > kCentreTolerance) || !std::isfinite(m))
        return;
    // Dividing by twice the larger component puts that axis on 0 or 1. A viewport point (0.9, 0.6)
    // gives d = (0.8, 0.2) and m = 0.8, hence (1, 0.625); on a 1920 by 1080 parent that becomes
    // (960, 135), at an angle of about 8 degrees.
    d = d / (2.f * m) + glm::vec2(0.5f);

    const glm::vec2 area = areaSize();
    const float halfW = std::trunc(area.x / 2.f);
    const float halfH = std::trunc(area.y / 2.f);
    const glm::vec2 local(glm::mix(-halfW, halfW, d.x), glm::mix(-halfH, halfH, d.y));
    transform->anchoredPosition = local;

    // A parent of no size puts every arrow at the origin, and a zero vector cannot be normalized.
    if (local.x == 0.f && local.y == 0.f)
        return;
    const glm::vec2 n = glm::normalize(local);
    float a = std::atan2(n.y, n.x) * 57.29578f;
    if (a < 0.f)
        a += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360 in a float, so the upper end is
    // folded back to 0.
    if (a >= 360.f)
        a -= 360.f;
    angle_ = a;
    gameObject().transform().setLocalRotation(engine::rotations::euler(glm::vec3(0.f, 0.f, a + angleAdd)));
}

glm::vec2 LocatorPointer::ClearSpotOnBorder(glm::vec2 at, glm::vec2 half,
                                            const std::vector<engine::UiRect>& areas) {
    auto covered = [&areas](glm::vec2 p) {
        for (const engine::UiRect& a : areas)
            if (p.x > a.min.x && p.x < a.max.x && p.y > a.min.y && p.y < a.max.y)
                return true;
        return false;
    };
    if (!covered(at))
        return at;
    // The places an arrow can slide to: the border's corners and where the
    // border crosses an area's edges.
    const glm::vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    std::vector<glm::vec2> spots(std::begin(corners), std::end(corners));
    // Take half = (960, 540), at = (0, 540) and one area from (-130, 430) to (130, 570). Its sides
    // cross the top border at x = -130 and x = 130, both 130 away; its lower edge gives y = 430 on
    // the left and right borders, and y = 570 is dropped as beyond the border. The strict
    // comparison below keeps the first of equals, (-130, 540).
    for (const engine::UiRect& a : areas)
        for (float sign : {-1.f, 1.f}) {
            for (float x : {a.min.x, a.max.x})
                if (std::abs(x) <= half.x)
                    spots.emplace_back(x, sign * half.y);
            for (float y : {a.min.y, a.max.y})
                if (std::abs(y) <= half.y)
                    spots.emplace_back(sign * half.x, y);
        }
    glm::vec2 best = at;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const glm::vec2& spot : spots) {
        if (covered(spot))
            continue;
        const float d = glm::distance(spot, at);
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

void LocatorPointer::KeepClearOf(const std::vector<engine::UiRect>& areas) {
    if (!transform || areas.empty())
        return;
    const glm::vec2 area = areaSize();
    const glm::vec2 half(std::trunc(area.x / 2.f), std::trunc(area.y / 2.f));
    // Half the arrow's size. Growing each area by it lets the arrow be tested as a single point:
    // with an arrow 60 wide, an area from -100 to 100 becomes -130 to 130.
    const glm::vec2 reach =
        (hasParentRect_ ? transform->rectIn(parentRect_) : transform->canvasRect()).size() * 0.5f;
    std::vector<engine::UiRect> grown;
    grown.reserve(areas.size());
    for (const engine::UiRect& a : areas)
        grown.push_back({a.min - reach, a.max + reach});
    transform->anchoredPosition = ClearSpotOnBorder(transform->anchoredPosition, half, grown);
}
