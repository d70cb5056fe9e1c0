/*
 * Paints 2D pictures (buttons, panels, bars, food and power-up icons, skin faces, whole worms and
 * status marks) from simple shapes on a Painter2D, so no image data is read here. drawPicture
 * chooses a drawing by name and passes icon names to drawIcon and skin names to drawSkinPortrait
 * or drawWorm, which first fold aliases with canonicalStyle. Offsets are fractions of a square's
 * side, with y growing down the screen. Later shapes cover earlier ones, so the order of the calls
 * is part of each picture. A false result means that the name has no picture.
 */
#include "render/art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/art/Looks.h"

namespace render {

namespace {

using glm::vec2;
using glm::vec4;

// The ring arcs below count angles from straight up, so 0.5 to 1.5 times this is the lower half of
// a circle, as in the watermelon slice and the smile.
constexpr float kPi = 3.14159265f;

// Scales the colour's own alpha instead of replacing it: a shadow of alpha 0.35 under a fade of
// 0.5 ends at 0.175. A colour that already carries the fade must not pass through here, or it
// fades twice.
vec4 withAlpha(vec4 c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
// Multiplies channel by channel, so an opaque white tint leaves the colour as it is and a tint can
// only darken for values up to 1.
vec4 tinted(vec4 c, const vec4& t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

// A true result also guarantees that s is at least as long as p, which is what lets drawPicture
// cut off the prefix with substr without going past the end.
bool startsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(0, p.size()) == p;
}

// The largest square centred in r.
PixelRect square(const PixelRect& r) {
    // For a rectangle of 200 by 100 at the origin this gives a side of 100 at x = 50, y = 0. The
    // result keeps w equal to h, and the icons rely on that by reading only q.w as their scale.
    float s = std::min(r.w, r.h);
    return {r.x + (r.w - s) * 0.5f, r.y + (r.h - s) * 0.5f, s, s};
}

// Stacks four layers from back to front: a soft shadow, the edge colour over the whole rectangle,
// a shorter face, and a white shine. Only the edge and the face take the tint's colour; the shadow
// and the shine take just its alpha.
void buttonFace(Painter2D& p, const PixelRect& r, vec4 top, vec4 bottom, vec4 edge, const vec4& tint) {
    // The second limit keeps the corners within half the width on tall narrow buttons: 40 by 100
    // gives 20, not 32.
    const float radius = std::min(r.h * 0.32f, r.w * 0.5f);
    const float lip = std::max(2.0f, r.h * 0.07f);
    p.shadow(r.offset(0, lip * 1.2f), radius, std::max(3.0f, r.h * 0.08f),
             withAlpha(vec4(0.1f, 0.05f, 0.2f, 0.35f), tint.a));
    p.box(r, radius, tinted(edge, tint));
    // The face stops short of the bottom by the lip, so the edge colour stays visible there as a
    // raised rim. At a height of 100 the lip is 7 and the face is 93 high.
    PixelRect face{r.x, r.y, r.w, r.h - lip};
    p.box(face, radius, tinted(top, tint), tinted(bottom, tint));
    PixelRect shine{r.x + radius * 0.5f, r.y + face.h * 0.08f, r.w - radius, face.h * 0.3f};
    p.box(shine, shine.h * 0.5f, withAlpha(vec4(1, 1, 1, 0.35f), tint.a),
          withAlpha(vec4(1, 1, 1, 0.05f), tint.a));
}

// The corner radius is 0.08 of the shorter side. The locked veil in drawPicture uses the same
// ratio so that its corners match a panel drawn in the same rectangle; change both together.
void panel(Painter2D& p, const PixelRect& r, const vec4& tint) {
    const float radius = std::min(r.w, r.h) * 0.08f;
    p.shadow(r.offset(0, r.h * 0.015f), radius, std::max(4.0f, std::min(r.w, r.h) * 0.05f),
             withAlpha(vec4(0.05f, 0.02f, 0.15f, 0.4f), tint.a));
    p.box(r, radius, tinted(vec4(1, 1, 1, 0.97f), tint), tinted(vec4(0.9f, 0.93f, 1.0f, 0.97f), tint));
}

// ---- icons, drawn in a square ----

void iconBerry(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    vec4 red(0.9f, 0.12f, 0.35f, a), dark(0.7f, 0.05f, 0.25f, a);
    p.circle(c + vec2(0, s * 0.08f), s * 0.34f, dark);
    const vec2 bumps[] = {{-0.14f, -0.04f}, {0.0f, -0.06f}, {0.14f, -0.04f}, {-0.18f, 0.1f}, {-0.05f, 0.1f},
                          {0.08f, 0.1f},    {0.19f, 0.1f},  {-0.1f, 0.24f},  {0.04f, 0.25f}, {0.15f, 0.22f}};
    for (vec2 b : bumps) {
        p.circle(c + b * s, s * 0.09f, red);
        p.circle(c + b * s + vec2(-0.025f, -0.025f) * s, s * 0.025f, vec4(1, 0.8f, 0.85f, a * 0.8f));
    }
    for (int i = -1; i <= 1; ++i)
        p.ellipse(c + vec2(0.1f * static_cast<float>(i), -0.22f) * s, vec2(0.1f, 0.05f) * s,
                  vec4(0.2f, 0.7f, 0.25f, a), 0.5f * static_cast<float>(i));
}

void iconWatermelon(Painter2D& p, const PixelRect& q, float a) {
    // Only the lower half of the disc is drawn, so its centre moves up: the slice then runs from
    // 0.1 of the side above the middle to 0.32 below it.
    vec2 c = q.centre() + vec2(0, -q.w * 0.1f);
    float s = q.w;
    // Rind, pale layer and flesh are three filled half discs of shrinking radius (0.42, 0.37,
    // 0.33). They must go from largest to smallest, or the rind would hide the rest.
    p.ring(c, s * 0.42f, 0.0f, vec4(0.15f, 0.55f, 0.2f, a), kPi * 0.5f, kPi * 1.5f);
    p.ring(c, s * 0.37f, 0.0f, vec4(0.85f, 1.0f, 0.7f, a), kPi * 0.5f, kPi * 1.5f);
    p.ring(c, s * 0.33f, 0.0f, vec4(1.0f, 0.3f, 0.35f, a), kPi * 0.5f, kPi * 1.5f);
    const vec2 seeds[] = {{-0.16f, 0.08f}, {0.0f, 0.16f}, {0.16f, 0.08f}, {-0.07f, 0.05f}, {0.08f, 0.04f}};
    for (vec2 sd : seeds)
        p.ellipse(c + sd * s, vec2(0.022f, 0.035f) * s, vec4(0.1f, 0.05f, 0.05f, a));
}

void iconPumpkin(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre() + vec2(0, q.w * 0.05f);
    float s = q.w;
    p.box({c.x - s * 0.04f, c.y - s * 0.4f, s * 0.08f, s * 0.16f}, s * 0.03f, vec4(0.35f, 0.5f, 0.15f, a));
    p.ellipse(c + vec2(-0.16f, 0) * s, vec2(0.2f, 0.28f) * s, vec4(0.9f, 0.42f, 0.05f, a));
    p.ellipse(c + vec2(0.16f, 0) * s, vec2(0.2f, 0.28f) * s, vec4(0.9f, 0.42f, 0.05f, a));
    // The middle lobe comes after the two side lobes and overlaps them, which gives the pumpkin
    // its ribbed outline.
    p.ellipse(c, vec2(0.2f, 0.3f) * s, vec4(1.0f, 0.56f, 0.1f, a));
    p.ellipse(c + vec2(-0.05f, -0.1f) * s, vec2(0.05f, 0.1f) * s, vec4(1, 0.8f, 0.5f, a * 0.5f));
}

void iconSphere(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    p.circle(c, s * 0.44f, vec4(1.0f, 0.85f, 0.3f, a * 0.25f));
    p.circle(c, s * 0.36f, vec4(0.95f, 0.65f, 0.1f, a));
    p.circle(c + vec2(-0.03f, -0.03f) * s, s * 0.31f, vec4(1.0f, 0.85f, 0.2f, a));
    p.circle(c + vec2(-0.12f, -0.12f) * s, s * 0.09f, vec4(1, 1, 0.9f, a * 0.9f));
}

void iconShroom(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    p.box({c.x - s * 0.12f, c.y - s * 0.02f, s * 0.24f, s * 0.38f}, s * 0.08f, vec4(1, 0.96f, 0.88f, a),
          vec4(0.9f, 0.82f, 0.7f, a));
    // The clip ends at the height of the ellipse's centre, so only its upper half remains as the
    // cap. With a side of 100 at y = 0 the clip is 54 high and the cap runs from 18 to 54. It is
    // cleared before the dots, so that it does not cut later drawing.
    p.clip({q.x, q.y, q.w, c.y + s * 0.04f - q.y});
    p.ellipse(c + vec2(0, 0.04f) * s, vec2(0.42f, 0.36f) * s, vec4(0.92f, 0.15f, 0.15f, a));
    p.clearClip();
    p.circle(c + vec2(-0.2f, -0.05f) * s, s * 0.07f, vec4(1, 1, 1, a));
    p.circle(c + vec2(0.05f, -0.2f) * s, s * 0.08f, vec4(1, 1, 1, a));
    p.circle(c + vec2(0.24f, -0.04f) * s, s * 0.06f, vec4(1, 1, 1, a));
}

void iconDig(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    vec2 top = c + vec2(0.28f, -0.3f) * s, blade = c + vec2(-0.12f, 0.12f) * s;
    p.line(top, blade, s * 0.08f, vec4(0.7f, 0.45f, 0.2f, a));
    p.line(top + vec2(-0.08f, -0.08f) * s, top + vec2(0.08f, 0.08f) * s, s * 0.07f,
           vec4(0.6f, 0.38f, 0.16f, a));
    // The blade is turned by 45 degrees to follow the slanting handle and is painted after it to
    // cover the handle's end. The soil comes last and hides the blade's tip.
    p.box({blade.x - s * 0.16f, blade.y - s * 0.12f, s * 0.32f, s * 0.3f}, s * 0.1f,
          vec4(0.85f, 0.88f, 0.95f, a), vec4(0.55f, 0.6f, 0.7f, a), kPi * 0.25f);
    p.ellipse(c + vec2(-0.05f, 0.36f) * s, vec2(0.36f, 0.07f) * s, vec4(0.45f, 0.3f, 0.15f, a));
}

void iconSword(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    // A unit vector pointing up and to the right. The sword is laid out as distances along it from
    // the centre, so turning this one vector turns the whole icon.
    vec2 dir = glm::normalize(vec2(1, -1));
    vec2 tip = c + dir * s * 0.42f, guard = c - dir * s * 0.12f;
    p.line(guard, tip - dir * s * 0.04f, s * 0.11f, vec4(0.85f, 0.9f, 0.98f, a));
    p.line(guard, tip - dir * s * 0.04f, s * 0.03f, vec4(0.6f, 0.66f, 0.78f, a));
    // The blade's direction turned by a quarter, which makes the guard cross the blade at a right
    // angle.
    vec2 side(dir.y, -dir.x);
    p.line(guard + side * s * 0.17f, guard - side * s * 0.17f, s * 0.08f, vec4(1.0f, 0.78f, 0.2f, a));
    p.line(guard, guard - dir * s * 0.22f, s * 0.08f, vec4(0.5f, 0.26f, 0.12f, a));
    p.circle(guard - dir * s * 0.27f, s * 0.06f, vec4(1.0f, 0.78f, 0.2f, a));
}

// Both the icon table and the skull skin draw through here. The default glow has zero alpha, which
// leaves the eye sockets dark; a visible glow adds a small light in each socket, its alpha scaled
// by the picture's fade.
void iconSkull(Painter2D& p, const PixelRect& q, float a, vec4 glow = vec4(0)) {
    vec2 c = q.centre() + vec2(0, -q.w * 0.04f);
    float s = q.w;
    vec4 bone(0.97f, 0.95f, 0.88f, a), dark(0.15f, 0.1f, 0.12f, a);
    p.circle(c, s * 0.34f, bone);
    p.box({c.x - s * 0.2f, c.y + s * 0.12f, s * 0.4f, s * 0.28f}, s * 0.08f, bone);
    p.circle(c + vec2(-0.13f, 0.02f) * s, s * 0.1f, dark);
    p.circle(c + vec2(0.13f, 0.02f) * s, s * 0.1f, dark);
    if (glow.a > 0) {
        p.circle(c + vec2(-0.13f, 0.02f) * s, s * 0.035f, withAlpha(glow, a));
        p.circle(c + vec2(0.13f, 0.02f) * s, s * 0.035f, withAlpha(glow, a));
    }
    p.triangle(c + vec2(0, 0.1f) * s, c + vec2(-0.045f, 0.18f) * s, c + vec2(0.045f, 0.18f) * s, dark);
    for (int i = -1; i <= 1; ++i)
        p.box({c.x + (0.09f * static_cast<float>(i) - 0.012f) * s, c.y + s * 0.28f, s * 0.024f, s * 0.1f},
              1.0f, dark);
}

void iconMagnet(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre() + vec2(0, q.w * 0.05f);
    float s = q.w;
    p.ring(c, s * 0.36f, 0.45f, vec4(0.9f, 0.15f, 0.2f, a), kPi * 0.5f, kPi * 1.5f);
    // The arms' outer edges lie 0.36 of the side from the centre, the same as the arc's radius, so
    // that the straight and curved parts join. The pale tips are painted later over the top of
    // each arm.
    p.box({c.x - s * 0.36f, c.y - s * 0.34f, s * 0.2f, s * 0.34f}, 2.0f, vec4(0.9f, 0.15f, 0.2f, a));
    p.box({c.x + s * 0.16f, c.y - s * 0.34f, s * 0.2f, s * 0.34f}, 2.0f, vec4(0.9f, 0.15f, 0.2f, a));
    p.box({c.x - s * 0.36f, c.y - s * 0.42f, s * 0.2f, s * 0.12f}, 2.0f, vec4(0.85f, 0.88f, 0.95f, a));
    p.box({c.x + s * 0.16f, c.y - s * 0.42f, s * 0.2f, s * 0.12f}, 2.0f, vec4(0.85f, 0.88f, 0.95f, a));
}

void iconLength(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    // The body discs grow toward the head, from 0.11 to 0.155 of the side, and step 0.17 to the
    // right along a sine wave. The head follows the loop so that it lies over the last disc.
    for (int i = 0; i < 4; ++i) {
        vec2 at =
            c +
            vec2(-0.3f + 0.17f * static_cast<float>(i), 0.1f * std::sin(static_cast<float>(i) * 1.4f)) * s;
        p.circle(at, s * (0.11f + 0.015f * static_cast<float>(i)), vec4(0.3f, 0.8f, 0.35f, a));
    }
    vec2 head = c + vec2(0.32f, -0.02f) * s;
    p.circle(head, s * 0.16f, vec4(0.35f, 0.9f, 0.4f, a));
    p.circle(head + vec2(0.04f, -0.05f) * s, s * 0.05f, vec4(1, 1, 1, a));
    p.circle(head + vec2(0.05f, -0.05f) * s, s * 0.025f, vec4(0.1f, 0.1f, 0.1f, a));
}

void iconHeart(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    vec4 red(0.95f, 0.2f, 0.3f, a);
    p.circle(c + vec2(-0.15f, -0.08f) * s, s * 0.19f, red);
    p.circle(c + vec2(0.15f, -0.08f) * s, s * 0.19f, red);
    // The triangle's top corners, 0.335 from the middle, nearly meet the outer edges of the two
    // discs at 0.15 + 0.19 = 0.34, so the three shapes read as one outline.
    p.triangle(c + vec2(-0.335f, -0.02f) * s, c + vec2(0.335f, -0.02f) * s, c + vec2(0, 0.36f) * s, red);
    p.circle(c + vec2(-0.18f, -0.13f) * s, s * 0.05f, vec4(1, 1, 1, a * 0.7f));
}

void iconPlay(Painter2D& p, const PixelRect& q, float a) {
    vec2 c = q.centre();
    float s = q.w;
    p.triangle(c + vec2(-0.18f, -0.25f) * s, c + vec2(-0.18f, 0.25f) * s, c + vec2(0.27f, 0) * s,
               vec4(1, 1, 1, a));
}

// ---- skin portraits ----

void face(Painter2D& p, vec2 c, float s, float a, vec4 pupil = vec4(0.08f, 0.08f, 0.1f, 1)) {
    for (float side : {-1.0f, 1.0f}) {
        p.circle(c + vec2(side * 0.15f, -0.04f) * s, s * 0.1f, vec4(1, 1, 1, a));
        p.circle(c + vec2(side * 0.14f, -0.03f) * s, s * 0.055f, withAlpha(pupil, a));
        p.circle(c + vec2(side * 0.12f, -0.06f) * s, s * 0.018f, vec4(1, 1, 1, a));
    }
}

void smileArc(Painter2D& p, vec2 c, float s, float a, vec4 col = vec4(0.3f, 0.1f, 0.12f, 1)) {
    p.ring(c + vec2(0, 0.06f) * s, s * 0.12f, 0.72f, withAlpha(col, a), kPi * 0.6f, kPi * 1.4f);
}

} // namespace

// The radius is that of the disc itself. The shadow below is larger and shifted down, so it
// reaches 1.17 radii under the centre, and callers need to leave room for it.
void drawAdBadge(Painter2D& p, glm::vec2 c, float radius, float alpha) {
    p.circle(c + vec2(0, radius * 0.12f), radius * 1.05f, vec4(0.1f, 0.05f, 0.2f, 0.3f * alpha));
    p.circle(c, radius, vec4(0.55f, 0.25f, 0.95f, alpha));
    p.ring(c, radius, 0.82f, vec4(1, 1, 1, 0.9f * alpha));
    // iconPlay expects a square, so the badge passes the one around its disc. For a radius of 10
    // the side is 20 and the triangle spans from 3.6 left of the centre to 5.4 right of it.
    iconPlay(p, PixelRect{c.x - radius, c.y - radius, radius * 2, radius * 2}, alpha);
}

// Fits the icon into the centred square of r and matches the canonical name, so aliases reach the
// same drawing. Only the alpha can be varied. Nothing is painted when the result is false, which
// lets a caller try something else.
bool drawIcon(Painter2D& p, std::string_view name, const PixelRect& r, float a) {
    PixelRect q = square(r);
    std::string n = canonicalStyle(name);
    if (n == "berry")
        iconBerry(p, q, a);
    else if (n == "watermelon")
        iconWatermelon(p, q, a);
    else if (n == "pumpkin")
        iconPumpkin(p, q, a);
    else if (n == "spherepoint")
        iconSphere(p, q, a);
    else if (n == "shroom")
        iconShroom(p, q, a);
    else if (n == "dig")
        iconDig(p, q, a);
    else if (n == "sword" || n == "pepper")
        iconSword(p, q, a);
    else if (n == "killall" || n == "skull")
        iconSkull(p, q, a, vec4(1.0f, 0.25f, 0.2f, 1.0f));
    else if (n == "magnet")
        iconMagnet(p, q, a);
    else if (n == "length")
        iconLength(p, q, a);
    else if (n == "secondlife" || n == "heart")
        iconHeart(p, q, a);
    else if (n == "play")
        iconPlay(p, q, a);
    else
        return false;
    return true;
}

// Paints a skin's front view, back to front: ears, horns, antennae or cone, then the head, then
// the features. An unknown skin paints nothing and gives false. A new skin also needs body colours
// in skinBody to look right as a worm.
bool drawSkinPortrait(Painter2D& p, std::string_view skin, const PixelRect& r, float a) {
    PixelRect q = square(r);
    // The head sits a little below the middle to leave room for what stands on top: a cat's ear
    // tip at -0.45 ends up 0.39 of the side above the square's middle. drawWorm makes up for this
    // shift when it places the portrait.
    vec2 c = q.centre() + vec2(0, q.w * 0.06f);
    float s = q.w;
    std::string n = canonicalStyle(skin);
    // Draws shadow, disc and shine, and covers anything under them. It applies the fade itself, so
    // callers pass colours with alpha 1; the cat therefore repeats its fur colour here, as the
    // faded one would be faded twice.
    auto head = [&](vec4 col) {
        p.circle(c + vec2(0, s * 0.03f), s * 0.36f, vec4(0.05f, 0.02f, 0.15f, 0.25f * a));
        p.circle(c, s * 0.34f, withAlpha(col, a));
        p.circle(c + vec2(-0.12f, -0.14f) * s, s * 0.08f, vec4(1, 1, 1, 0.35f * a));
    };
    if (n == "default") {
        head(vec4(0.35f, 0.75f, 1.0f, 1));
        face(p, c, s, a);
        smileArc(p, c, s, a);
    } else if (n == "cat") {
        vec4 fur(1.0f, 0.62f, 0.22f, a);
        p.triangle(c + vec2(-0.34f, -0.05f) * s, c + vec2(-0.3f, -0.45f) * s, c + vec2(-0.05f, -0.3f) * s,
                   fur);
        p.triangle(c + vec2(0.34f, -0.05f) * s, c + vec2(0.3f, -0.45f) * s, c + vec2(0.05f, -0.3f) * s, fur);
        head(vec4(1.0f, 0.62f, 0.22f, 1));
        for (int i = -1; i <= 1; ++i)
            p.box({c.x + (0.1f * static_cast<float>(i) - 0.02f) * s, c.y - s * 0.32f, s * 0.04f, s * 0.12f},
                  2.0f, vec4(0.78f, 0.33f, 0.08f, a));
        face(p, c, s, a, vec4(0.3f, 0.6f, 0.1f, 1));
        p.circle(c + vec2(0, 0.06f) * s, s * 0.035f, vec4(1, 0.55f, 0.65f, a));
        // Two whiskers on each side spread outward: the upper one rises from 0.08 to 0.04 and the
        // lower one drops from 0.12 to 0.14. Their width stays at 1 or more, so they do not vanish
        // in small portraits.
        for (float side : {-1.0f, 1.0f})
            for (int w = 0; w < 2; ++w)
                p.line(c + vec2(side * 0.12f, 0.08f + 0.04f * static_cast<float>(w)) * s,
                       c + vec2(side * 0.4f, 0.04f + 0.1f * static_cast<float>(w)) * s,
                       std::max(1.0f, s * 0.012f), vec4(0.3f, 0.15f, 0.1f, a));
    } else if (n == "creature") {
        for (float side : {-1.0f, 1.0f}) {
            p.line(c + vec2(side * 0.12f, -0.28f) * s, c + vec2(side * 0.22f, -0.46f) * s, s * 0.03f,
                   vec4(0.12f, 0.5f, 0.4f, a));
            p.circle(c + vec2(side * 0.22f, -0.46f) * s, s * 0.06f, vec4(0.75f, 0.3f, 0.9f, a));
        }
        head(vec4(0.35f, 0.85f, 0.45f, 1));
        p.circle(c + vec2(0.15f, 0.15f) * s, s * 0.06f, vec4(0.12f, 0.5f, 0.4f, a));
        p.circle(c + vec2(-0.2f, 0.1f) * s, s * 0.05f, vec4(0.12f, 0.5f, 0.4f, a));
        // This skin has one large central eye, built from three discs, so it does not use face().
        p.circle(c + vec2(0, -0.06f) * s, s * 0.16f, vec4(1, 1, 1, a));
        p.circle(c + vec2(0, -0.05f) * s, s * 0.09f, vec4(0.5f, 0.1f, 0.6f, a));
        p.circle(c + vec2(0, -0.05f) * s, s * 0.045f, vec4(0.02f, 0.02f, 0.02f, a));
    } else if (n == "icecream") {
        p.triangle(c + vec2(-0.26f, 0.1f) * s, c + vec2(0.26f, 0.1f) * s, c + vec2(0, 0.5f) * s,
                   vec4(0.9f, 0.65f, 0.35f, a));
        head(vec4(1.0f, 0.68f, 0.8f, 1));
        const vec4 bits[] = {
            {1, 0.2f, 0.3f, 1}, {0.2f, 0.6f, 1, 1}, {1, 0.9f, 0.2f, 1}, {0.4f, 0.9f, 0.3f, 1}};
        const vec2 at[] = {{-0.2f, -0.18f}, {0.18f, -0.2f}, {0.22f, 0.05f}, {-0.24f, 0.06f}, {0.0f, -0.26f}};
        // There are five sprinkles but four colours, so the index wraps and the last one takes the
        // first colour again. Each is turned 0.6 radians further than the one before. The loop's
        // limit must match the number of positions.
        for (int i = 0; i < 5; ++i)
            p.box({c.x + at[i].x * s, c.y + at[i].y * s, s * 0.06f, s * 0.025f}, 2.0f,
                  withAlpha(bits[i % 4], a), withAlpha(bits[i % 4], a), 0.6f * static_cast<float>(i));
        p.circle(c + vec2(0, -0.38f) * s, s * 0.08f, vec4(0.9f, 0.05f, 0.15f, a));
        face(p, c + vec2(0, 0.04f) * s, s * 0.85f, a);
    } else if (n == "scaryface") {
        for (float side : {-1.0f, 1.0f})
            p.triangle(c + vec2(side * 0.14f, -0.28f) * s, c + vec2(side * 0.32f, -0.2f) * s,
                       c + vec2(side * 0.32f, -0.48f) * s, vec4(0.8f, 0.1f, 0.1f, a));
        head(vec4(0.38f, 0.22f, 0.5f, 1));
        for (float side : {-1.0f, 1.0f})
            p.ellipse(c + vec2(side * 0.14f, -0.06f) * s, vec2(0.1f, 0.045f) * s, vec4(1.0f, 0.85f, 0.1f, a),
                      side * 0.45f);
        p.ellipse(c + vec2(0, 0.15f) * s, vec2(0.18f, 0.06f) * s, vec4(0.08f, 0, 0.05f, a));
        // Five teeth stand 0.065 apart and are 0.06 wide, leaving a thin gap between them. They
        // hang from y = 0.1, near the top of the mouth, and so must follow it.
        for (int i = -2; i <= 2; ++i)
            p.triangle(c + vec2(0.065f * static_cast<float>(i) - 0.03f, 0.1f) * s,
                       c + vec2(0.065f * static_cast<float>(i) + 0.03f, 0.1f) * s,
                       c + vec2(0.065f * static_cast<float>(i), 0.17f) * s, vec4(1, 1, 0.92f, a));
    } else if (n == "rabbit") {
        for (float side : {-1.0f, 1.0f}) {
            p.ellipse(c + vec2(side * 0.13f, -0.45f) * s, vec2(0.08f, 0.2f) * s, vec4(0.96f, 0.95f, 0.97f, a),
                      side * 0.15f);
            p.ellipse(c + vec2(side * 0.13f, -0.43f) * s, vec2(0.04f, 0.14f) * s, vec4(1, 0.62f, 0.72f, a),
                      side * 0.15f);
        }
        head(vec4(0.96f, 0.95f, 0.97f, 1));
        face(p, c, s, a, vec4(0.15f, 0.05f, 0.1f, 1));
        p.circle(c + vec2(0, 0.06f) * s, s * 0.04f, vec4(1, 0.55f, 0.65f, a));
        p.box({c.x - s * 0.04f, c.y + s * 0.1f, s * 0.035f, s * 0.06f}, 1.0f, vec4(1, 1, 1, a));
        p.box({c.x + s * 0.005f, c.y + s * 0.1f, s * 0.035f, s * 0.06f}, 1.0f, vec4(1, 1, 1, a));
    } else if (n == "pigeon") {
        head(vec4(0.58f, 0.63f, 0.73f, 1));
        p.ring(c, s * 0.34f, 0.8f, vec4(0.35f, 0.7f, 0.55f, 0.7f * a), kPi * 0.55f, kPi * 1.45f);
        face(p, c + vec2(0, -0.04f) * s, s * 1.1f, a, vec4(0.95f, 0.5f, 0.1f, 1));
        p.triangle(c + vec2(-0.07f, 0.02f) * s, c + vec2(0.07f, 0.02f) * s, c + vec2(0, 0.2f) * s,
                   vec4(0.95f, 0.78f, 0.35f, a));
    } else if (n == "vampire") {
        head(vec4(0.86f, 0.9f, 0.92f, 1));
        // The hair is a dark disc cut off at the forehead. Its radius of 0.35 is just above the
        // head's 0.34, so no pale rim shows around it.
        p.clip({q.x, q.y, q.w, c.y - s * 0.08f - q.y});
        p.circle(c, s * 0.35f, vec4(0.1f, 0.08f, 0.14f, a));
        p.clearClip();
        // The hair's point starts at -0.09, slightly above the clip's lower edge at -0.08, so the
        // two dark shapes overlap without a seam. It needs the clip cleared first, as it reaches
        // below that edge.
        p.triangle(c + vec2(-0.1f, -0.09f) * s, c + vec2(0.1f, -0.09f) * s, c + vec2(0, 0.02f) * s,
                   vec4(0.1f, 0.08f, 0.14f, a));
        for (float side : {-1.0f, 1.0f}) {
            p.circle(c + vec2(side * 0.15f, 0.03f) * s, s * 0.06f, vec4(1, 1, 1, a));
            p.circle(c + vec2(side * 0.15f, 0.03f) * s, s * 0.035f, vec4(0.85f, 0.05f, 0.12f, a));
            p.triangle(c + vec2(side * 0.06f - 0.025f, 0.17f) * s, c + vec2(side * 0.06f + 0.025f, 0.17f) * s,
                       c + vec2(side * 0.06f, 0.25f) * s, vec4(1, 1, 1, a));
        }
        // The mouth comes after the fangs and covers their tops, so they seem to grow out of it.
        p.box({c.x - s * 0.12f, c.y + s * 0.15f, s * 0.24f, s * 0.03f}, 2.0f, vec4(0.45f, 0.05f, 0.1f, a));
    } else if (n == "hotdog") {
        p.ellipse(c + vec2(0, 0.03f) * s, vec2(0.44f, 0.22f) * s, vec4(0.96f, 0.74f, 0.42f, a));
        p.ellipse(c, vec2(0.42f, 0.14f) * s, vec4(0.82f, 0.32f, 0.18f, a));
        // The mustard is a zigzag of six joined strokes. Odd and even strokes swap their start and
        // end heights, so each begins where the last one ended: the first goes from (-0.3, -0.03)
        // to (-0.2, 0.03) and the second starts there.
        for (int i = 0; i < 6; ++i) {
            float x0 = -0.3f + 0.1f * static_cast<float>(i);
            p.line(c + vec2(x0, (i % 2 ? 0.03f : -0.03f)) * s,
                   c + vec2(x0 + 0.1f, (i % 2 ? -0.03f : 0.03f)) * s, s * 0.025f, vec4(1, 0.85f, 0.1f, a));
        }
        face(p, c + vec2(0, -0.02f) * s, s * 0.7f, a);
    } else if (n == "cloud") {
        vec4 w(0.97f, 0.98f, 1.0f, a);
        // The bluish discs lie 0.02 lower than the white ones and are slightly larger, so they
        // show as shading under the cloud.
        p.circle(c + vec2(-0.2f, 0.06f) * s, s * 0.2f, vec4(0.78f, 0.85f, 0.98f, a));
        p.circle(c + vec2(0.2f, 0.06f) * s, s * 0.2f, vec4(0.78f, 0.85f, 0.98f, a));
        p.circle(c + vec2(-0.2f, 0.04f) * s, s * 0.19f, w);
        p.circle(c + vec2(0.2f, 0.04f) * s, s * 0.19f, w);
        p.circle(c + vec2(0, -0.06f) * s, s * 0.26f, w);
        for (float side : {-1.0f, 1.0f}) {
            // The closed, smiling eyes are the upper half of a ring, made of two quarter arcs that
            // meet at the top. This one ends just short of a full turn, and the next starts at 0.
            p.ring(c + vec2(side * 0.1f, -0.04f) * s, s * 0.05f, 0.6f, vec4(0.2f, 0.25f, 0.4f, a), kPi * 1.5f,
                   kPi * 2.0f - 0.001f);
            p.ring(c + vec2(side * 0.1f, -0.04f) * s, s * 0.05f, 0.6f, vec4(0.2f, 0.25f, 0.4f, a), 0.0f,
                   kPi * 0.5f);
            p.ellipse(c + vec2(side * 0.2f, 0.05f) * s, vec2(0.05f, 0.03f) * s, vec4(1, 0.65f, 0.75f, a));
        }
    } else if (n == "skull") {
        // Takes the whole square and not the shifted centre, because iconSkull works out its own.
        iconSkull(p, q, a, vec4(1.0f, 0.2f, 0.1f, 1.0f));
    } else {
        return false;
    }
    return true;
}

namespace {

// The body colours of a skin's segments (main, and the stripe of every other one).
struct SkinBody {
    vec4 main;
    vec4 accent;
};

// Compares exact canonical names, so the caller must fold aliases first. Names not listed fall
// through to the blue of the default skin. For most skins the main colour repeats one in
// drawSkinPortrait, so a change of colour belongs in both; the vampire differs on purpose of look,
// with a dark body under a pale head.
SkinBody skinBody(const std::string& n) {
    if (n == "cat")
        return {vec4(1.0f, 0.62f, 0.22f, 1), vec4(0.78f, 0.33f, 0.08f, 1)};
    if (n == "creature")
        return {vec4(0.35f, 0.85f, 0.45f, 1), vec4(0.12f, 0.5f, 0.4f, 1)};
    if (n == "icecream")
        return {vec4(1.0f, 0.68f, 0.8f, 1), vec4(0.55f, 0.85f, 0.6f, 1)};
    if (n == "scaryface")
        return {vec4(0.38f, 0.22f, 0.5f, 1), vec4(1.0f, 0.85f, 0.1f, 1)};
    if (n == "rabbit")
        return {vec4(0.96f, 0.95f, 0.97f, 1), vec4(1.0f, 0.75f, 0.82f, 1)};
    if (n == "pigeon")
        return {vec4(0.58f, 0.63f, 0.73f, 1), vec4(0.35f, 0.7f, 0.55f, 1)};
    if (n == "vampire")
        return {vec4(0.12f, 0.1f, 0.16f, 1), vec4(0.85f, 0.05f, 0.12f, 1)};
    if (n == "hotdog")
        return {vec4(0.82f, 0.32f, 0.18f, 1), vec4(1.0f, 0.85f, 0.1f, 1)};
    if (n == "cloud")
        return {vec4(0.97f, 0.98f, 1.0f, 1), vec4(0.78f, 0.85f, 0.98f, 1)};
    if (n == "skull")
        return {vec4(0.96f, 0.94f, 0.86f, 1), vec4(0.6f, 0.55f, 0.5f, 1)};
    return {vec4(0.35f, 0.75f, 1.0f, 1), vec4(0.2f, 0.55f, 0.9f, 1)};
}

// A worm seen from the side wearing the skin: segments along a gentle wave
// from the tail (left) to the head (right), which wears the skin's portrait.
bool drawWorm(Painter2D& p, std::string_view skin, const PixelRect& r, float a) {
    const std::string n = canonicalStyle(skin);
    const SkinBody body = skinBody(n);
    // Sizes follow the height, or half the width when that is smaller. For 200 by 100 the unit is
    // 100, the head's radius 36, the head's x 158.6 and the step between segments about 20.4.
    const float unit = std::min(r.h, r.w * 0.5f);
    const float headRadius = unit * 0.36f;
    const vec2 head(r.x + r.w - headRadius * 1.15f, r.y + r.h * 0.5f);
    constexpr int kSegments = 6;
    const float step = (head.x - headRadius - r.x) / static_cast<float>(kSegments);
    // Shadow on the ground first.
    p.ellipse(vec2(r.x + r.w * 0.5f, r.y + r.h * 0.9f), vec2(r.w * 0.45f, r.h * 0.06f),
              vec4(0.05f, 0.02f, 0.15f, 0.25f * a));
    // Goes from tail to head, so that each segment overlaps the one behind it. Radii grow with t,
    // from 18 to about 28.5 in the 200 by 100 example, always larger than the step, so the body
    // has no gaps.
    for (int i = 0; i < kSegments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSegments);
        const float radius = headRadius * (0.5f + 0.35f * t);
        const vec2 c(r.x + step * (static_cast<float>(i) + 0.8f),
                     head.y + std::sin(t * kPi * 2.0f + 0.6f) * unit * 0.1f);
        p.circle(c + vec2(0, radius * 0.12f), radius * 1.04f, vec4(0.05f, 0.02f, 0.15f, 0.2f * a));
        p.circle(c, radius, withAlpha(body.main, a));
        if (i % 2 == 1)
            p.ring(c, radius * 0.8f, radius * 0.55f, withAlpha(body.accent, a));
        p.circle(c + vec2(-radius * 0.3f, -radius * 0.35f), radius * 0.22f, vec4(1, 1, 1, 0.3f * a));
    }
    const float box = headRadius * 2.6f;
    // The box is raised by 0.56 of its side, not 0.5, which cancels the 0.06 by which the portrait
    // lowers its head. The face is then centred exactly on the head's point.
    if (!drawSkinPortrait(p, n, PixelRect{head.x - box * 0.5f, head.y - box * 0.56f, box, box}, a))
        return false;
    return true;
}

// A padlock in the square centred in r.
void padlock(Painter2D& p, const PixelRect& r, float a) {
    const PixelRect q = square(r);
    const vec2 c = q.centre();
    const float s = q.w;
    p.ring(c + vec2(0, -0.12f) * s, s * 0.24f, s * 0.15f, vec4(0.85f, 0.87f, 0.92f, a), -kPi * 0.5f,
           kPi * 0.5f);
    // Two straight legs carry the shackle down to the body. They end 0.04 of the side below the
    // body's top edge, and the body is painted over them, so the join is hidden.
    p.box({c.x - s * 0.24f, c.y - s * 0.14f, s * 0.09f, s * 0.16f}, 1.0f, vec4(0.85f, 0.87f, 0.92f, a));
    p.box({c.x + s * 0.15f, c.y - s * 0.14f, s * 0.09f, s * 0.16f}, 1.0f, vec4(0.85f, 0.87f, 0.92f, a));
    p.box({c.x - s * 0.34f, c.y - s * 0.02f, s * 0.68f, s * 0.46f}, s * 0.08f, vec4(1.0f, 0.8f, 0.25f, a),
          vec4(0.9f, 0.6f, 0.1f, a));
    p.circle(c + vec2(0, 0.16f) * s, s * 0.07f, vec4(0.35f, 0.2f, 0.05f, a));
    p.box({c.x - s * 0.025f, c.y + s * 0.18f, s * 0.05f, s * 0.12f}, 1.0f, vec4(0.35f, 0.2f, 0.05f, a));
}

// A green badge with a tick.
void tick(Painter2D& p, const PixelRect& r, float a) {
    const PixelRect q = square(r);
    const vec2 c = q.centre();
    const float s = q.w;
    p.circle(c + vec2(0, s * 0.05f), s * 0.48f, vec4(0.05f, 0.2f, 0.05f, 0.3f * a));
    p.circle(c, s * 0.46f, vec4(0.25f, 0.8f, 0.35f, a));
    p.ring(c, s * 0.46f, s * 0.38f, vec4(1, 1, 1, 0.9f * a));
    // The two strokes share the point (-0.05, 0.17), which is the corner of the tick; move it in
    // both lines.
    p.line(c + vec2(-0.2f, 0.02f) * s, c + vec2(-0.05f, 0.17f) * s, s * 0.1f, vec4(1, 1, 1, a));
    p.line(c + vec2(-0.05f, 0.17f) * s, c + vec2(0.22f, -0.15f) * s, s * 0.1f, vec4(1, 1, 1, a));
}

} // namespace

// Tries full names and prefixes in turn, and the order matters where they overlap. Interface
// shapes such as buttons, panels and bars use the tint's colour, while icons, portraits and marks
// use only its alpha.
bool drawPicture(Painter2D& p, std::string_view name, const PixelRect& r, const glm::vec4& tint) {
    const float a = tint.a;
    if (name == "button") {
        buttonFace(p, r, vec4(1.0f, 0.86f, 0.25f, 1), vec4(1.0f, 0.66f, 0.12f, 1),
                   vec4(0.85f, 0.45f, 0.05f, 1), tint);
        return true;
    }
    if (name == "button_ad") {
        buttonFace(p, r, vec4(0.55f, 0.95f, 0.5f, 1), vec4(0.25f, 0.8f, 0.4f, 1), vec4(0.1f, 0.55f, 0.3f, 1),
                   tint);
        float radius = std::min(r.h * 0.28f, r.w * 0.12f);
        // The badge sits at the left end of the button. On 300 by 100 its radius is 28 and its
        // centre is at (36.4, 46), slightly above the middle because of the button's lip.
        drawAdBadge(p, vec2(r.x + radius * 1.3f, r.y + r.h * 0.46f), radius, a);
        return true;
    }
    if (startsWith(name, "booster_")) {
        std::string_view kind = name.substr(8);
        buttonFace(p, r, vec4(0.6f, 0.85f, 1.0f, 1), vec4(0.35f, 0.6f, 1.0f, 1), vec4(0.2f, 0.35f, 0.8f, 1),
                   tint);
        float icon = std::min(r.h * 0.34f, r.w * 0.3f);
        PixelRect box{r.x + (r.w - icon) * 0.5f, r.y + r.h * 0.04f, icon, icon};
        p.circle(box.centre(), icon * 0.55f, vec4(1, 1, 1, 0.6f * a));
        // The result is not passed on: the booster button counts as drawn even if its kind has no
        // icon. The icon stays in the upper part of the face, with its top 0.04 of the height
        // down.
        drawIcon(p, kind, box, a);
        float radius = std::min(r.h * 0.16f, r.w * 0.1f);
        // The centre is 0.9 of the radius in from the top right corner, so the badge hangs over
        // both edges by a tenth of its radius.
        drawAdBadge(p, vec2(r.x + r.w - radius * 0.9f, r.y + radius * 0.9f), radius, a);
        return true;
    }
    if (name == "panel") {
        panel(p, r, tint);
        return true;
    }
    if (name == "bar_back") {
        p.box(r.offset(0, std::max(1.0f, r.h * 0.06f)), r.h * 0.5f, vec4(0.05f, 0.02f, 0.15f, 0.25f * a));
        p.box(r, r.h * 0.5f, tinted(vec4(0.15f, 0.12f, 0.3f, 0.75f), tint));
        return true;
    }
    if (name == "bar_fill") {
        // Here the tint is the bar's colour itself. The top is that colour moved 35% toward white,
        // so a channel of 0.2 becomes 0.48, while the alpha stays the same.
        vec4 top = glm::mix(tint, vec4(1, 1, 1, tint.a), 0.35f);
        p.box(r, r.h * 0.5f, top, tint);
        // A nearly empty bar can be narrower than 0.6 of its height, so the shine's width is held
        // at zero instead of going negative.
        p.box({r.x + r.h * 0.3f, r.y + r.h * 0.12f, std::max(0.0f, r.w - r.h * 0.6f), r.h * 0.25f},
              r.h * 0.12f, vec4(1, 1, 1, 0.35f * a));
        return true;
    }
    if (name == "leaderboard_row") {
        p.shadow(r.offset(0, r.h * 0.05f), r.h * 0.5f, r.h * 0.1f, vec4(0.05f, 0.02f, 0.15f, 0.25f * a));
        p.box(r, r.h * 0.5f, tinted(vec4(1, 1, 1, 0.88f), tint), tinted(vec4(0.92f, 0.94f, 1, 0.88f), tint));
        return true;
    }
    if (name == "input_field") {
        float radius = r.h * 0.3f;
        p.box(r, radius, tinted(vec4(0.55f, 0.6f, 0.85f, 1), tint));
        // The border is what remains visible of the larger box behind this one. It is 4% of the
        // height but at least 2, which applies below a height of 50.
        p.box(r.inset(std::max(2.0f, r.h * 0.04f)), radius * 0.9f, tinted(vec4(0.97f, 0.98f, 1, 1), tint),
              tinted(vec4(1, 1, 1, 1), tint));
        return true;
    }
    if (startsWith(name, "task_") || startsWith(name, "icon_")) {
        std::string_view kind = name.substr(5);
        // Task icons stand on a pale disc and plain ones do not. The disc is painted before the
        // lookup, so it is there even when the icon is unknown and the result is false.
        if (startsWith(name, "task_"))
            p.circle(square(r).centre(), square(r).w * 0.48f, vec4(0.85f, 0.9f, 1.0f, 0.9f * a));
        return drawIcon(p, kind, r, a);
    }
    // Must stay ahead of the "skin_" prefix test, which would otherwise take "tile" for a skin and
    // give false.
    if (name == "skin_tile") {
        panel(p, r, tint);
        return true;
    }
    if (startsWith(name, "skin_"))
        return drawSkinPortrait(p, name.substr(5), r, a);
    if (startsWith(name, "worm_"))
        return drawWorm(p, name.substr(5), r, a);
    if (name == "mark_locked_veil") {
        const float radius = std::min(r.w, r.h) * 0.08f;
        p.box(r, radius, vec4(0.12f, 0.1f, 0.22f, 0.62f * a));
        return true;
    }
    if (name == "mark_locked") {
        padlock(p, r, a);
        return true;
    }
    if (name == "mark_selected_frame") {
        const float radius = std::min(r.w, r.h) * 0.08f;
        const float edge = std::max(3.0f, std::min(r.w, r.h) * 0.035f);
        p.box(r, radius, vec4(1.0f, 0.78f, 0.15f, a));
        // The inner corner radius is the outer one less the edge, which keeps the frame equally
        // thick round the corners. On a 30 by 30 tile that would be 2.4 - 3, so it is held at
        // zero.
        p.box(r.inset(edge), std::max(0.0f, radius - edge), vec4(1.0f, 0.97f, 0.86f, a),
              vec4(1.0f, 0.92f, 0.7f, a));
        return true;
    }
    if (name == "mark_selected") {
        tick(p, r, a);
        return true;
    }
    if (name == "mark_available") {
        const PixelRect q = square(r);
        drawAdBadge(p, q.centre(), q.w * 0.46f, a);
        return true;
    }
    if (name == "preview_stage") {
        const float radius = std::min(r.w, r.h) * 0.12f;
        p.box(r, radius, vec4(0.3f, 0.25f, 0.6f, 0.55f * a), vec4(0.15f, 0.12f, 0.35f, 0.55f * a));
        p.ellipse(vec2(r.x + r.w * 0.5f, r.y + r.h * 0.7f), vec2(r.w * 0.4f, r.h * 0.08f),
                  vec4(1, 1, 1, 0.12f * a));
        return true;
    }
    if (name == "panel_night") {
        const float radius = std::min(r.w, r.h) * 0.06f;
        p.shadow(r.offset(0, r.h * 0.015f), radius, std::max(4.0f, std::min(r.w, r.h) * 0.05f),
                 vec4(0.02f, 0.01f, 0.08f, 0.5f * a));
        p.box(r, radius, vec4(0.3f, 0.22f, 0.62f, 0.97f * a), vec4(0.16f, 0.1f, 0.38f, 0.97f * a));
        p.ring(vec2(r.x + r.w * 0.5f, r.y + r.h * 0.38f), std::min(r.w, r.h) * 0.42f,
               std::min(r.w, r.h) * 0.3f, vec4(1.0f, 0.9f, 0.4f, 0.08f * a));
        return true;
    }
    // The part after the prefix is not looked at, so the same disc is drawn for any skin, known or
    // not.
    if (startsWith(name, "outline_")) {
        // A skin's outline: a dark disc behind the portrait, edged in white.
        PixelRect q = square(r);
        p.circle(q.centre(), q.w * 0.48f, vec4(0.08f, 0.05f, 0.2f, 0.55f * a));
        p.ring(q.centre(), q.w * 0.48f, q.w * 0.44f, vec4(1, 1, 1, 0.85f * a));
        return true;
    }
    // Any name left over is tried as an icon without a prefix, such as "berry", and this decides
    // the result for unknown names.
    return drawIcon(p, name, r, a);
}

} // namespace render
