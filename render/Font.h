#pragma once
// Text for the interface: DejaVu Sans (regular and bold) rasterised with
// stb_truetype into one glyph atlas per pixel size, made when first needed.
// Covers Latin-1 and a few symbols; other characters show as '?'.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/Gl.h"

namespace render {

// The two font files, where Debian's fonts-dejavu-core puts them (the
// package depends on it; nothing of the source tree is read at run time).
inline constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Glyph {
    float x0, y0, x1, y1; // quad relative to the pen, pixels, y down
    float u0, v0, u1, v1; // atlas coordinates
    float advance;
};

class FontFace {
public:
    // Loads a TrueType file; false (logged) when it cannot be read or parsed.
    bool load(const std::string& path);
    bool loaded() const { return !data_.empty(); }

    struct Atlas {
        int pixelSize = 0;
        GLuint texture = 0;
        int width = 0, height = 0;
        float ascent = 0, descent = 0, lineGap = 0;
        std::map<uint32_t, Glyph> glyphs;
        const Glyph* find(uint32_t codepoint) const;
    };
    // The atlas of that size (clamped to 6..200 pixels), made on first use.
    const Atlas* atlas(int pixelSize);
    void release();
    // Kerning between two code points at a pixel size.
    float kerning(int pixelSize, uint32_t a, uint32_t b) const;

private:
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_; // stbtt_fontinfo storage
    std::list<Atlas> atlases_;        // most recently used first
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);
// Removes the last code point of a UTF-8 text (for Backspace).
void popUtf8(std::string& text);

} // namespace render
