/*
 * Holds what the bots' movement brains share: GetBrain() picks the brain for the level, the
 * constructor sets cooldowns and odds from the level's progression, and helpers find points to
 * crawl to. The Control and Check methods decide when a new point is due and call
 * ChooseNewPointToTravel(), with true for a dodge or evasion and false otherwise. TravelTo() hands
 * a point to the path agent. The timed decisions all rest on lastDirectionSwitchTime,
 * lastSavedTime and chaseTarget, so a change to one of these shifts when several methods act.
 */
#include "bots/BaseMovementBrain.h"

#include "actors/Player.h"
#include "bots/Bot.h"
#include "bots/CloudLevelBrain.h"
#include "bots/CollectLevelTargetsBrain.h"
#include "bots/CollectPointsBrain.h"
#include "bots/KillAllMovementBrain.h"
#include "bots/StupidBrain.h"
#include "bots/SuicideBrain.h"
#include "config/CurrentLevel.h"
#include "items/BasePowerUp.h"
#include "items/PointsGenerator.h"
#include "platform/core/World.h"
#include "platform/nav/PathAgent.h"
#include "platform/services/Random.h"

namespace {

// The engine's clamp: below min gives min, else above max gives max.
float clampLikeEngine(float value, float min, float max) {
    // The lower limit is tested first, so it also wins when the limits are crossed: value 2 with
    // min 5 and max 3 gives 5. std::clamp does not allow such limits.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

// Played times per step of N; no steps when N is 0 (or negative).
int steps(int playedTimes, int n) {
    // Whole steps only: 7 plays with n = 3 make 2 steps. The test also prevents a division by
    // zero.
    return n > 0 ? playedTimes / n : 0;
}

} // namespace

double BaseMovementBrain::Now() {
    return engine::World::current().time().time();
}

BaseMovementBrain::BaseMovementBrain(engine::PathAgent* ai_, Bot* bot_) : ai(ai_), bot(bot_) {
    // Must come before lastSavedTime is set, which needs the computed saveCooldown. Starting at
    // minus the cooldown makes the first dodge due as soon as world time passes 0.
    CalculateBotDifficulty();
    lastDirectionSwitchTime = 0.0;
    lastSavedTime = -saveCooldown;
}

std::unique_ptr<BaseMovementBrain> BaseMovementBrain::GetBrain(eLevelGoal goalType, engine::PathAgent* ai,
                                                               Bot* bot) {
    // The order of the tests is the priority: cloud mode beats the suicide setting, which beats
    // the stupid one, and the level goal decides only when none applies. createdOnLevel(true)
    // rules out the suicide brain alone.
    PointsGenerator* generator = PointsGenerator::Instance.get();
    if (generator && generator->cloudSpawnerMode)
        return std::make_unique<CloudLevelBrain>(ai, bot);
    const CurrentLevel* level = CurrentLevel::get();
    const bool createdOnLevel = CurrentLevel::createdOnLevel(true);
    if (level && level->levelSettings().suicideBotBrains && !createdOnLevel)
        return std::make_unique<SuicideBrain>(ai, bot);
    if (level && level->levelSettings().stupidBots)
        return std::make_unique<StupidBrain>(ai, bot);
    switch (goalType) {
    case eLevelGoal::collectPoints:
        return std::make_unique<CollectPointsBrain>(ai, bot);
    case eLevelGoal::killAll:
        return std::make_unique<KillAllMovementBrain>(ai, bot);
    case eLevelGoal::collectShrooms:
    case eLevelGoal::collectDigs:
    case eLevelGoal::collectSwords:
        return std::make_unique<CollectLevelTargetsBrain>(ai, bot);
    }
    // Reached only by a goal value without a case above.
    return std::make_unique<KillAllMovementBrain>(ai, bot);
}

// With no current level, a default LevelProgression and zero plays are used, so no steps are
// taken.
void BaseMovementBrain::CalculateBotDifficulty() {
    LevelProgression progression;
    int playedTimes = 0;
    if (const CurrentLevel* level = CurrentLevel::get()) {
        progression = level->progression().first;
        playedTimes = level->progression().second;
    }
    const int saveSteps = steps(playedTimes, progression.decreaseBotSaveCooldownEachNPlayedTimes);
    const int switchSteps =
        steps(playedTimes, progression.decreaseBotSwitchDirectionCooldownEachNPlayedTimes);
    const int goalSteps = steps(playedTimes, progression.growProbabilityToGoForLevelGoalEachNPlayedTimes);

    // Falls from the default toward the minimum. With a default of 4, 0.5 off every 3 plays and a
    // minimum of 2, 7 plays give 3, and 15 plays would give 1.5 but are held at 2.
    saveCooldown = clampLikeEngine(progression.defaultBotSaveCooldown -
                                       progression.decreaseSaveCooldownAmount * static_cast<float>(saveSteps),
                                   progression.saveCooldownMinLimit, progression.defaultBotSaveCooldown);
    switchDirectionCooldown =
        clampLikeEngine(progression.defaultBotSwitchDirectionCooldown -
                            progression.decreaseSwitchDirectionAmount * static_cast<float>(switchSteps),
                        progression.switchDirectionMinLimit, progression.defaultBotSwitchDirectionCooldown);
    // Runs the other way from the cooldowns: the default is the lower limit and the chance grows
    // toward its maximum.
    probabilityToGoForLevelGoalOnTurning =
        clampLikeEngine(progression.defaultProbabilityToGoForLevelGoalOnTurning +
                            progression.growProbabilityToGoForGoalAmount * static_cast<float>(goalSteps),
                        progression.defaultProbabilityToGoForLevelGoalOnTurning,
                        progression.probabilityToGoForLevelGoalMaxLimit);
}

glm::vec3 BaseMovementBrain::BotPosition() const {
    return bot ? bot->transform().position() : glm::vec3(0.f);
}

glm::vec3 BaseMovementBrain::PlayerPositionOr(const glm::vec3& fallback) const {
    if (const Player* player = Player::Instance.get())
        return player->transform().position();
    return fallback;
}

glm::vec3 BaseMovementBrain::GetPoint(ePointType pointType) {
    switch (pointType) {
    case ePointType::inFront:
        return GetFrontPoint();
    case ePointType::closeToPlayer:
        return GetCloseToPlayerPoint();
    case ePointType::pointToDodge:
        return GetDodgePoint(false);
    case ePointType::pointToDodogeWithSmoothRotate:
        return GetDodgePoint(true);
    }
    return GetFrontPoint();
}

// Without a generator the given point comes back unchanged.
glm::vec3 BaseMovementBrain::GetPoint(const glm::vec3& closePoint, float range) {
    PointsGenerator* generator = PointsGenerator::Instance.get();
    return generator ? generator->GetRandomPointAroundSomePoint(closePoint, range) : closePoint;
}

// Draws random surface points until one lies ahead, meaning the cosine between the bot's forward
// and the way to it exceeds kFrontCosine. After kMaxRedraws the last draw is returned even if it
// fails the test, so callers can't count on a point in front.
glm::vec3 BaseMovementBrain::GetFrontPoint() {
    PointsGenerator* generator = PointsGenerator::Instance.get();
    if (!generator || !bot)
        return BotPosition();
    const glm::vec3 from = BotPosition();
    const glm::vec3 forward = bot->transform().forward();
    auto cosineTo = [&](const glm::vec3& place) {
        const glm::vec3 d = place - from;
        const float length = glm::length(d);
        return length > 1e-6f ? glm::dot(forward, d / length) : 0.f;
    };
    glm::vec3 place = generator->GetRandomPosRotOnSurface(false).position;
    for (int redraw = 0; redraw < kMaxRedraws && cosineTo(place) <= kFrontCosine; ++redraw)
        place = generator->GetRandomPosRotOnSurface(false).position;
    return place;
}

glm::vec3 BaseMovementBrain::GetCloseToPlayerPoint() {
    PointsGenerator* generator = PointsGenerator::Instance.get();
    return generator ? generator->GetRandomPointAroundPlayer() : PlayerPositionOr(BotPosition());
}

// Works like GetFrontPoint() but accepts a band of angles: the upper cosine shuts out points too
// nearly straight ahead, the lower one those too far round. smooth only changes the lower limit.
// Here too the last draw may lie outside the band.
glm::vec3 BaseMovementBrain::GetDodgePoint(bool smooth) {
    PointsGenerator* generator = PointsGenerator::Instance.get();
    if (!generator || !bot)
        return BotPosition();
    const glm::vec3 from = BotPosition();
    const glm::vec3 forward = bot->transform().forward();
    const float lower = smooth ? kDodgeLowerCosineSmooth : kDodgeLowerCosine;
    auto acceptable = [&](const glm::vec3& place) {
        const glm::vec3 d = place - from;
        const float length = glm::length(d);
        // A point on top of the bot has no direction and is drawn again.
        if (length <= 1e-6f)
            return false;
        const float c = glm::dot(forward, d / length);
        return c <= kDodgeUpperCosine && c >= lower;
    };
    glm::vec3 place = generator->GetRandomPosRotOnSurface(false).position;
    for (int redraw = 0; redraw < kMaxRedraws && !acceptable(place); ++redraw)
        place = generator->GetRandomPosRotOnSurface(false).position;
    return place;
}

// Has no cooldown of its own, so each call with a power-up in the ray picks a new point.
void BaseMovementBrain::CheckEvadePowerUp() {
    if (!bot)
        return;
    const engine::Transform& tr = bot->transform();
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(tr.position(), tr.forward(), hit, kEvadeRayLength,
                                  engine::layerBit(Bot::kPowerUpLayer), true))
        return;
    // Stored before the tag is checked, so it can hold an object on that layer that is not a
    // power-up.
    powerUpToEvadeHit = hit;
    engine::GameObject* object = hit.gameObject();
    if (!object || !object->compareTag("PowerUp"))
        return;
    ChooseNewPointToTravel(true);
    lastDirectionSwitchTime = lastSavedTime;
}

