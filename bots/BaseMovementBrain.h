#pragma once
// Where a bot goes next. Each bot owns one brain (a plain object, not a scene
// component), chosen once from the level's tuning and goal. The base works
// out the bot's sharpness from this scene's progression and how often the
// player has played it (the more plays, the more often bots save themselves,
// change direction and go for the level goal), offers the kinds of target
// points, and turns the bot away from power-ups on request. The brains
// differ in when they pick a new point, which point they pick, and whether
// they turn away from what lies ahead (the dodge save).
//
// Times are the engine's game time in seconds.
#include <glm/glm.hpp>
#include <memory>

#include "config/SharedTypes.h"
#include "platform/physics/Colliders.h"

class Bot;

namespace engine {
class PathAgent;
}

class BaseMovementBrain {
public:
    enum class ePointType : int {
        inFront = 0,
        closeToPlayer = 1,
        pointToDodge = 2,
        pointToDodogeWithSmoothRotate = 3
    };

    // Length of the power-up evasion ray and of the dodge ray, world units.
    static constexpr float kEvadeRayLength = 5.f;
    static constexpr float kDodgeRayLength = 8.f;
    // Redraws allowed when a point must lie in a direction.
    static constexpr int kMaxRedraws = 50;
    // Cosine to the drawn place above which a point counts as in front.
    static constexpr float kFrontCosine = 0.15f;
    // Cosine limits of a dodge point: at most kDodgeUpperCosine, and at least
    // kDodgeLowerCosineSmooth (smooth) or kDodgeLowerCosine: a place off to
    // the side and behind, so the bot turns away.
    static constexpr float kDodgeUpperCosine = -0.1f;
    static constexpr float kDodgeLowerCosineSmooth = -0.35f;
    static constexpr float kDodgeLowerCosine = -0.6f;

    engine::PathAgent* ai = nullptr;
    Bot* bot = nullptr;
    // When the last new point was chosen.
    double lastDirectionSwitchTime = 0.0;
    // When the last dodge save happened.
    double lastSavedTime = 0.0;
    // Least time between two dodge saves.
    float saveCooldown = 3.5f;
    // Time after which a new point is chosen even before the old one is reached.
    float switchDirectionCooldown = 3.f;
    // Chance, at each new point, to go for a level-goal item instead.
    float probabilityToGoForLevelGoalOnTurning = 0.03f;
    // The last hit of the power-up evasion ray.
    engine::RaycastHit powerUpToEvadeHit;
    // Heading for a chosen item (a power-up, or food sighted by the rays):
    // the destination is kept until the bot arrives.
    bool chaseTarget = false;

    BaseMovementBrain(engine::PathAgent* ai, Bot* bot);
    virtual ~BaseMovementBrain() = default;
    BaseMovementBrain(const BaseMovementBrain&) = delete;
    BaseMovementBrain& operator=(const BaseMovementBrain&) = delete;

    // The brain for a bot: a cloud level's, the suicide brain, the stupid
    // brain, or by goal.
    static std::unique_ptr<BaseMovementBrain> GetBrain(eLevelGoal goalType, engine::PathAgent* ai, Bot* bot);

    // Cooldowns and goal chance from the scene's progression and play count.
    void CalculateBotDifficulty();

    glm::vec3 GetPoint(ePointType pointType);
    // A surface point near closePoint.
    glm::vec3 GetPoint(const glm::vec3& closePoint, float range);
    // A surface place in front of the bot (the last drawn after 51 draws).
    glm::vec3 GetFrontPoint();
    glm::vec3 GetCloseToPlayerPoint();
    // A surface place off to the side and behind the bot (the last drawn after 51 draws).
    glm::vec3 GetDodgePoint(bool smooth);

    // Turns away from a power-up straight ahead (layer 10, triggers included).
    void CheckEvadePowerUp();

    // ---- the brain's own steps, in slot order ----
    // Every physics step unless the bot digs: keep going, or pick a new point.
    virtual void ControlChoosingPoints() = 0;
    // Picks the next point and sends the agent there; a turn-away answers a
    // dodge save or a power-up ahead.
    virtual void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) = 0;
    // Every physics step unless the bot digs or holds a sword.
    virtual void CheckDodgeSave() = 0;
    // Whether CheckDodgeSave would cast its ray now (its cooldown has run out).
    virtual bool DodgeSaveDue() const { return false; }

protected:
    static double Now();
    // The shared step of ControlChoosingPoints with the brain's cooldown and arrival distance.
    void ControlChoosingPointsWith(float switchCooldown, float arrivalDistance);
    // The shared dodge save with the brain's save cooldown.
    void CheckDodgeSaveWith(float cooldown);
    bool DodgeSaveDueWith(float cooldown) const;
    // Sends the agent to the point and notes the time.
    void TravelTo(const glm::vec3& point);
    // The nearest power-up the bot's goal asks for (any kind for collectPoints
    // and killAll), or a point 5 units from ref; sets chaseTarget when asked.
    glm::vec3 GoalItem(const glm::vec3& reference, bool chase);
    // Uniform value in [0, 1] at most p.
    static bool Chance(float p);
    // The level's goal amount minus the bot's goal score is exactly 1.
    bool OneShortOfGoal() const;
    glm::vec3 BotPosition() const;
    glm::vec3 PlayerPositionOr(const glm::vec3& fallback) const;
};
