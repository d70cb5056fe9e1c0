/*
 * Keeps the fill amount within 0..1; NaN, which would slip through both comparisons, leaves the
 * old value.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount))
        return;
    fillAmount_ = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount;
}

} // namespace engine
