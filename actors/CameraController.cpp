#include "actors/CameraController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "config/CurrentLevel.h"
#include "config/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// The engine's clamp: below min gives min, else above max gives max (no
// requirement that min <= max).
float clampValue(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float clamp01(float v) {
    return clampValue(v, 0.f, 1.f);
}

// Unit direction d0 turned toward unit direction d1 by fraction t of the angle between them.
glm::vec3 turnToward(const glm::vec3& d0, const glm::vec3& d1, float t) {
    const float cosAngle = std::clamp(glm::dot(d0, d1), -1.f, 1.f);
    const float angle = std::acos(cosAngle);
    if (angle < 1e-4f)
        return d1;
    const float s = std::sin(angle);
    if (s < 1e-4f)
        return glm::normalize(glm::mix(d0, d1, t)); // opposite: any path will do
    return (std::sin((1.f - t) * angle) / s) * d0 + (std::sin(t * angle) / s) * d1;
}

// Points of the fly-over after the start. The camera keeps its distance from
// the level centre, so the path runs along the sphere on which it already is.
constexpr int kFlightArcPoints = 8;
// With reduced camera motion the camera turns at this share of its rate.
constexpr float kReducedRotationRate = 0.5f;

} // namespace

void CameraController::Awake() {
    Instance = this;
}

void CameraController::Start() {
    if (Player* player = Player::Instance.get())
        target = &player->transform();
    else
        engine::Log::warning("CameraController: no player to follow", this);
    ApplyMenuPose();
    if (const CurrentLevel* level = CurrentLevel::get())
        levelScale = level->scale();
}

void CameraController::ApplyMenuPose() {
    if (!target)
        return;
    engine::Transform& cam = transform();
    const glm::vec3 p =
        target->transformPoint(glm::vec3(0.f, menuHeightMult * height, menuDistanceMult * distance));
    const glm::quat r =
        engine::rotations::lookRotation(target->position() - cam.position(), target->forward());
    cam.setPositionAndRotation(p, r);
}

void CameraController::watchTarget() {
    if (target != watched_) {
        watched_ = target;
        targetObject_ = target ? &target->gameObject() : nullptr;
    } else if (target && !targetObject_) {
        target = nullptr; // its object was destroyed
        watched_ = nullptr;
    }
}

void CameraController::LateUpdate() {
    watchTarget();
    if (!target)
        return;
    if (CurrentLevel::stage() == eLevelStage::menu) {
        ApplyMenuPose();
        return;
    }
    ComputeActualValues();
    // The worm out of the picture or behind the level object (going over a
    // sharp rim, the flying saucer's above all, the lagging camera loses it):
    // the camera catches up faster and looks straight at it until it is seen.
    catchingUp_ = follow && !TargetInSight();
    if (catchingUp_) {
        actualDamping *= kCatchUpFactor;
        actualRotDamping *= kCatchUpFactor;
        // Higher up it sees over what hides the worm (a stalk, a rim).
        actualHeight *= kCatchUpHeightFactor;
    }
    if (follow)
        FollowStep();
    RotateStep();
}

bool CameraController::TargetInSight() const {
    const Player* player = Player::Instance.get();
    // A digging worm is inside the object: nothing to see.
    if (!target || (player && player->IsDigging() && target == &player->transform()))
        return true;
    const engine::Camera* camera = getComponent<engine::Camera>();
    if (!camera)
        return true;
    const glm::vec3 at = target->position() + target->up() * kSightHeight;
    const glm::vec3 v = camera->worldToViewportPoint(at);
    if (v.z <= 0.f || v.x < kSightMargin || v.x > 1.f - kSightMargin || v.y < kSightMargin ||
        v.y > 1.f - kSightMargin)
        return false;
    const glm::vec3 from = transform().position();
    const float length = glm::distance(from, at) - kSightHeight;
    engine::RaycastHit hit;
    return length <= 0.f ||
           !engine::Physics::raycast(from, at - from, hit, length, engine::layerBit(0), false);
}

