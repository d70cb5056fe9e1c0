#include "render/NameTags.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"

namespace render {

namespace {

// Text height in canvas units, and how far up the screen from the head's
// centre the tag's lower edge sits: world units per unit of the head's scale
// (a head of the normal scale 10 is about 0.2 world units across).
constexpr float kTagTextUnits = 34.f;
constexpr float kTagLift = 0.028f;
const glm::vec4 kTagBack{0.08f, 0.04f, 0.18f, 0.62f};
const glm::vec4 kTagText{1.f, 1.f, 1.f, 1.f};

} // namespace

int drawNameTags(const std::vector<NameTag>& tags, Painter2D& painter, int width, int height, float uiScale) {
    engine::Camera* camera = engine::Camera::main();
    if (tags.empty() || !camera)
        return 0;
    const glm::vec3 eye = camera->transform().position();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    TextStyle style;
    style.size = std::max(14.f, kTagTextUnits * uiScale);
    style.bold = true;
    style.color = kTagText;
    style.wrap = false;
    int drawn = 0;
    for (const NameTag& t : tags) {
        if (t.name.empty())
            continue;
        const glm::vec3 at = t.head + camera->transform().up() * (t.headScale * kTagLift);
        // Behind the object: the surface under the head looks away from the camera.
        if (glm::dot(t.up, eye - t.head) <= 0.f)
            continue;
        const glm::vec3 v = camera->worldToViewportPoint(at);
        if (v.z <= camera->nearClip || v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f)
            continue;
        const glm::vec2 size = painter.measure(t.name, style.size, true);
        const float padX = style.size * 0.45f, padY = style.size * 0.12f;
        PixelRect tag{v.x * w - size.x * 0.5f - padX, (1.f - v.y) * h - size.y - padY * 2.f,
                      size.x + padX * 2.f, size.y + padY * 2.f};
        // Kept whole on screen at the sides.
        tag.x = std::clamp(tag.x, 4.f, std::max(4.f, w - tag.w - 4.f));
        painter.box(tag, tag.h * 0.5f, kTagBack);
        painter.text(t.name, tag, style);
        ++drawn;
    }
    return drawn;
}

} // namespace render
