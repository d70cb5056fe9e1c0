/*
 * Builds interface tweens by handing the tween library a getter, a setter, an end value and a
 * duration. Both lambdas hold a Ref to the element and test it on each call, so a late step does
 * nothing. The raw element pointer passed last ties the tween to its element.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace engine::tweens {

// Setters guard with a reference as well: a tween's last step may run in the
// frame its element is being destroyed.
Tween fade(CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> ref(&group);
    return toFloat([ref] { return ref ? ref->alpha : 0.0f; },
                   [ref](float a) {
                       if (ref)
                           ref->alpha = a;
                   },
                   alpha, duration, &group);
}

Tween fade(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> ref(&graphic);
    // Works on the whole colour, since the graphic has no separate alpha; fadeColor gets the full
    // vec4 both ways.
    return fadeColor([ref] { return ref ? ref->color : glm::vec4(0.0f); },
                     [ref](const glm::vec4& c) {
                         if (ref)
                             ref->color = c;
                     },
                     alpha, duration, &graphic);
}

Tween fill(Image& image, float amount, float duration) {
    Ref<Image> ref(&image);
    // Clamped before the tween starts, so a request for 1.4 eases to exactly 1 over the full
    // duration instead of aiming past full.
    const float end = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount;
    return toFloat([ref] { return ref ? ref->fillAmount() : 0.0f; },
                   [ref](float v) {
                       if (ref)
                           ref->setFillAmount(v);
                   },
                   end, duration, &image);
}

Tween color(Graphic& graphic, const glm::vec4& end, float duration) {
    Ref<Graphic> ref(&graphic);
    return toVec4([ref] { return ref ? ref->color : glm::vec4(0.0f); },
                  [ref](const glm::vec4& c) {
                      if (ref)
                          ref->color = c;
                  },
                  end, duration, &graphic);
}

} // namespace engine::tweens
