#pragma once
// Keeps the view width of the camera on its object constant across screen
// shapes: the scene was framed for referenceResolution; a wider or narrower
// screen keeps the horizontal view (widthToHeight 0), the vertical view (1) or
// a blend of the two.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class CameraFOVScaler : public engine::Component {
public:
    // The screen shape the scene was framed for (width, height in pixels).
    glm::vec2 referenceResolution{1080.f, 1920.f};
    // 0 keeps the horizontal view of the reference shape, 1 the vertical view.
    float widthToHeight = 0.f;
    // The same blend on a landscape screen (wider than tall); negative: the
    // landscape screen takes widthToHeight too. Keeping a portrait scene's
    // width on a landscape screen would zoom far in, so level scenes keep
    // most of the vertical view there.
    float landscapeWidthToHeight = -1.f;

    engine::Camera* camera = nullptr;
    // Reference width ÷ height.
    float targetAspect = 0.f;
    // The scene's field of view (degrees) or orthographic size.
    float initial = 0.f;
    // Horizontal field of view of the reference shape, degrees.
    float horizontalFov = 0.f;

    // The vertical field of view (degrees) that shows the horizontal field
    // fov (degrees) on a screen of the given width ÷ height, and back.
    static float CalcFov(float fov, float aspect);

    void Awake() override;
    void Update() override;
};
