#pragma once
// Keeps an object facing the same way as the main camera (its forward along
// the camera's forward, its up along the camera's up), every frame: labels
// and effects in the world then read upright on the screen in either
// orientation.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class WorldSpaceCanvasRot : public engine::Component {
public:
    // The main camera, taken when created (again if it has gone).
    engine::Camera* cam = nullptr;

    void Awake() override;
    void Update() override;
};
