#pragma once
// The player's worm. The joystick, read relative to the camera's axes, turns
// the head over the curved surface of the level object while the path agent
// walks it toward a point ahead; the speed rule turns speed requests into a
// short tween of the agent's maximum speed. Contact rays decide kills and
// cuts, the head's eating trigger eats food and takes power-ups, and a death
// may lead to a second life (booster), a resurrection offer (rewarded
// advertisement) or the real end of the level.
//
// Distances are world units, speeds world units per second; the worm's
// normal uniform scale is 10 and its local units are scaled with it.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "actors/BaseActor.h"
#include "actors/WormMouth.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/graphics/Material.h"
#include "platform/tween/Tween.h"

class ActorSkin;
class ColorBlender;
class PlayerTracker;
class SkinsController;
class SnakeTail;

namespace engine {
class Animator;
class Camera;
class Collider;
class GameObject;
class Joystick;
class PathAgent;
class Renderer;
class SphereCollider;
struct RaycastHit;
} // namespace engine

class Player : public BaseActor {
public:
    static constexpr const char* kSecondChancePlacement = "ad_rewarded_second_chance";
    // Length of every contact ray, world units.
    static constexpr float kContactRayLength = 5.f;
    // How far ahead of the head (along its forward) an eaten point must lie.
    static constexpr float kMouthDepth = WormMouth::kDepth;
    // Seconds of every speed and scale tween.
    static constexpr float kSpeedTweenDuration = 0.25f;
    static constexpr float kScaleTweenDuration = 0.25f;
    static constexpr float kNormalScale = 10.f;

    // ---- fields, in the order of the design ----
    // Burrowing speed, world units per second (the power-up tuning's from the first frame on).
    float digSpeed = 1.f;
    // Layers the dig ray tests (the level object).
    uint32_t digMask = 1u;
    // Effect spawned where the worm comes out of a dig.
    engine::Template digOutFx;
    engine::Ref<engine::GameObject> spawnedFxGO;
    bool fxSpawned = false;
    bool _isDigging = false;
    engine::SphereCollider* eatTrigger = nullptr;
    // Shown while the second-life booster is held.
    engine::GameObject* helmetForSecondLife = nullptr;
    // Between a fake death and the end of its resurrection: no contact rays,
    // the tail cannot be split.
    bool resurrectionInvis = false;
    // A second life (of either kind) has been used in this match.
    bool alreadyResurrected = false;
    // The eating trigger's radius as the scene set it (local units).
    float defaultEatTriggerRadius = 0.f;
    // The one player of the loaded level.
    static inline engine::Ref<Player> Instance;
    // Head renderers whose slot materialIndex[i] the plain skin recolours.
    std::vector<engine::Renderer*> renderersToSwapMaterials;
    std::vector<int> materialIndex;
    engine::MaterialPtr chosenMaterial;
    // Base contact reach, world units.
    float _detectCollisionsRange = 0.35f;
    engine::Animator* _animator = nullptr;
    // Layers the contact rays test (the bots' layers); a dying bot removes its own.
    uint32_t raycastMask = 0u;
    // The player's tail.
    static inline engine::Ref<SnakeTail> _tail;
    // The animator trigger fired when the worm eats.
    static inline const std::string Eat = "Eat";
    bool plumeInited = false;
    // Source of the player's input; the current joystick when none is set.
    engine::Joystick* joystick = nullptr;
    // Weight of the joystick against the forward bias of 0.5.
    float controlSens = 1.f;
    // Rotation interpolation rate, per second.
    float rotationSpeed = 8.f;
    // How far ahead of the worm the destination is set, before the level scale.
    float raycastRange = 2.f;
    // The camera whose axes the joystick maps to.
    engine::Camera* cam = nullptr;
    engine::PathAgent* ai = nullptr;
    // The last unnormalised look direction of the steering step.
    glm::vec3 lastDir{0.f};
    float levelScale = 0.f;
    engine::Tween speedTween;
    engine::GameObject* _crown = nullptr;
    // The level goal's last word on the crown, and the skin hidden by a fake death.
    bool crownWanted_ = false;
    bool skinHidden_ = false;
    int _levelGoalScore = 0;
    ColorBlender* _colorBlender = nullptr;
    engine::GameObject* speedFX = nullptr;
    PlayerTracker* tracker = nullptr;
    float _detectCollisionsRangeValue = 0.f;
    bool _isDead = false;
    ActorSkin* skinManager = nullptr;

