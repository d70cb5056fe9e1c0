/*
 * Reads the back buffer of the current OpenGL context into memory, makes the picture opaque with
 * its top row first, and saves it as a PNG.
 */
#include "render/Screenshot.h"

#include <vector>

#include "render/Gl.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace render {

bool writeScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to take a screenshot of";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glFinish();
    // The picture is taken from the back buffer, so call this before the buffers are swapped;
    // after a swap its content is undefined.
    glReadBuffer(GL_BACK);
    // Packing is shared context state; 1 keeps each row at exactly width * 4 bytes, which the
    // buffer's size and the stride count on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Opaque, and top row first.
    std::vector<unsigned char> rows(pixels.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
        unsigned char* dst = rows.data() + static_cast<size_t>(y) * stride;
        for (size_t x = 0; x < stride; x += 4) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
            dst[x + 2] = src[x + 2];
            dst[x + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rows.data(), static_cast<int>(stride))) {
        error = "the screenshot cannot be written to " + path;
        return false;
    }
    return true;
}

} // namespace render
