#pragma once
// A batched 2D painter for the interface, in window pixels (origin at the top
// left, y down): rounded boxes with gradients and soft shadows, circles,
// rings and pie slices, triangles, lines and text. Shapes are drawn with
// signed distances, so their edges stay smooth at any size.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "render/Font.h"
#include "render/Gl.h"

namespace render {

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    PixelRect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    PixelRect offset(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24.0f; // pixels: the height of a line
    bool bold = false;
    glm::vec4 color{1.0f};
    HAlign h = HAlign::Centre;
    VAlign v = VAlign::Middle;
    bool wrap = true;
    // Shrink (down to this share of the size) rather than spill out of the box.
    float minShrink = 0.55f;
    // A soft drop shadow under light text on busy backgrounds.
    bool shadow = false;
};

class Painter2D {
public:
    ~Painter2D();
    // Builds the shader and loads the two fonts; false when the shader cannot
    // be built. A missing font is logged and text is then left out.
    bool init(const std::string& regularFont, const std::string& boldFont);
    void release();
    bool hasFonts() const { return regular_.loaded(); }

    void begin(int width, int height);
    void end();

    void box(const PixelRect& r, float radius, const glm::vec4& top, const glm::vec4& bottom,
             float angle = 0.0f);
    void box(const PixelRect& r, float radius, const glm::vec4& color) { box(r, radius, color, color); }
    void shadow(const PixelRect& r, float radius, float blur, const glm::vec4& color);
    void circle(glm::vec2 centre, float radius, const glm::vec4& color);
    void ellipse(glm::vec2 centre, glm::vec2 radii, const glm::vec4& color, float angle = 0.0f);
    // A ring between two radii, from angle a0 to a1 (radians clockwise from the top).
    void ring(glm::vec2 centre, float outer, float inner, const glm::vec4& color, float a0 = 0.0f,
              float a1 = 6.2831853f);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color);
    void line(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color);

    // Draws text inside the box; returns the box the text took.
    PixelRect text(std::string_view text, const PixelRect& box, const TextStyle& style);
    // Width and height the text takes on one line at that size.
    glm::vec2 measure(std::string_view text, float size, bool bold);

    // Everything after this is cut to the rectangle (until clearClip).
    void clip(const PixelRect& r);
    void clearClip();

    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, lx, ly;
        float color[4];
        float color2[4];
        float shape[4]; // half width, half height, radius, feather
        float extra[4]; // kind, inner radius, angle from, angle to
    };
    struct Line {
        std::vector<uint32_t> chars;
        float width = 0;
    };
    void quad(const PixelRect& r, float angle, const glm::vec4& c1, const glm::vec4& c2,
              const glm::vec4& shape, const glm::vec4& extra, float pad);
    void useTexture(GLuint texture);
    void flush();
    FontFace& face(bool bold) { return bold && bold_.loaded() ? bold_ : regular_; }
    std::vector<Line> layout(const std::vector<uint32_t>& chars, FontFace& f, int px, float maxWidth,
                             bool wrap);
    float advanceOf(FontFace& f, const FontFace::Atlas& a, const std::vector<uint32_t>& chars, size_t from,
                    size_t to);

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    size_t capacity_ = 0;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
    int width_ = 0, height_ = 0;
    FontFace regular_, bold_;
    int drawCalls_ = 0;
};

} // namespace render
