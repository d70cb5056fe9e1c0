/*
 * Turns a TrueType file into glyph atlases on the GPU and text bytes into the code points used to
 * look glyphs up. load() must succeed first; atlas() then rasterises a fixed character set at the
 * requested size, uploads it as a texture and caches it, most recently used first. Atlas metrics,
 * glyph boxes and kerning share one pixel-height scale, so they can be added together. Textures
 * are deleted by hand, on eviction or in release(), so both need the GL context current.
 */
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/services/Log.h"

namespace render {

namespace {

// The characters baked into every atlas.
const std::vector<uint32_t>& bakedCodepoints() {
    // Built once, on the first call. The order matters: atlas() pairs entry i here with packed
    // result i.
    static const std::vector<uint32_t> list = [] {
        std::vector<uint32_t> v;
        for (uint32_t c = 32; c < 127; ++c)
            v.push_back(c);
        // Starts at 160 because 127 to 159 are control codes with nothing to draw.
        for (uint32_t c = 160; c < 256; ++c)
            v.push_back(c);
        for (uint32_t c : {0x2022u, 0x2026u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu,
                           0x201Du, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u,
                           0x2713u, 0x2715u, 0x25B6u, 0x25C0u, 0x2665u, 0x221Eu, 0xFFFDu})
            v.push_back(c);
        return v;
    }();
    return list;
}

stbtt_fontinfo* infoOf(std::vector<unsigned char>& storage) {
    return reinterpret_cast<stbtt_fontinfo*>(storage.data());
}

} // namespace

// A character outside the baked set borrows the glyph of '?'. The result is null only when that is
// absent too, so callers must still check. The pointer lives as long as the atlas does.
const Glyph* FontFace::Atlas::find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end())
        return &it->second;
    it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

// Reads and parses into locals first, so a failed load leaves a font loaded earlier as it was.
bool FontFace::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::error("Render: the font " + path + " cannot be read (install fonts-dejavu-core)");
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    std::vector<unsigned char> info(sizeof(stbtt_fontinfo));
    // The empty test comes first because the parser reads the header bytes without knowing the
    // length.
    if (bytes.empty() ||
        !stbtt_InitFont(infoOf(info), bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        engine::Log::error("Render: the font " + path + " is not a TrueType font");
        return false;
    }
    data_ = std::move(bytes);
    info_ = std::move(info);
    // The font info points into the data: set it up again on its final home.
    stbtt_InitFont(infoOf(info_), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    return true;
}

// A hit only relinks the list node, so pointers to other atlases stay valid. A miss creates a
// texture and needs a current GL context. The returned pointer dies when its atlas is evicted or
// release() runs, so fetch it again for each use rather than keeping it.
const FontFace::Atlas* FontFace::atlas(int pixelSize) {
    if (!loaded())
        return nullptr;
    pixelSize = std::clamp(pixelSize, 6, 200);
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
        if (it->pixelSize == pixelSize) {
            atlases_.splice(atlases_.begin(), atlases_, it);
            return &atlases_.front();
        }

    const std::vector<uint32_t>& codepoints = bakedCodepoints();
    // Room for every glyph at this size, rounded up to a power of two.
    const int cell = pixelSize + 4;
    // An estimate at 70% of the full cells, as most glyphs are narrower than their height. At size
    // 20 the cell is 24, so 212 characters need 576 * 212 * 0.7, about 85478 pixels: w goes from
    // 256 to 512, and half that height still suffices, giving 512 x 256.
    long long areaNeeded =
        static_cast<long long>(cell) * cell * static_cast<long long>(codepoints.size()) * 7 / 10;
    int w = 256;
    while (static_cast<long long>(w) * w < areaNeeded && w < 4096)
        w *= 2;
    int h = w;
    if (static_cast<long long>(w) * (h / 2) >= areaNeeded)
        h /= 2;

    std::vector<unsigned char> pixels;
    std::vector<stbtt_packedchar> packed(codepoints.size());
    bool done = false;
    // The estimate can be too small, so packing gets up to three tries, each on a cleared bitmap
    // of the new size.
    for (int attempt = 0; attempt < 3 && !done; ++attempt) {
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data(), w, h, 0, 1, nullptr))
            break;
        // Small sizes get twice the horizontal samples, which keeps glyphs smoother at fractional
        // pen positions but takes more atlas width.
        stbtt_PackSetOversampling(&pc, pixelSize < 40 ? 2 : 1, 1);
        stbtt_pack_range range{};
        // A positive size means the height from ascent to descent, the same measure
        // stbtt_ScaleForPixelHeight uses below.
        range.font_size = static_cast<float>(pixelSize);
        range.array_of_unicode_codepoints = reinterpret_cast<int*>(const_cast<uint32_t*>(codepoints.data()));
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        done = stbtt_PackFontRanges(&pc, data_.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        if (!done) {
            // Doubles the shorter side first: 512 x 256 becomes 512 x 512, then 1024 x 512.
            if (h < w)
                h *= 2;
            else
                w *= 2;
        }
    }
    if (!done) {
        engine::Log::warning("Render: glyphs of size " + std::to_string(pixelSize) + " do not fit an atlas");
    }

    Atlas a;
    a.pixelSize = pixelSize;
    a.width = w;
    a.height = h;
    stbtt_fontinfo* info = infoOf(info_);
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    a.ascent = static_cast<float>(ascent) * scale;
    a.descent = static_cast<float>(descent) * scale;
    a.lineGap = static_cast<float>(gap) * scale;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // An all-zero entry was never filled in; skipping it lets find() fall back to '?'. A space
        // has no ink but does have an advance, so it stays.
        if (p.x1 == 0 && p.y1 == 0 && p.xadvance == 0)
            continue;
        Glyph g;
        // The quad comes from the offsets, not from x1 - x0: with oversampling the bitmap is wider
        // than the glyph on screen.
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.u0 = static_cast<float>(p.x0) / static_cast<float>(w);
        g.v0 = static_cast<float>(p.y0) / static_cast<float>(h);
        g.u1 = static_cast<float>(p.x1) / static_cast<float>(w);
        g.v1 = static_cast<float>(p.y1) / static_cast<float>(h);
        g.advance = p.xadvance;
        a.glyphs[codepoints[i]] = g;
    }

    glGenTextures(1, &a.texture);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    // Rows of one-byte pixels follow each other without padding. GL's default of 4 is restored
    // after the upload for other code.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    atlases_.push_front(std::move(a));
    // Keep a bounded number of sizes.
    while (atlases_.size() > 24) {
        if (atlases_.back().texture)
            glDeleteTextures(1, &atlases_.back().texture);
        atlases_.pop_back();
    }
    return &atlases_.front();
}

float FontFace::kerning(int pixelSize, uint32_t a, uint32_t b) const {
    if (!loaded())
        return 0.0f;
    auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) *
           scale;
}

// The font data stays loaded, so a later atlas() call builds its texture anew.
void FontFace::release() {
    for (Atlas& a : atlases_)
        if (a.texture)
            glDeleteTextures(1, &a.texture);
    atlases_.clear();
}

// Each pass consumes at least one byte and adds one code point, so the reserve is enough. For the
// bytes C3 A9, the lead gives 3 and one extra byte; (3 << 6) | 0x29 is 0xE9.
std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence running past the end yields a single U+FFFD and ends the decoding, so the
        // loop below never reads beyond the text.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void popUtf8(std::string& text) {
    if (text.empty())
        return;
    // Continuation bytes have the form 10xxxxxx; stepping back over them finds the lead byte. With
    // 61 C3 A9, i goes from 2 to 1 and the erase leaves 61.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    text.erase(i);
}

} // namespace render