    // ---- the actor contract ----
    float actorSpeed() const override;
    // The speed rule: a plume boost overrides a sword, a sword overrides any
    // request, a request near defaultSpeed is honoured only without either.
    void setActorSpeed(float value) override;
    bool IsDigging() const override { return _isDigging; }
    void setIsDigging(bool value) override { _isDigging = value; }
    bool IsDead() const override { return _isDead; }
    void setIsDead(bool value) override { _isDead = value; }
    int levelGoalScore() const override { return _levelGoalScore; }
    // Goal scores never go below zero (a tail can lose more parts than it scored).
    void setLevelGoalScore(int value) override {
        if (value >= 0)
            _levelGoalScore = value;
    }
    float detectCollisionsRange() const override { return _detectCollisionsRangeValue; }
    void setDetectCollisionsRange(float value) override { _detectCollisionsRangeValue = value; }
    int GetScore() override { return levelGoalScore(); }
    // Tweens the worm's uniform scale over 0.25 s and rescales the tail.
    void SetScale(float scaleFactor) override;
    void Die() override;
    void AddScoreAndTail(int score, int tailPartsCount) override;
    void SplitTail(engine::GameObject* tailPart) override;
    void KillLastTailPart() override;
    void StartColorBlending(float blendingDuration) override;
    void EnableSpeedFX(bool isActive) override;
    void EnableCrown(bool enable) override;
    // Shows the crown when the worm leads and can be seen.
    void RefreshCrown();
    void Dig() override;
    void ChangeSkin(int skinIndex) override;
    void ActivateEatAnim() override;

    // ---- steering ----
    // The worm heads toward the bottom of the screen.
    bool WormMovesToCameraDown() const;
    // Turns the head toward the stick's direction on the surface and returns
    // the unit direction the worm should crawl in. Allocates nothing.
    glm::vec3 MovementControl();
    // Sets the path agent's destination raycastRange × levelScale ahead along
    // movementDirection (an agent that is disabled keeps its destination).
    void UpdatePlayerTransform(const glm::vec3& movementDirection);

    // ---- contacts ----
    // The five contact rays: forward, forward + right, forward − right, right, −right.
    void CheckRays();
    // The contact rule for one ray hit; true when the hit was acted on.
    bool ProcessHit(const engine::RaycastHit& hit);

    // ---- death and the ways back ----
    void FakeDeathWithRewarded();
    // The outcome of the resurrection offer.
    void Resurrect(bool resurrect);
    // Rage for `time` seconds (after the game resumes from a pause).
    void SetupShroomEffectOnTime(float time);

    // ---- boosters ----
    void SetEatTriggerRadius(float multiplayer);
    void EnableSwordBooster();
    void AddTailParts(int amount);
    void EnableHelmet(bool enable);

    // ---- looks ----
    // Takes the next worm colour for the head and the tail.
    void ChoseTopMaterial();

    // ---- engine moments ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    engine::Routine ResurrectionProcess();
    engine::Routine FakeDeathWithBooster();
    engine::Routine ShroomEffectRoutine(float time);
    engine::Routine DigRoutine();
    void EatPoint(engine::GameObject& point);
    void TakePowerUp(engine::GameObject& powerUp);
    // Counts the kill and kills the victim.
    void Kill(BaseActor& victim);
    void RealDeath();
    void InitPlumeOnce();
    // The tuning row's plume flag.
    bool plumeModeOn() const;
    engine::Joystick& input() const;

    engine::Tween scaleTween_;
    engine::Ref<SkinsController> skinsSubscription_;
    int skinsSubscriptionId_ = 0;
};
