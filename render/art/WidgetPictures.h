#pragma once
// Interface pictures that are drawn turned: the off-screen arrow
// ("locator_arrow", pointing right at angle 0, filled with the image colour
// and ringed in white) and the win screen's rays ("win_rays", tinted by the
// image colour). angle: radians counter-clockwise on the screen, as the
// element's rotation about the screen normal gives it.
#include <glm/vec4.hpp>
#include <string_view>

#include "render/Painter2D.h"

namespace render {

// False for a name it does not know (nothing drawn).
bool drawTurnedPicture(Painter2D& p, std::string_view name, const PixelRect& r, const glm::vec4& tint,
                       float angle);

} // namespace render
