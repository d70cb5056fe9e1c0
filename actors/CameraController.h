#pragma once
// The level camera rig: hangs behind and above the player worm, keeps both
// the worm and the level object's centre in view, climbs as the tail grows,
// rises further while the worm burrows, swings in front of a worm heading
// down the screen, and flies around the object to a bot that wins the level.
//
// Offsets are points in the target's local space, so they grow with the
// target's scale (a worm at scale 20 pulls the camera twice as far as at 10).
// Rates are per second; times are seconds of game time.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CameraController : public engine::Component {
public:
    static inline engine::Ref<CameraController> Instance;

    // What the camera follows (the player from the first frame on).
    engine::Transform* target = nullptr;
    // Centre of the level object.
    engine::Transform* levelCenterPoint = nullptr;
    float menuHeightMult = 1.2f;
    float menuDistanceMult = 0.5f;
    // Base height above the target, target-local units.
    float height = 1.f;
    // Upper bound of the height as the tail grows.
    float maxHeight = 2.f;
    // Base distance, target-local units.
    float distance = 0.5f;
    // Follow rate, per second.
    float damping = 3.f;
    // Rotation rate, per second.
    float rotationDamping = 3.f;
    // How far the view turns from the level centre (0) toward the target (1).
    float objectOrPlayerLerp = 0.9f;
    float actualDistance = 0.f;
    float actualHeight = 0.f;
    float actualDamping = 0.f;
    float actualRotDamping = 0.f;
    // When the current ramp of the rates began.
    float levelStartTime = 0.f;
    float startLerpChangingDuration = 1.5f;
    bool levelStarted = false;
    // The camera position follows the target (false during a fly-over).
    bool follow = true;
    float levelScale = 0.f;
    bool catchingUp_ = false;

    // Flies the camera around the level object to another actor and follows it.
    void ChangeTarget(engine::Transform& obj);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // While the target is out of the picture (a margin of 5 % kept) or hidden
    // behind the level object, the camera's damping is this many times higher.
    static constexpr float kCatchUpFactor = 4.f;
    static constexpr float kSightMargin = 0.05f;
    // ... and it rises by this factor.
    static constexpr float kCatchUpHeightFactor = 1.5f;
    // The point of the target looked at: this far above it (world units).
    static constexpr float kSightHeight = 0.25f;
    // The target is in the picture and not behind the level object.
    bool TargetInSight() const;

private:
    void ApplyMenuPose();
    void ComputeActualValues();
    void FollowStep();
    void RotateStep();

    // The target's object, so that a target destroyed under the camera is let go.
    engine::Ref<engine::GameObject> targetObject_;
    const engine::Transform* watched_ = nullptr;
    void watchTarget();
    engine::Tween lerpTween_;
    engine::Tween flightTween_;
};
