#pragma once
// The game's icon (desktop entry, application menus), drawn by the interface
// painter: a worm with the default skin's face curled over a small planet on a
// rounded night-sky tile. Written as a square PNG with a transparent outside.
#include <string>

namespace render {

// Draws the icon in a size × size pixel surface and writes it to path: on
// SDL's offscreen driver when it has one (no display needed), else in a small
// window on the display. size: 16 to 1024 pixels.
// False with the reason in why.
bool writeIcon(const std::string& path, int size, std::string& why);

} // namespace render
