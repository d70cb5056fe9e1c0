#pragma once
// Writes the current framebuffer (the frame just drawn) as a PNG.
#include <string>

namespace render {

bool writeScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace render
