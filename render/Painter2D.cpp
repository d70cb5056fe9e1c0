/*
 * Batches two-dimensional shapes and text into one vertex list and draws them with a single shader
 * program. Between begin() and end() each call appends triangles whose vertices carry the shape's
 * kind and measures, and the fragment shader works out the coverage from them. The list is sent by
 * flush() when the texture or the clip changes and at the end, so shapes appear in the order of
 * the calls. Text is laid out from a font atlas and joins the same list.
 */
#include "render/Painter2D.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace render {

namespace {

// Turns window pixels with y down into clip space: in a window 800 wide x 400 becomes 0, and y 0
// becomes 1, the top. The locations 0 to 4 must match the attributes set up in init(). Shape and
// extra are flat because all corners of a shape carry the same values.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 aPosLocal;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aColor2;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aExtra;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
out vec4 vColor2;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
    vLocal = aPosLocal.zw;
    vColor = aColor;
    vColor2 = aColor2;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPosLocal.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosLocal.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The first extra value selects the kind: 0 a rounded box with a vertical gradient, 1 a glyph, 2
// an ellipse, ring or arc, 3 a plain triangle, 4 a shadow. Boxes and shadows use the signed
// distance to a rounded rectangle, negative inside, and fade over the feather width. Arc angles
// start at the top and run clockwise, so the right-hand side is a quarter turn. A new kind needs a
// branch here and a method that writes its number.
constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vColor2;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform sampler2D uTex;
out vec4 fragColor;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int kind = int(vExtra.x + 0.5);
    if (kind == 1) {
        float a = texture(uTex, vLocal).r;
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    if (kind == 3) {
        fragColor = vColor;
        return;
    }
    vec2 hs = vShape.xy;
    float feather = max(vShape.w, 0.75);
    if (kind == 0) {
        float d = roundBox(vLocal, hs, min(vShape.z, min(hs.x, hs.y)));
        float a = 1.0 - smoothstep(-feather * 0.5, feather * 0.5, d);
        float t = clamp(vLocal.y / max(hs.y, 0.001) * 0.5 + 0.5, 0.0, 1.0);
        vec4 c = mix(vColor, vColor2, t);
        fragColor = vec4(c.rgb, c.a * a);
        return;
    }
    if (kind == 4) { // soft shadow
        float d = roundBox(vLocal, hs, min(vShape.z, min(hs.x, hs.y)));
        float a = 1.0 - smoothstep(-feather, feather, d);
        fragColor = vec4(vColor.rgb, vColor.a * a * a);
        return;
    }
    if (kind == 2) { // ring or ellipse arc: local scaled to a unit circle
        vec2 p = vLocal / hs;
        float r = length(p);
        float px = feather / max(min(hs.x, hs.y), 0.001);
        float outer = 1.0 - smoothstep(1.0 - px, 1.0 + px * 0.5, r);
        float inner = vExtra.y > 0.0 ? smoothstep(vExtra.y - px, vExtra.y + px * 0.5, r) : 1.0;
        float a = outer * inner;
        if (vExtra.w - vExtra.z < 6.283) {
            float ang = atan(p.x, -p.y);
            if (ang < 0.0) ang += 6.2831853;
            if (ang < vExtra.z || ang > vExtra.w) a = 0.0;
        }
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    fragColor = vColor;
}
)";

} // namespace

// Deletes GL objects, so the context they were made in must still be current when an initialised
// painter is destroyed.
Painter2D::~Painter2D() {
    release();
}

// Only a failed shader program makes this return false. Missing fonts are logged and the shapes
// still work.
bool Painter2D::init(const std::string& regularFont, const std::string& boldFont) {
    program_ = buildProgram("interface", kVertex, kFragment);
    if (!program_)
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        // Five attributes of four floats at byte offsets 0, 16, 32, 48 and 64. This relies on the
        // order and tight packing of Vertex, so a change there must be matched here and in the
        // shader.
        glVertexAttribPointer(static_cast<GLuint>(i), 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i) * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    // begin() selects this pixel, so shapes drawn before any text have a valid texture bound.
    unsigned char whitePixel = 255;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Rows of one-byte pixels need no padding to four bytes; the default is restored for later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &whitePixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The default minifying filter expects mipmaps, and with only one level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The bold face is tried only after the regular one has loaded, as it falls back on that.
    if (regular_.load(regularFont)) {
        if (!bold_.load(boldFont))
            engine::Log::warning("Render: bold text uses the regular font");
    } else {
        engine::Log::error("Render: no font could be loaded; the interface is drawn without text");
    }
    return true;
}