void BaseMovementBrain::ControlChoosingPointsWith(float switchCooldown, float arrivalDistance) {
    if (!ai)
        return;
    // During a chase the switch cooldown is ignored; only the end of the path leads to a new
    // choice.
    if (chaseTarget) {
        if (ai->reachedDestination() || ai->reachedEndOfPath()) {
            // Cleared before choosing, because the choice may start another chase through
            // GoalItem(), and clearing it afterwards would cancel that.
            chaseTarget = false;
            ChooseNewPointToTravel(false);
        }
        return;
    }
    if (Now() >= lastDirectionSwitchTime + switchCooldown || ai->remainingDistance() <= arrivalDistance)
        ChooseNewPointToTravel(false);
}

bool BaseMovementBrain::DodgeSaveDueWith(float cooldown) const {
    // The comparison is strict: after a save at 10 s with a cooldown of 3, the next is due past 13
    // s, not at it. Without a bot it is never due.
    return bot && Now() > lastSavedTime + cooldown;
}

void BaseMovementBrain::CheckDodgeSaveWith(float cooldown) {
    if (!DodgeSaveDueWith(cooldown))
        return;
    const double now = Now();
    const engine::Transform& tr = bot->transform();
    engine::RaycastHit hit;
    // A miss leaves both clocks alone, so the ray is cast again on the next call; the cooldown
    // starts only with an actual dodge.
    if (!engine::Physics::raycast(tr.position(), tr.forward(), hit, kDodgeRayLength, bot->maskForThisBot,
                                  true))
        return;
    ChooseNewPointToTravel(true);
    // Restarting the switch clock as well gives the dodge a full switch cooldown before a timed
    // change can replace its point.
    lastDirectionSwitchTime = now;
    lastSavedTime = now;
}

void BaseMovementBrain::TravelTo(const glm::vec3& point) {
    // The clock restarts even when there is no agent to receive the point.
    lastDirectionSwitchTime = Now();
    if (ai)
        ai->setDestination(point);
}

// Can start a chase but never ends one; passing false leaves a running chase as it is. Without a
// bot the goal is taken as killAll.
glm::vec3 BaseMovementBrain::GoalItem(const glm::vec3& reference, bool chase) {
    if (chase)
        chaseTarget = true;
    return BasePowerUp::GetClosestPowerUp(bot ? bot->currentGoal : eLevelGoal::killAll, reference);
}

bool BaseMovementBrain::Chance(float p) {
    return engine::Random::value() <= p;
}

// With a goal of 10 this holds at a score of 9 only, not at 8 or 10.
bool BaseMovementBrain::OneShortOfGoal() const {
    const CurrentLevel* level = CurrentLevel::get();
    return level && bot && level->goalAmount() - bot->levelGoalScore() == 1;
}
