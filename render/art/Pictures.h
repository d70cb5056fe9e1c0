#pragma once
// The interface's pictures, drawn by code: the name an Image's `sprite` (or a
// material's picture) gives stands for a button face, a panel, a bar, a goal
// icon, a booster icon or a skin portrait. See render/art/README-styles.md.
#include <glm/vec4.hpp>
#include <string_view>

#include "render/Painter2D.h"

namespace render {

// Draws the named picture into the rectangle, tinted by tint (its alpha
// included). Returns false for a name it does not know (nothing drawn).
bool drawPicture(Painter2D& p, std::string_view name, const PixelRect& r, const glm::vec4& tint);

// Goal, booster and item icons by their bare name ("berry", "sword",
// "magnet" ...), fitted into the square centred in r. False when unknown.
bool drawIcon(Painter2D& p, std::string_view name, const PixelRect& r, float alpha);

// A skin's portrait (the skins shop's picture) by skin name.
bool drawSkinPortrait(Painter2D& p, std::string_view skin, const PixelRect& r, float alpha);

// The round "watch a video" badge of advertisement buttons.
void drawAdBadge(Painter2D& p, glm::vec2 centre, float radius, float alpha);

} // namespace render
