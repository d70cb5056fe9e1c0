#include "render/art/WidgetPictures.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using glm::vec2;
using glm::vec4;

// A point of the picture (x right, y up, units of half the picture's size)
// turned by angle and put on the screen (y down).
struct Frame {
    vec2 centre;
    float half;
    float c, s;
    vec2 operator()(float x, float y) const {
        const float rx = x * c - y * s, ry = x * s + y * c;
        return {centre.x + rx * half, centre.y - ry * half};
    }
};

void arrow(Painter2D& p, const Frame& f, const vec4& tint) {
    const float a = tint.a;
    // A round badge in the bot's colour with a white rim, and a pointed tip
    // sticking out of it toward the bot: a teardrop that reads at a glance.
    const vec4 white(1.f, 1.f, 1.f, a);
    const vec4 shadow(0.05f, 0.02f, 0.15f, 0.3f * a);
    const vec4 fill(tint.r, tint.g, tint.b, a);
    const vec2 centre = f(-0.3f, 0.f);
    p.circle(centre + vec2(0.f, f.half * 0.08f), f.half * 0.66f, shadow);
    p.triangle(f(1.0f, 0.f), f(0.02f, 0.5f), f(0.02f, -0.5f), white);
    p.circle(centre, f.half * 0.62f, white);
    p.triangle(f(0.8f, 0.f), f(0.0f, 0.36f), f(0.0f, -0.36f), fill);
    p.circle(centre, f.half * 0.5f, fill);
    p.circle(centre, f.half * 0.17f, vec4(1.f, 1.f, 1.f, 0.85f * a));
}

void rays(Painter2D& p, const Frame& f, const vec4& tint) {
    constexpr int kRays = 14;
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < kRays; ++i) {
        const float a0 = 2.f * kPi * static_cast<float>(i) / kRays;
        const float a1 = a0 + kPi / kRays;
        const vec4 c(tint.r, tint.g, tint.b, tint.a * (i % 2 ? 0.7f : 1.f));
        p.triangle(f(0.f, 0.f), f(std::cos(a0), std::sin(a0)), f(std::cos(a1), std::sin(a1)), c);
    }
    p.circle(f(0.f, 0.f), f.half * 0.28f, vec4(1.f, 1.f, 0.9f, tint.a * 0.6f));
}

} // namespace

bool drawTurnedPicture(Painter2D& p, std::string_view name, const PixelRect& r, const glm::vec4& tint,
                       float angle) {
    const Frame f{r.centre(), std::min(r.w, r.h) * 0.5f, std::cos(angle), std::sin(angle)};
    if (name == "locator_arrow") {
        arrow(p, f, tint);
        return true;
    }
    if (name == "win_rays") {
        rays(p, f, tint);
        return true;
    }
    return false;
}

} // namespace render