void CameraController::ComputeActualValues() {
    const engine::Time& time = engine::World::current().time();
    const float now = static_cast<float>(time.time());
    if (!levelStarted) {
        levelStarted = true;
        levelStartTime = now;
    }
    if (now - levelStartTime <= startLerpChangingDuration) {
        const float k =
            startLerpChangingDuration > 0.f ? (now - levelStartTime) / startLerpChangingDuration : 1.f;
        actualDamping = damping * k;
        actualRotDamping = rotationDamping * k;
    } else {
        actualDamping = damping;
        actualRotDamping = rotationDamping;
    }
    const bool reduced = GameSettings::ReducedCameraMotion();
    if (reduced)
        actualRotDamping *= kReducedRotationRate;

    const Player* player = Player::Instance.get();
    const bool headingDown = player && player->WormMovesToCameraDown();
    // Reduced motion: no swing in front of a worm heading down.
    actualDistance +=
        ((headingDown && !reduced ? -distance : 0.f) - actualDistance) * clamp01(2.f * time.deltaTime());

    const SnakeTail* tail = SnakeTail::Instance.get();
    const int parts = tail ? tail->PartsCount() : 0;
    actualHeight = clampValue(height + 0.025f * static_cast<float>(parts), height, maxHeight);
    if (player && player->IsDigging() && target == &player->transform())
        actualHeight *= levelScale * 1.65f;
    if (CurrentLevel::stage() == eLevelStage::levelEnd) {
        actualDistance = 0.f;
        actualHeight *= 0.7f;
    }
}

void CameraController::FollowStep() {
    engine::Transform& cam = transform();
    const float dt = engine::World::current().time().deltaTime();
    const glm::vec3 goal = target->transformPoint(glm::vec3(0.f, actualHeight, -actualDistance));
    cam.setPosition(glm::mix(cam.position(), goal, clamp01(dt * actualDamping)));
}

void CameraController::RotateStep() {
    engine::Transform& cam = transform();
    const float dt = engine::World::current().time().deltaTime();
    const glm::vec3 centre = levelCenterPoint ? levelCenterPoint->position() : glm::vec3(0.f);
    const glm::vec3 up = cam.up();
    const glm::quat a = engine::rotations::lookRotation(centre - cam.position(), up);
    const glm::quat b = engine::rotations::lookRotation(target->position() - cam.position(), up);
    const glm::quat c = glm::slerp(a, b, catchingUp_ ? 1.f : objectOrPlayerLerp);
    cam.setRotation(glm::normalize(glm::slerp(cam.rotation(), c, dt * actualRotDamping)));
}

void CameraController::ChangeTarget(engine::Transform& obj) {
    engine::Transform& cam = transform();
    follow = false;
    target = &obj;
    watchTarget();
    objectOrPlayerLerp = 0.4f;
    lerpTween_.kill();
    lerpTween_ = engine::tweens::to([this] { return objectOrPlayerLerp; },
                                    [this](float v) { objectOrPlayerLerp = v; }, 0.9f, 1.5f, this);

    const glm::vec3 e = obj.transformPoint(glm::vec3(0.f, actualHeight, actualDistance));
    const glm::vec3 centre = levelCenterPoint ? levelCenterPoint->position() : glm::vec3(0.f);
    const glm::vec3 start = cam.position();
    const float R = glm::distance(start, centre);
    const glm::vec3 m = (start + e) * 0.5f;
    const glm::vec3 fromCentre = start - centre;
    const glm::vec3 startDir =
        glm::length(fromCentre) > 1e-6f ? glm::normalize(fromCentre) : glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 midDir = glm::length(m - centre) > 1e-6f ? glm::normalize(m - centre) : startDir;

    levelStarted = false;

    flightTween_.kill();
    if (GameSettings::ReducedCameraMotion()) {
        // Reduced motion: a cut to the new target instead of the fly-over.
        cam.setPosition(e);
        follow = true;
        return;
    }
    std::vector<glm::vec3> waypoints;
    waypoints.reserve(kFlightArcPoints);
    for (int i = 1; i <= kFlightArcPoints; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kFlightArcPoints);
        waypoints.push_back(centre + turnToward(startDir, midDir, t) * R);
    }
    flightTween_.kill();
    flightTween_ = engine::tweens::path(cam, waypoints, 1.5f, engine::PathType::CatmullRom, 10)
                       .setEase(engine::Ease::InSine)
                       .onComplete([this] { follow = true; });
}
