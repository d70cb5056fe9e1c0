/*
 * Fits a reference layout to a screen: orientation picks the reference, the reference gives the
 * scale, and the scale gives the canvas size. The overloads without arguments pass in the current
 * screen size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/graphics/Camera.h"

namespace engine {

glm::vec2 CanvasScaler::referenceResolution(int screenWidth, int screenHeight) const {
    return screenWidth > screenHeight ? landscapeReference : portraitReference;
}

float CanvasScaler::scaleFactor(int screenWidth, int screenHeight) const {
    const glm::vec2 reference = referenceResolution(screenWidth, screenHeight);
    // Keeps the divisions here and in canvasSize away from zero.
    if (screenWidth <= 0 || screenHeight <= 0 || reference.x <= 0.0f || reference.y <= 0.0f)
        return 1.0f;
    // The smaller ratio keeps the whole reference visible. A 1440 by 3200 screen against 1080 by
    // 1920 gives min(1.33, 1.67) = 1.33, and so a canvas of 1080 by 2400 units.
    return std::min(static_cast<float>(screenWidth) / reference.x,
                    static_cast<float>(screenHeight) / reference.y);
}

glm::vec2 CanvasScaler::canvasSize(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0)
        return referenceResolution(screenWidth, screenHeight);
    const float scale = scaleFactor(screenWidth, screenHeight);
    return glm::vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) / scale;
}

glm::vec2 CanvasScaler::referenceResolution() const {
    return referenceResolution(Camera::screenWidth(), Camera::screenHeight());
}

float CanvasScaler::scaleFactor() const {
    return scaleFactor(Camera::screenWidth(), Camera::screenHeight());
}

glm::vec2 CanvasScaler::canvasSize() const {
    return canvasSize(Camera::screenWidth(), Camera::screenHeight());
}

} // namespace engine
