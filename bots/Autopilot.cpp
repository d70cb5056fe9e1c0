/*
 * Steers the player's worm by taking the place of the current joystick. A read of the stick
 * reaches direction(), which asks desiredDirection() for a heading once per frame and projects it
 * onto the camera's axes. That heading points at the target picked by chooseTarget(), unless a fan
 * of rays finds an enemy in the way. The target, its timers and the ignored items are mutable
 * because they change inside const calls and must last from frame to frame.
 */
#include "bots/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/Player.h"
#include "bots/Bot.h"
#include "bots/CloudBot.h"
#include "bots/PreyBot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"

namespace {

// Food and power-ups.
constexpr uint32_t kItemLayers = (1u << 8) | (1u << 10);
// The preys walk on a layer of their own.
constexpr int kPreyLayer = 6;

// Layers of the bots and their tails.
uint32_t enemyMask() {
    // Sets each bit from kFirstBotLayer up to 31; isEnemy() then narrows the hits by tag.
    return ~0u << Bot::kFirstBotLayer;
}

bool isEnemy(const engine::GameObject* g) {
    return g && (g->compareTag("EnemyTail") || g->compareTag("EnemyHead"));
}

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

} // namespace

Autopilot& Autopilot::shared() {
    static Autopilot autopilot;
    return autopilot;
}

void Autopilot::setAutopilot(bool on) {
    Autopilot& a = shared();
    // A repeated switch-on must stop here, or previous_ would point at the autopilot itself and
    // the old joystick would be lost.
    if (on == a.on_)
        return;
    a.on_ = on;
    if (on) {
        // Kept as a plain pointer, so that joystick must still exist when the autopilot is
        // switched off.
        a.previous_ = &engine::Joystick::current();
        engine::Joystick::setCurrent(&a);
        a.computedFrame_ = -1;
        a.target_.reset();
    } else {
        // A joystick that someone else made current in the meantime is left in place.
        if (&engine::Joystick::current() == &a)
            engine::Joystick::setCurrent(a.previous_ == &engine::JoystickInput::shared() ? nullptr
                                                                                         : a.previous_);
        a.previous_ = nullptr;
    }
}

bool Autopilot::autopilotOn() {
    return shared().on_;
}

void setAutopilot(bool on) {
    Autopilot::setAutopilot(on);
}

bool Autopilot::isIgnored(const engine::GameObject& item) const {
    const double now = engine::World::current().time().time();
    // Entries whose object is gone or whose time is up are dropped first, so the list stays short
    // and an item can be chosen again once its time has passed.
    std::erase_if(ignored_, [now](const auto& e) { return !e.first || e.second <= now; });
    for (const auto& [object, until] : ignored_)
        if (object.get() == &item)
            return true;
    return false;
}

void Autopilot::chooseTarget() const {
    const Player* player = Player::Instance.get();
    target_.reset();
    if (!player)
        return;
    const engine::Transform& tr = player->transform();
    const glm::vec3 here = tr.position();
    const glm::vec3 forward = tr.forward();
    std::vector<engine::Collider*> found;
    // Both ends are the same point, which makes the capsule a sphere around the worm.
    engine::Physics::overlapCapsule(here, here, kFoodSearchRadius, found,
                                    kItemLayers | engine::layerBit(kPreyLayer), true);
    // Food already inside the eating reach beside or behind the mouth is
    // never eaten (its contact began while it was not ahead): aiming at it
    // only turns the worm on the spot. Such food is passed over until the
    // worm has moved away from it.
    float reach = 0.f;
    if (const engine::SphereCollider* mouth = player->eatTrigger) {
        const glm::vec3 scale = mouth->transform().lossyScale();
        reach = mouth->radius() * std::max({scale.x, scale.y, scale.z}) + kItemRadius;
    }
    float best = 0.f;
    for (engine::Collider* c : found) {
        engine::GameObject& g = c->gameObject();
        if (!(g.compareTag("Point") || g.compareTag("PowerUp") || g.getComponent<PreyBot>()))
            continue;
        const glm::vec3 to = g.transform().position() - here;
        const float distance = glm::length(to);
        if (distance < 1e-3f || distance < reach || isIgnored(g))
            continue;
        // Things behind cost a detour: count them as farther away.
        const float ahead = glm::dot(forward, to / distance);
        // The factor is 1 ahead and runs from 2.5 at the side to 3.5 straight behind. Food 2 units
        // straight behind costs 7 and loses to food 5 units ahead, but a power-up there costs 4.2
        // and wins.
        float cost = distance * (ahead > 0.f ? 1.f : 2.5f - ahead);
        if (g.compareTag("PowerUp"))
            cost *= 0.6f;
        if (!target_ || cost < best) {
            best = cost;
            target_ = &g;
        }
    }
}

