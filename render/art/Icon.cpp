#include "render/art/Icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "render/Gl.h"
#include "render/GlWindow.h"
#include "render/Painter2D.h"
#include "render/art/Pictures.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace render {

namespace {

using glm::vec2;
using glm::vec4;

// The icon in a size × size square; every length is a share of the size.
void drawIconArt(Painter2D& p, float size) {
    const float k = size / 256.0f;
    const PixelRect tile{10 * k, 10 * k, 236 * k, 236 * k};
    p.shadow(tile.offset(0, 3 * k), 46 * k, 6 * k, vec4(0.02f, 0.02f, 0.08f, 0.45f));
    p.box(tile, 46 * k, vec4(0.16f, 0.22f, 0.55f, 1), vec4(0.05f, 0.06f, 0.22f, 1));
    // A few stars.
    const vec2 stars[] = {{52, 56}, {196, 48}, {214, 112}, {40, 150}, {120, 34}};
    for (const vec2& s : stars)
        p.circle(s * k, 2.6f * k, vec4(1, 1, 0.9f, 0.8f));

    // The planet: the level object, lit from the top left.
    const vec2 planet = vec2(128, 150) * k;
    const float radius = 66 * k;
    p.circle(planet, radius, vec4(0.93f, 0.36f, 0.30f, 1));
    p.circle(planet + vec2(8, 10) * k, radius * 0.86f, vec4(0.78f, 0.22f, 0.22f, 0.55f));
    p.circle(planet + vec2(-22, -24) * k, radius * 0.32f, vec4(1, 1, 1, 0.22f));
    // Food on its face.
    p.circle(planet + vec2(-18, 22) * k, 7 * k, vec4(1.0f, 0.86f, 0.2f, 1));
    p.circle(planet + vec2(24, 8) * k, 5 * k, vec4(0.55f, 0.95f, 0.4f, 1));
    p.circle(planet + vec2(6, 40) * k, 6 * k, vec4(1.0f, 0.55f, 0.8f, 1));

    // The worm crawls over the top of the planet, head to the right.
    const vec4 body(0.35f, 0.75f, 1.0f, 1);
    const vec4 rim(0.10f, 0.30f, 0.60f, 1);
    const float orbit = radius + 14 * k;
    const int segments = 9;
    std::vector<vec2> at;
    for (int i = 0; i < segments; ++i) {
        const float a = glm::radians(200.0f + 14.0f * static_cast<float>(i));
        at.push_back(planet + vec2(std::cos(a), std::sin(a)) * orbit);
    }
    for (int i = 0; i < segments - 1; ++i) {
        const float r = (13.0f + 0.8f * static_cast<float>(i)) * k;
        p.circle(at[i], r + 2.5f * k, rim);
        p.circle(at[i], r, body);
        p.circle(at[i] + vec2(-0.3f, -0.35f) * r, r * 0.35f, vec4(1, 1, 1, 0.3f));
    }
    const vec2 head = at.back();
    const float face = 72 * k; // the portrait's head is about a third of its square
    p.circle(head, face * 0.36f + 2.5f * k, rim);
    drawSkinPortrait(p, "default", {head.x - face * 0.5f, head.y - face * 0.56f, face, face}, 1.0f);
}

// Draws the icon over a uniform background and reads the pixels back, top
// row first.
std::vector<unsigned char> drawOver(Painter2D& p, int size, float background) {
    glClearColor(background, background, background, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    p.begin(size, size);
    drawIconArt(p, static_cast<float>(size));
    p.end();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> rows(pixels.size());
    const size_t stride = static_cast<size_t>(size) * 4;
    for (int y = 0; y < size; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(size - 1 - y) * stride, stride,
                    rows.data() + static_cast<size_t>(y) * stride);
    return rows;
}

} // namespace

bool writeIcon(const std::string& path, int size, std::string& why) {
    if (size < 16 || size > 1024) {
        why = "an icon is 16 to 1024 pixels wide";
        return false;
    }
    // SDL's offscreen video driver draws without any display (Mesa through
    // EGL); where it is missing, a normal window on the display serves.
    GlWindow window;
    const bool driverGiven = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverGiven)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!window.open("Orbit icon", size, size, 0, false, why)) {
        if (driverGiven)
            return false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        if (!window.open("Orbit icon", size, size, 0, false, why))
            return false;
    }
    int w = 0, h = 0;
    window.drawableSize(w, h);
    if (w != size || h != size) {
        why = "the window is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, not " +
              std::to_string(size) + "x" + std::to_string(size);
        return false;
    }
    Painter2D painter;
    if (!painter.init(kRegularFontFile, kBoldFontFile)) {
        why = "the interface shader cannot be built";
        return false;
    }
    // Drawn over black and over white: the difference is the coverage, so the
    // corners come out transparent and the soft edges keep their colour.
    const std::vector<unsigned char> black = drawOver(painter, size, 0.0f);
    const std::vector<unsigned char> white = drawOver(painter, size, 1.0f);
    painter.release();
    std::vector<unsigned char> out(black.size());
    for (size_t i = 0; i < black.size(); i += 4) {
        const int spread =
            std::max({white[i] - black[i], white[i + 1] - black[i + 1], white[i + 2] - black[i + 2]});
        const int alpha = std::clamp(255 - spread, 0, 255);
        for (size_t c = 0; c < 3; ++c)
            out[i + c] =
                alpha == 0
                    ? 0
                    : static_cast<unsigned char>(std::min(255, (black[i + c] * 255 + alpha / 2) / alpha));
        out[i + 3] = static_cast<unsigned char>(alpha);
    }
    if (!stbi_write_png(path.c_str(), size, size, 4, out.data(), size * 4)) {
        why = "the icon cannot be written to " + path;
        return false;
    }
    return true;
}

} // namespace render
