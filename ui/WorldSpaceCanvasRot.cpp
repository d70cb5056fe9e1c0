/*
 * Turns the object each frame to match the main camera's orientation.
 */
#include "ui/WorldSpaceCanvasRot.h"

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"

void WorldSpaceCanvasRot::Awake() {
    cam = engine::Camera::main();
}

void WorldSpaceCanvasRot::Update() {
    if (!cam)
        cam = engine::Camera::main();
    if (!cam)
        return;
    const engine::Transform& eye = cam->transform();
    // The target is offset from the object's own position, so the camera's position has no
    // influence.
    transform().lookAt(transform().position() + eye.forward(), eye.up());
}
