#pragma once
// The food cloud of a cloud level: a cloud (not a worm) that circles the
// level object at a fixed distance, changes its orbit speed and axis at
// random, and at random intervals drops a handful of food points that glide
// down onto the surface and then bob there. The cloud fades out while it
// hangs between the camera and the player's worm, so that it never hides
// the player.
//
// The drops start at the cloud's first orbit and do not look at the level
// stage: the cloud drops food in every stage, for as long as it orbits. A
// dropped point can be eaten while it glides (the glide is a plain move
// tween; the point's flight to its eater takes over from it).
//
// Speeds are degrees per second of game time, delays seconds of game time,
// distances world units.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
class Collider;
class MeshRenderer;
} // namespace engine

class Player;
class PoolObject;

class CloudBot : public engine::Component {
public:
    // The cloud of the current level scene; set when the component is created.
    static inline engine::Ref<CloudBot> Instance;

    // ---- scene values ----
    // Start orbiting at the first frame.
    bool playOnStart = true;
    // Centre of the orbit, and its radius before the level scale.
    glm::vec3 startCenter{0.f};
    float startDistance = 18.f;
    // Orbit speed range (minimum, maximum), degrees per second.
    glm::vec2 speed{12.f, 24.f};
    // Range of the time between two speed changes, and between two axis changes.
    glm::vec2 speedChangeDelay{3.f, 6.f};
    glm::vec2 rotationChangeDelay{4.f, 8.f};
    // Food points per drop, and the range of the time between two drops.
    int spawnCount = 3;
    glm::vec2 spawnDelay{2.f, 4.f};
    // The glide of a dropped point onto the surface.
    float transitionDuration = 1.5f;
    engine::AnimationCurve transitionCurve = engine::AnimationCurve::easeInOut(0.f, 0.f, 1.f, 1.f);
    // The cloud's renderer; the alpha of its material is faded.
    engine::MeshRenderer* renderer = nullptr;
    // Radius of the occlusion test from the player to the camera.
    float checkRadius = 1.f;
    // Alpha of the faded cloud, and how long a fade takes (seconds).
    float alpha = 0.25f;
    float fadeDuration = 0.35f;

    // ---- found when created ----
    engine::Ref<engine::Camera> camera;
    engine::Ref<Player> player;
    engine::Collider* collider = nullptr;

    // ---- state ----
    // The current orbit centre.
    glm::vec3 center{0.f};
    // The orbit axis in the cloud's local space.
    glm::vec3 axis{0.f, 0.f, 1.f};
    float currentSpeed = 0.f;

    bool IsMoving() const { return isMoving_; }
    // The cloud's material alpha is exactly 1.
    bool IsSolid() const;

    // Puts the cloud on its orbit (distance from center along the direction
    // it lies in now) and starts its drop, speed and axis routines.
    void StartMoving(const glm::vec3& orbitCenter, float distance);
    // Stops the three routines and the orbit.
    void StopMoving();

    // The food points dropped so far that are still gliding, for tests.
    int glidingCount() const;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine DropRoutine();
    engine::Routine SpeedRoutine();
    engine::Routine AxisRoutine();
    void DropOnePoint();
    void FadeTo(float targetAlpha);

    bool isMoving_ = false;
    engine::RoutineHandle dropRoutine_, speedRoutine_, axisRoutine_;
    engine::Tween fadeTween_;
    float fadeTargetAlpha_ = 1.f;
    struct Glide {
        engine::Tween tween;
        engine::Ref<PoolObject> point;
    };
    std::vector<Glide> glides_;
    std::vector<engine::Collider*> overlapScratch_;
};