// Needs a living Player::Instance, which direction() checks before the call. The result is a world
// direction.
glm::vec3 Autopilot::desiredDirection() const {
    const Player* player = Player::Instance.get();
    const engine::Transform& tr = player->transform();
    const glm::vec3 here = tr.position();
    const glm::vec3 forward = tr.forward();
    const glm::vec3 right = tr.right();
    const glm::vec3 up = tr.up();

    const double now = engine::World::current().time().time();
    engine::GameObject* target = target_.get();
    // An item chosen at 10 s and still active is given up just after 12.5 s and ignored for 10 s
    // more. It must be on the list before chooseTarget() runs, or the same item could win again.
    if (target && target->activeInHierarchy() && now - targetSince_ > kGiveUpSeconds) {
        ignored_.emplace_back(target, now + kIgnoreSeconds);
        target = nullptr;
    }
    // The interval only spaces out choices while a target is active; with none, the search runs on
    // each call.
    if (now >= nextRetarget_ || !target || !target->activeInHierarchy()) {
        engine::GameObject* before = target;
        chooseTarget();
        nextRetarget_ = now + kRetargetInterval;
        target = target_.get();
        // Choosing the same item again keeps its start time. Otherwise the 0.3 s retarget would
        // keep resetting the clock and kGiveUpSeconds would never be reached.
        if (target != before)
            targetSince_ = now;
    }
    glm::vec3 wanted = forward;
    if (target) {
        glm::vec3 to = target->transform().position() - here;
        // Takes out the part along the worm's up axis, leaving a heading it can crawl in. A target
        // straight above or below leaves almost nothing, and then forward is used.
        to -= up * glm::dot(to, up);
        wanted = safeNormalize(to, forward);
    } else if (const CloudBot* cloud = CloudBot::Instance.get()) {
        // Nothing to eat in sight on a cloud level: go where the food falls.
        glm::vec3 to = cloud->transform().position() - here;
        to -= up * glm::dot(to, up);
        if (glm::length(to) > kFoodSearchRadius * 0.5f)
            wanted = safeNormalize(to, forward);
    }

    // A fan of looks from hard left to hard right; the clear way nearest to
    // the wanted one wins.
    static constexpr int kFan = 9;
    glm::vec3 best = wanted;
    float bestScore = -1e9f;
    bool wantedBlocked = false;
    // With no enemy anywhere near, every look is clear without a ray.
    const bool enemyNear = engine::Physics::mayHitWithin(here, kLookAhead, enemyMask(), true);
    for (int i = 0; i < kFan; ++i) {
        const float a = (static_cast<float>(i) / (kFan - 1) - 0.5f) * 3.0f; // about -86 to +86 degrees
        const glm::vec3 dir = safeNormalize(forward * std::cos(a) + right * std::sin(a), forward);
        engine::RaycastHit hit;
        float clearance = kLookAhead;
        if (enemyNear && engine::Physics::raycast(here, dir, hit, kLookAhead, enemyMask(), true) &&
            isEnemy(hit.gameObject()))
            clearance = hit.distance;
        // Clearance weighs more than direction: a look cut off at 1 unit scores at most 3, while a
        // clear one 60 degrees off the wanted way scores 5.5.
        const float score = clearance * 2.f + glm::dot(dir, wanted);
        // Only an enemy within about 26 degrees of the wanted way counts as blocking it; otherwise
        // the fan's winner is dropped and the exact wanted direction is returned.
        if (clearance < kLookAhead && glm::dot(dir, wanted) > 0.9f)
            wantedBlocked = true;
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    return wantedBlocked ? best : wanted;
}

glm::vec2 Autopilot::direction() const {
    engine::World* world = engine::World::currentOrNull();
    if (!world)
        return glm::vec2(0.f);
    const long long frame = world->time().frameCount();
    if (frame == computedFrame_)
        return stick_;
    // Stored before the early returns, so a missing or dead player also gives a zero stick for the
    // rest of the frame.
    computedFrame_ = frame;
    stick_ = glm::vec2(0.f);
    const Player* player = Player::Instance.get();
    if (!player || player->IsDead())
        return stick_;
    const engine::Camera* camera = player->cam ? player->cam : engine::Camera::main();
    const glm::vec3 camRight = camera ? camera->transform().right() : glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 camUp = camera ? camera->transform().up() : glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 wanted = desiredDirection();
    // Straight on needs no stick at all.
    if (glm::dot(wanted, player->transform().forward()) > 0.995f)
        return stick_;
    stick_ = clampDirection(glm::vec2(glm::dot(wanted, camRight), glm::dot(wanted, camUp)) * 10.f);
    return stick_;
}