void Painter2D::release() {
    regular_.release();
    bold_.release();
    if (program_)
        glDeleteProgram(program_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (white_)
        glDeleteTextures(1, &white_);
    // With the names at zero a second call, such as the destructor's after an explicit release,
    // deletes nothing twice.
    program_ = vao_ = vbo_ = white_ = 0;
}

// Sets the state the interface needs: no depth test or culling, and blending on. Neither this nor
// end() restores what was set before, so a later scene pass must set its own.
void Painter2D::begin(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    vertices_.clear();
    texture_ = white_;
    if (!program_)
        return; // nothing to draw with: shapes are laid out and dropped
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Painter2D::end() {
    // The last batch must go out while its clip is still in force, so this comes before
    // clearClip().
    flush();
    clearClip();
    if (program_)
        glBindVertexArray(0);
}

void Painter2D::flush() {
    // Without a program the vertices are still dropped, or the list would go on growing.
    if (vertices_.empty() || !program_) {
        vertices_.clear();
        return;
    }
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uScreen"), static_cast<float>(width_),
                static_cast<float>(height_));
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    // The buffer grows to at least double and does not shrink: from 1000 bytes a need of 1100
    // allocates 2000, a need of 5000 allocates 5000.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void Painter2D::useTexture(GLuint texture) {
    if (texture == texture_)
        return;
    // The queued vertices belong to the old texture, and flush() binds texture_, so they must go
    // out before it changes.
    flush();
    texture_ = texture;
}

void Painter2D::clip(const PixelRect& r) {
    // What is already queued was meant for the previous clip.
    flush();
    if (!program_)
        return;
    glEnable(GL_SCISSOR_TEST);
    // Rounded outward so that partly covered pixels are kept: x 10.4 with width 20.2 covers 10 to
    // 31.
    int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    int w = static_cast<int>(std::ceil(r.x + r.w)) - x, h = static_cast<int>(std::ceil(r.y + r.h)) - y;
    // GL counts the scissor from the bottom: in a height of 600, y 100 with height 50 starts at
    // 450. A new clip replaces the old one; they do not nest.
    glScissor(x, height_ - (y + std::max(h, 0)), std::max(w, 0), std::max(h, 0));
}

void Painter2D::clearClip() {
    flush();
    if (!program_)
        return;
    glDisable(GL_SCISSOR_TEST);
}

// The common path of boxes, shadows, ellipses, rings and lines. The pad enlarges only the
// geometry, leaving room for the soft edge, while shape keeps the true half sizes.
void Painter2D::quad(const PixelRect& r, float angle, const glm::vec4& c1, const glm::vec4& c2,
                     const glm::vec4& shape, const glm::vec4& extra, float pad) {
    // Shapes do not sample the texture, so whatever atlas is bound stays.
    const glm::vec2 c = r.centre();
    const float hx = r.w * 0.5f + pad, hy = r.h * 0.5f + pad;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const glm::vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 l = corners[i];
        // The corner is rotated about the centre, clockwise on screen for a positive angle since y
        // runs down. The local coordinates stay unrotated, so the shader treats the shape as
        // upright.
        glm::vec2 p = c + glm::vec2(l.x * cs - l.y * sn, l.x * sn + l.y * cs);
        v[i] = Vertex{p.x,
                      p.y,
                      l.x,
                      l.y,
                      {c1.r, c1.g, c1.b, c1.a},
                      {c2.r, c2.g, c2.b, c2.a},
                      {shape.x, shape.y, shape.z, shape.w},
                      {extra.x, extra.y, extra.z, extra.w}};
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void Painter2D::box(const PixelRect& r, float radius, const glm::vec4& top, const glm::vec4& bottom,
                    float angle) {
    if (r.w <= 0 || r.h <= 0)
        return;
    // Any radius can be passed: the shader limits it to half the shorter side, which gives a pill.
    quad(r, angle, top, bottom, glm::vec4(r.w * 0.5f, r.h * 0.5f, radius, 1.0f), glm::vec4(0, 0, 0, 0), 1.0f);
}

void Painter2D::shadow(const PixelRect& r, float radius, float blur, const glm::vec4& color) {
    if (r.w <= 0 || r.h <= 0)
        return;
    // The quad grows by one and a half times the blur because the fade reaches one blur past the
    // edge: a blur of 20 adds 30. Without it the shadow would end in a hard line.
    quad(r, 0.0f, color, color, glm::vec4(r.w * 0.5f, r.h * 0.5f, radius, std::max(blur, 1.0f)),
         glm::vec4(4, 0, 0, 0), blur * 1.5f);
}

void Painter2D::ellipse(glm::vec2 centre, glm::vec2 radii, const glm::vec4& color, float angle) {
    if (radii.x <= 0 || radii.y <= 0)
        return;
    PixelRect r{centre.x - radii.x, centre.y - radii.y, radii.x * 2, radii.y * 2};
    // The arc end of 6.2832 lies just over the shader's 6.283 limit, so the angle test is skipped
    // and the ellipse is whole.
    quad(r, angle, color, color, glm::vec4(radii.x, radii.y, 0, 1.0f), glm::vec4(2, 0, 0, 6.2832f), 1.5f);
}

void Painter2D::circle(glm::vec2 centre, float radius, const glm::vec4& color) {
    ellipse(centre, glm::vec2(radius), color);
}

// a0 and a1 are in radians, clockwise from the top.
void Painter2D::ring(glm::vec2 centre, float outer, float inner, const glm::vec4& color, float a0, float a1) {
    if (outer <= 0)
        return;
    PixelRect r{centre.x - outer, centre.y - outer, outer * 2, outer * 2};
    float ratio = std::clamp(inner / outer, 0.0f, 0.999f);
    quad(r, 0.0f, color, color, glm::vec4(outer, outer, 0, 1.0f), glm::vec4(2, ratio, a0, a1), 1.5f);
}

// Kind 3 has no shape to measure, so its edges are not softened.
void Painter2D::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
    auto vert = [&](glm::vec2 p) {
        return Vertex{p.x,          p.y,          0,           0, {color.r, color.g, color.b, color.a},
                      {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 0, 0, 0}};
    };
    vertices_.insert(vertices_.end(), {vert(a), vert(b), vert(c)});
}

void Painter2D::line(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color) {
    glm::vec2 d = b - a;
    float len = glm::length(d);
    if (len < 1e-3f)
        return;
    glm::vec2 c = (a + b) * 0.5f;
    // Longer by the thickness, with a radius of half of it, which gives round ends: 100 long and
    // 10 thick makes a box of 110 by 10, reaching 5 beyond each end point.
    PixelRect r{c.x - (len + thickness) * 0.5f, c.y - thickness * 0.5f, len + thickness, thickness};
    float angle = std::atan2(d.y, d.x);
    quad(r, angle, color, color, glm::vec4(r.w * 0.5f, r.h * 0.5f, thickness * 0.5f, 1.0f), glm::vec4(0),
         1.0f);
}

// Sums advances over the range from up to but not including to. A character the atlas lacks adds
// no advance, and kerning is added only between pairs inside the range.
float Painter2D::advanceOf(FontFace& f, const FontFace::Atlas& a, const std::vector<uint32_t>& chars,
                           size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        if (const Glyph* g = a.find(chars[i]))
            w += g->advance;
        if (i + 1 < to)
            w += f.kerning(a.pixelSize, chars[i], chars[i + 1]);
    }
    return w;
}

