/*
 * Compares the screen's sides; equal sides count as portrait.
 */
#include "platform/ui/OrientationLayout.h"

#include "platform/graphics/Camera.h"

namespace engine {

bool OrientationLayout::isLandscape() {
    return Camera::screenWidth() > Camera::screenHeight();
}

} // namespace engine
