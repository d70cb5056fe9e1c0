#pragma once
// Fade, fill and colour tweens for interface elements, on top of the tween
// library (platform/tween/Tweens.h). Each tween is tied to its element: it is
// dropped when the element is destroyed.
//
//     tweens::fill(*bar, 0.0f, 5.0f).setEase(Ease::Linear).onComplete([this] { ... });
//     tweens::fade(*group, 0.0f, 0.3f);
#include <glm/vec4.hpp>

#include "platform/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

namespace tweens {

// A canvas group's alpha.
Tween fade(CanvasGroup& group, float alpha, float duration);
// The alpha of an image's or a text's colour (the colour otherwise unchanged).
Tween fade(Graphic& graphic, float alpha, float duration);
// An image's fill amount (the end is clamped to 0..1).
Tween fill(Image& image, float amount, float duration);
// An image's or a text's colour.
Tween color(Graphic& graphic, const glm::vec4& end, float duration);

} // namespace tweens
} // namespace engine
