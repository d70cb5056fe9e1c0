#include "platform/graphics/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace engine {

void Camera::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    screenWidth_ = width;
    screenHeight_ = height;
    screenAspect_ = static_cast<float>(width) / static_cast<float>(height);
}

Camera* Camera::main() {
    World* w = World::currentOrNull();
    if (!w)
        return nullptr;
    Camera* first = nullptr;
    for (Camera* c : w->findObjectsOfType<Camera>()) {
        if (c->gameObject().compareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

glm::mat4 Camera::viewMatrix() const {
    // The world is left-handed, as the game's transforms are (right = up x
    // forward): the object's right axis is the screen's right, its up the
    // screen's up, and it looks along its forward axis. OpenGL's view space
    // looks down -Z, so forward maps to -Z.
    const Transform& t = transform();
    glm::vec3 eye = t.position(), r = t.right(), u = t.up(), f = t.forward();
    glm::mat4 v(1.0f);
    v[0][0] = r.x;
    v[1][0] = r.y;
    v[2][0] = r.z;
    v[0][1] = u.x;
    v[1][1] = u.y;
    v[2][1] = u.z;
    v[0][2] = -f.x;
    v[1][2] = -f.y;
    v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
}

glm::mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClip, farClip);
    return glm::perspective(glm::radians(fieldOfView), a, nearClip, farClip);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
    float depth = glm::dot(world - transform().position(), transform().forward());
    if (std::abs(clip.w) < 1e-9f)
        return {0.5f, 0.5f, depth};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Behind the camera the projection flips; keep the direction readable.
    if (clip.w < 0)
        ndc = -ndc;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = worldToViewportPoint(world);
    return {v.x * screenWidth_, v.y * screenHeight_, v.z};
}

std::array<Plane, 6> Camera::frustumPlanes() const {
    glm::mat4 m = projectionMatrix() * viewMatrix();
    // Gribb-Hartmann: rows of the combined matrix.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        glm::vec3 n(raw[i]);
        float len = glm::length(n);
        planes[i].normal = len > 0 ? n / len : n;
        planes[i].distance = len > 0 ? raw[i].w / len : raw[i].w;
    }
    return planes;
}

bool Camera::testPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box) {
    glm::vec3 c = box.center(), e = box.extents();
    for (const Plane& p : planes) {
        float r = e.x * std::abs(p.normal.x) + e.y * std::abs(p.normal.y) + e.z * std::abs(p.normal.z);
        if (p.signedDistance(c) < -r)
            return false;
    }
    return true;
}

} // namespace engine
