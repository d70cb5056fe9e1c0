#pragma once
// A picture (or a plain coloured box) drawn inside its RectTransform. A filled
// image shows only the part given by fillAmount, growing in fillDirection.
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };

enum class FillDirection {
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
    // Clockwise from the top, as a clock hand sweeps.
    Radial360,
};

class Image : public Graphic {
public:
    // Name of the picture the renderer draws; empty: a plain box in `color`.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillDirection fillDirection = FillDirection::LeftToRight;

    // 0..1; only a Filled image uses it.
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