// Breaks lines greedily, adding a word at a time until the next would pass maxWidth. Without an
// atlas the result is empty; otherwise there is at least one line, and a final newline leaves an
// empty last one.
std::vector<Painter2D::Line> Painter2D::layout(const std::vector<uint32_t>& chars, FontFace& f, int px,
                                               float maxWidth, bool wrap) {
    std::vector<Line> lines;
    const FontFace::Atlas* a = f.atlas(px);
    if (!a)
        return lines;
    Line current;
    size_t i = 0;
    auto pushLine = [&]() {
        // Trailing spaces do not count.
        while (!current.chars.empty() && current.chars.back() == ' ')
            current.chars.pop_back();
        current.width = advanceOf(f, *a, current.chars, 0, current.chars.size());
        lines.push_back(std::move(current));
        current = Line{};
    };
    while (i < chars.size()) {
        if (chars[i] == '\n') {
            pushLine();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t j = i;
        while (j < chars.size() && chars[j] == ' ')
            ++j;
        while (j < chars.size() && chars[j] != ' ' && chars[j] != '\n')
            ++j;
        std::vector<uint32_t> candidate = current.chars;
        // The whole line is measured with the word added, so kerning at the join is counted.
        candidate.insert(candidate.end(), chars.begin() + static_cast<long>(i),
                         chars.begin() + static_cast<long>(j));
        float w = advanceOf(f, *a, candidate, 0, candidate.size());
        // A word too wide for an empty line is kept whole, as otherwise the loop would not
        // advance; text() may then shrink it.
        if (wrap && w > maxWidth && !current.chars.empty()) {
            pushLine();
            // Spaces at a wrap are dropped, so the next line starts at its first word.
            while (i < chars.size() && chars[i] == ' ')
                ++i;
            continue;
        }
        current.chars = std::move(candidate);
        i = j;
    }
    pushLine();
    return lines;
}

glm::vec2 Painter2D::measure(std::string_view text, float size, bool bold) {
    FontFace& f = face(bold);
    // Glyphs are 80 percent of the size: 20 gives 16 pixels.
    int px = std::max(1, static_cast<int>(std::lround(size * 0.8f)));
    const FontFace::Atlas* a = f.atlas(px);
    if (!a)
        return glm::vec2(0.0f);
    std::vector<uint32_t> chars = decodeUtf8(text);
    // Measures a single line without wrapping; the height is simply the size asked for.
    return {advanceOf(f, *a, chars, 0, chars.size()), size};
}

PixelRect Painter2D::text(std::string_view textUtf8, const PixelRect& box, const TextStyle& style) {
    FontFace& f = face(style.bold);
    if (!f.loaded() || textUtf8.empty() || style.color.a <= 0.0f)
        return {box.x, box.y, 0, 0};
    std::vector<uint32_t> chars = decodeUtf8(textUtf8);

    // The line height is the style's size; glyphs are 80 % of it, as the
    // engine's text sizes mean it.
    float lineHeight = style.size;
    std::vector<Line> lines;
    int px = 0;
    // Lays the text out again at nine tenths of the line height until it fits: 40, 36, 32.4 and so
    // on. Wrapping is redone each time, since smaller glyphs break differently. At the minShrink
    // limit the text is accepted even if it overflows.
    for (int attempt = 0; attempt < 8; ++attempt) {
        px = std::max(6, static_cast<int>(std::lround(lineHeight * 0.8f)));
        lines = layout(chars, f, px, box.w, style.wrap);
        float widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        float height = lineHeight * static_cast<float>(lines.size());
        // Half a pixel of rounding is allowed each way, and the height may exceed the box by 15
        // percent before the text shrinks.
        bool fits = widest <= box.w + 0.5f && height <= box.h * 1.15f + 0.5f;
        if (fits || lineHeight <= style.size * style.minShrink)
            break;
        lineHeight = std::max(style.size * style.minShrink, lineHeight * 0.9f);
    }
    const FontFace::Atlas* a = f.atlas(px);
    if (!a)
        return {box.x, box.y, 0, 0};
    // Must come before the first glyph is queued, because it sends off the shapes drawn with
    // another texture.
    useTexture(a->texture);

    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    float y = box.y;
    if (style.v == VAlign::Middle)
        y = box.y + (box.h - totalHeight) * 0.5f;
    if (style.v == VAlign::Bottom)
        y = box.y + box.h - totalHeight;
    // The baseline sits so that the glyphs' ascent and descent are centred in the line.
    const float glyphHeight = a->ascent - a->descent;
    // Descent is negative below the baseline: ascent 30 and descent -8 make 38, so in a line of 40
    // the baseline is 1 + 30 = 31 from the top.
    const float baselineInLine = (lineHeight - glyphHeight) * 0.5f + a->ascent;

    PixelRect used{box.x + box.w, y, 0, totalHeight};
    auto emit = [&](const Line& line, float x, float baseline, const glm::vec4& color) {
        float pen = x;
        for (size_t i = 0; i < line.chars.size(); ++i) {
            const Glyph* g = a->find(line.chars[i]);
            if (!g)
                continue;
            // The pen and baseline are rounded to whole pixels when a glyph is placed, which keeps
            // it sharp. The pen itself keeps its fraction, so rounding errors do not add up along
            // the line.
            float x0 = std::round(pen) + g->x0, y0 = std::round(baseline) + g->y0;
            float x1 = std::round(pen) + g->x1, y1 = std::round(baseline) + g->y1;
            // A glyph without area, such as a space, only moves the pen.
            if (x1 > x0 && y1 > y0) {
                auto vert = [&](float px_, float py_, float u, float v) {
                    return Vertex{
                        px_,          py_,          u,           v, {color.r, color.g, color.b, color.a},
                        {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
                };
                Vertex q[4] = {vert(x0, y0, g->u0, g->v0), vert(x1, y0, g->u1, g->v0),
                               vert(x1, y1, g->u1, g->v1), vert(x0, y1, g->u0, g->v1)};
                vertices_.insert(vertices_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            }
            pen += g->advance;
            if (i + 1 < line.chars.size())
                pen += f.kerning(px, line.chars[i], line.chars[i + 1]);
        }
    };
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = box.x;
        if (style.h == HAlign::Centre)
            x = box.x + (box.w - line.width) * 0.5f;
        if (style.h == HAlign::Right)
            x = box.x + box.w - line.width;
        float baseline = y + lineHeight * static_cast<float>(li) + baselineInLine;
        if (style.shadow) {
            // The shadow goes in before the text so that it lies beneath: for a line height of 40
            // it is 1 pixel right and 2 down.
            float off = std::max(1.0f, lineHeight * 0.05f);
            emit(line, x + off * 0.5f, baseline + off, glm::vec4(0.05f, 0.05f, 0.15f, style.color.a * 0.45f));
        }
        emit(line, x, baseline, style.color);
        used.x = std::min(used.x, x);
        used.w = std::max(used.w, x + line.width - used.x);
    }
    return used;
}

} // namespace render
