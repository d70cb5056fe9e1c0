/*
 * Keeps a camera's view framed for a reference screen shape by rewriting its field of view or
 * orthographic size. Awake records the scene's own value and the reference shape's horizontal
 * angle; Update derives each frame's value from those records, so nothing builds up from frame to
 * frame.
 */
#include "actors/CameraFOVScaler.h"

#include <cmath>

#include "platform/graphics/Camera.h"
#include "platform/services/Log.h"

float CameraFOVScaler::CalcFov(float fov, float aspect) {
    // A vertical 60 degrees on the 1080 x 1920 shape becomes about 36 degrees horizontally (Awake
    // passes 1 / 0.5625); on a screen of aspect 0.5, those 36 degrees give back 66 vertically.
    return 2.f * std::atan(std::tan(fov * 0.017453292f * 0.5f) / aspect) * 57.29578f;
}

void CameraFOVScaler::Awake() {
    camera = getComponent<engine::Camera>();
    if (referenceResolution.y <= 0.f || referenceResolution.x <= 0.f) {
        engine::Log::warning("CameraFOVScaler: reference resolution must be positive; using 1080 x 1920",
                             this);
        referenceResolution = {1080.f, 1920.f};
    }
    targetAspect = referenceResolution.x / referenceResolution.y;
    if (!camera) {
        engine::Log::warning("CameraFOVScaler: no camera on this object; the view is left as it is", this);
        return;
    }
    initial = camera->orthographic ? camera->orthographicSize : camera->fieldOfView;
    horizontalFov = CalcFov(camera->fieldOfView, 1.f / targetAspect);
}

void CameraFOVScaler::Update() {
    if (!camera)
        return;
    const float aspect = engine::Camera::aspect();
    if (aspect <= 0.f)
        return;
    const float blend =
        aspect > 1.f && landscapeWidthToHeight >= 0.f ? landscapeWidthToHeight : widthToHeight;
    if (camera->orthographic) {
        // An initial size of 5 becomes 5.625 on a screen of aspect 0.5.
        const float kept = initial * (targetAspect / aspect);
        camera->orthographicSize = kept + (initial - kept) * blend;
    } else {
        const float kept = CalcFov(horizontalFov, aspect);
        camera->fieldOfView = kept + (initial - kept) * blend;
    }
}
