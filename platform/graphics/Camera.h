#pragma once
// The camera as a component. The main camera is the first enabled camera
// tagged "MainCamera" (or the first camera when none is tagged).
#include <array>
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// A plane n·x + d = 0 whose normal points into the frustum.
struct Plane {
    glm::vec3 normal{0, 1, 0};
    float distance = 0;
    float signedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

struct Bounds {
    glm::vec3 min{0.0f}, max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Camera : public Component {
public:
    // Asked for every frame (the renderer, Camera::main): the world keeps a list.
    static constexpr bool kListedByWorld = true;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    bool orthographic = false;
    // Half the vertical view height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClip = 0.1f;
    float farClip = 500.0f;
    glm::vec4 backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};

    // Width ÷ height of the screen the camera draws to; set by the program.
    static float aspect() { return screenAspect_; }
    static void setScreenSize(int width, int height);
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }

    static Camera* main();

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // x and y from 0 to 1 across and up the screen, z the distance in front of the camera.
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // Left, right, bottom, top, near, far.
    std::array<Plane, 6> frustumPlanes() const;
    static bool testPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box);

private:
    static inline float screenAspect_ = 1080.0f / 1920.0f;
    static inline int screenWidth_ = 1080;
    static inline int screenHeight_ = 1920;
};

} // namespace engine
