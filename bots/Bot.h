#pragma once
// A computer-controlled worm. It crawls over the level surface through its
// own path agent, steered by a movement brain (BaseMovementBrain) instead of
// the joystick, drags a BotTail, eats food points and takes power-ups with
// its head's trigger, and every physics step looks straight ahead with a
// short ray (a suicide bot also to its right and left) to decide who dies
// when it meets another worm. While it holds a dig it burrows through the
// level object; when it dies its tail turns into food and it reports itself
// to the bots controller and the leaderboard.
//
// Layers: bot k (1-based) and its tail parts live on layer 10 + k; its rays
// see the player's tail (layer 9), the power-ups and food (layer 10) and
// every other bot's layer. Layers end at 31, so a level has at most 21 bots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/BaseActor.h"
#include "actors/WormMouth.h"
#include "config/SharedTypes.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/graphics/Material.h"
#include "platform/tween/Tween.h"

class ActorSkin;
class BaseMovementBrain;
class BotTail;
class ColorBlender;

namespace engine {
class Animator;
class Collider;
class GameObject;
class PathAgent;
class Renderer;
struct RaycastHit;
} // namespace engine

class Bot : public BaseActor {
public:
    static constexpr int kPlayerTailLayer = 9;
    static constexpr int kPowerUpLayer = 10;
    static constexpr int kFoodLayer = 8;
    static constexpr int kFirstBotLayer = 11;
    static constexpr int kMaxBots = 21;
    // Length of the contact rays, world units.
    static constexpr float kContactRayLength = 5.f;
    // How far ahead of the head (along its forward) an eaten point must lie.
    static constexpr float kMouthDepth = WormMouth::kDepth;
    static constexpr float kSpeedTweenDuration = 0.25f;
    static constexpr float kScaleTweenDuration = 0.25f;
    // Seconds between two bots' set-ups.
    static constexpr double kInitStagger = 0.1;

    // ---- fields, in the order of the design (after the inherited ones) ----
    // Renderer i has its material slot materialIndex[i] recoloured by ChoseTopMaterial.
    std::vector<engine::Renderer*> renderersToSwapMaterials;
    std::vector<int> materialIndex;
    // The random top material of a bot without a skin.
    engine::MaterialPtr chosenMaterial;
    // From the name pool at the first frame.
    std::string botName;
    // The level's goal, copied at the first frame.
    eLevelGoal currentGoal = eLevelGoal::killAll;
    // Layers this bot's rays see.
    uint32_t maskForThisBot = 0u;
    // Template value copied into detectCollisionsRange at the first frame.
    float _detectCollisionsRange = 0.35f;
    engine::Animator* _animator = nullptr;
    // The animator trigger fired when the bot eats.
    static inline const std::string Eat = "Eat";
    // 1-based number of the bot, and the number of bots of the level.
    int botIndex = 0;
    int botsAmount = 0;
    engine::Ref<BotTail> tail;
    // The single layer bit of this bot.
    uint32_t thisBotLayer = 0u;
    bool inited = false;
    bool plumeInited = false;
    engine::PathAgent* ai = nullptr;
    std::unique_ptr<BaseMovementBrain> mb;
    bool isSuicideBotBrain = false;
    engine::Tween speedTween;
    // From the level's botsEvadePowerups.
    bool evadePowerUps = false;
    ColorBlender* _colorBlender = nullptr;
    engine::GameObject* speedFX = nullptr;
    engine::GameObject* _crown = nullptr;
    ActorSkin* skinManager = nullptr;
    int _levelGoalScore = 0;
    // The goal score at the moment of death.
    int scoreOnDeath = 0;
    float _detectCollisionsRangeValue = 0.f;
    bool _isDead = false;
    bool _isDigging = false;
    // Burrowing speed, world units per second (the power-up tuning's from the first frame on).
    float digSpeed = 3.f;
    engine::Template digOutFx;
    engine::Ref<engine::GameObject> spawnedFxGO;
    bool fxSpawned = false;

    Bot();
    ~Bot() override;

    // Called by the bots controller right after spawning: stores both and
    // runs Init after botIndex × 0.1 seconds.
    void InitNewBot(int botIndex, int botsAmount);
    // Layers, tail, looks, brain and sword boost; the bot acts from then on.
    void Init();
    // A random top material written into each renderer's recoloured slot.
    void ChoseTopMaterial();
    // The forward ray (and a suicide bot's right and left rays).
    void CheckRays();
    // The contact rule for one ray hit; true stops the remaining rays.
    bool ProcessHit(const engine::RaycastHit& hit);

    // ---- the actor contract ----
    float actorSpeed() const override;
    // The speed rule: a request near defaultSpeed goes back to it; otherwise
    // a sword adds swordSpeedMult, a plume boost multiplies by
    // plumeSpeedMult, and with both only the plume boost counts.
    void setActorSpeed(float value) override;
    bool IsDigging() const override { return _isDigging; }
    void setIsDigging(bool value) override { _isDigging = value; }
    bool IsDead() const override { return _isDead; }
    void setIsDead(bool value) override { _isDead = value; }
    int levelGoalScore() const override { return _levelGoalScore; }
    // A negative value is ignored: the score stays as it was.
    void setLevelGoalScore(int value) override;
    float detectCollisionsRange() const override { return _detectCollisionsRangeValue; }
    void setDetectCollisionsRange(float value) override { _detectCollisionsRangeValue = value; }
    // scoreOnDeath once dead, else the goal score.
    int GetScore() override;
    void SetScale(float scaleFactor) override;
    void Die() override;
    void AddScoreAndTail(int score, int tailPartsCount) override;
    void SplitTail(engine::GameObject* tailPart) override;
    void KillLastTailPart() override;
    void StartColorBlending(float blendingDuration) override;
    void EnableSpeedFX(bool isActive) override;
    void EnableCrown(bool enable) override;
    void Dig() override;
    void ChangeSkin(int skinIndex) override;
    void ActivateEatAnim() override;

    // The brain's chase flag (false before Init).
    bool chasing() const;

    // ---- engine moments ----
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine InitAfterDelay(double seconds);
    engine::Routine DigRoutine();
    void EatPoint(engine::GameObject& point);
    void TakePowerUp(engine::GameObject& powerUp);
    void InitPlumeOnce();
    // The player's tracker counts a kill when the victim's killer is the player.
    static void CreditPlayerKill(const BaseActor* actor);

    engine::Tween scaleTween_;
};
