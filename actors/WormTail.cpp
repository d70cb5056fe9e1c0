/*
 * Moves a chain of pooled parts along a list of recorded head samples and cuts parts off its end.
 * AddPart spawns a part on the oldest sample and lengthens both lists together. Step then runs
 * once per update: it fixes the part count, shifts the samples and blends the parts between them,
 * and last carries out the loss noted in deadPartIndex. Spawning, pooling and food go through
 * ActorLinks callbacks, and an unset callback for food or for returning a part is skipped.
 */
#include "actors/WormTail.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorLinks.h"
#include "actors/ActorTailPart.h"
#include "actors/BaseActor.h"
#include "config/CurrentLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// The engine's normalised linear interpolation of rotations (the short way round).
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way, so the target's sign is flipped.
    const glm::quat to = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(glm::quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                                    a.z + (to.z - a.z) * t));
}

void lowerGoalScore(BaseActor* owner, int lost) {
    CurrentLevel::creditGoal(owner, eLevelGoal::killAll, -lost);
    CurrentLevel::creditGoal(owner, eLevelGoal::collectPoints, -lost);
}

// The pools and the food are the items' (above the worms): reached through
// the links the level content sets.
void dropFood(const glm::vec3& position, const glm::quat& rotation) {
    if (const auto& drop = ActorLinks::get().dropFood)
        drop(position, rotation);
}

void returnToPool(engine::Transform* part) {
    if (!part)
        return;
    if (const auto& giveBack = ActorLinks::get().returnToPool)
        giveBack(part->gameObject());
}

} // namespace

void WormTail::AddPart() {
    if (dead || !ReadyToGrow())
        return;
    const auto& spawn = ActorLinks::get().spawnFromPool;
    // Two kinds of failure are told apart: an empty optional means there is no pool and is logged,
    // while a null pointer inside it ends the growth quietly.
    const std::optional<engine::GameObject*> spawned =
        spawn ? spawn(PoolName(), positions.back(), rotations.back()) : std::nullopt;
    if (!spawned) {
        engine::Log::warning("Tail: no object pool; the tail cannot grow", this);
        return;
    }
    engine::GameObject* part = *spawned;
    if (!part)
        return;
    if (ActorTailPart* look = part->getComponent<ActorTailPart>()) {
        look->thisActor = Owner();
        Dress(*look);
    }
    engine::Transform& tr = part->transform();
    tr.setLocalScale(currentScale);
    part->setLayer(PartLayer());
    part->setTag(PartTag());
    snakeParts.push_back(&tr);
    // The part's own place becomes the new oldest sample, which keeps one sample more than parts:
    // one seed sample and 3 parts give 4 samples.
    positions.push_back(tr.position());
    rotations.push_back(tr.rotation());
}

void WormTail::SetScale(float scaleFactor) {
    for (engine::Transform* part : snakeParts)
        if (part)
            engine::tweens::scale(*part, scaleFactor, kScaleTweenDuration);
    currentScale = glm::vec3(scaleFactor);
}

int WormTail::SplitIndexOf(const engine::GameObject* part) const {
    if (!part)
        return -1;
    const auto it = std::find(snakeParts.begin(), snakeParts.end(), &part->transform());
    if (it == snakeParts.end())
        return -1;
    const int index = static_cast<int>(it - snakeParts.begin());
    return index == 0 ? 1 : index;
}

void WormTail::Step(Spacing spacing) {
    // Counted before anything moves, so following and cutting work with the same number of parts.
    s_cnt = PartsCount();
    followHead(spacing);
    carryOutPendingLoss();
}

void WormTail::followHead(Spacing spacing) {
    if (!_snakeHead || positions.empty())
        return;
    const float D = bodyPartDiametr;
    const glm::vec3 head = _snakeHead->position();
    const glm::vec3 v = head - positions[0];
    const float length = glm::length(v);
    // m: the head's way beyond the newest sample, in the measure of the spacing.
    float m = spacing == Spacing::distance ? length : glm::dot(v, v);
    // With D at 0 a resting head would also satisfy m >= D; in distance mode the second test keeps
    // it from adding samples.
    const bool step = m >= D && (spacing == Spacing::squaredDistance || m > 0.f);
    if (step) {
        const glm::vec3 u = length > 0.f ? v / length : glm::vec3(0.f);
        m -= D;
        positions.insert(positions.begin(), positions[0] + u * (D + m * D));
        rotations.insert(rotations.begin(), _snakeHead->rotation());
        // One sample goes in at the front and the oldest drops out, so the lists keep their length
        // and each part moves on to the next pair of samples.
        positions.pop_back();
        rotations.pop_back();
    }
    // With D 0.35 and m 0.07, t is 0.2: a part stands a fifth of the way from its older sample to
    // its newer one. At most one sample is added per update, so after a long jump m can still
    // exceed D, and the clamp holds t at 1.
    const float t = D > 0.f ? std::clamp(m / D, 0.f, 1.f) : 1.f;
    // Part i reads sample i + 1, so the last sample cannot have a part of its own.
    const int placed = std::min(s_cnt, static_cast<int>(positions.size()) - 1);
    // The segments' objects lie apart in memory: fetch a few ahead of the one moved.
    constexpr int kAhead = 8;
    for (int i = 0; i < placed; ++i) {
        if (i + kAhead < placed)
            if (const engine::Transform* ahead = snakeParts[static_cast<size_t>(i + kAhead)])
                ahead->prefetchForMove();
        engine::Transform* part = snakeParts[static_cast<size_t>(i)];
        if (!part)
            continue;
        const auto at = static_cast<size_t>(i);
        part->setPositionAndRotation(glm::mix(positions[at + 1], positions[at], t),
                                     nlerp(rotations[at + 1], rotations[at], t));
    }
}

void WormTail::carryOutPendingLoss() {
    const int k = deadPartIndex;
    if (k < 0)
        return;
    const int n = s_cnt;
    if (k == 0) {
        // The whole tail; the worm's goal score is not lowered (a dead worm
        // keeps its score, a resurrected one starts its tail anew).
        for (engine::Transform* part : snakeParts)
            returnToPool(part);
        for (int i = 0; i < n && i < static_cast<int>(positions.size()); ++i)
            dropFood(positions[static_cast<size_t>(i)], rotations[static_cast<size_t>(i)]);
        snakeParts.clear();
        positions.clear();
        rotations.clear();
        dead = true;
    } else if (k < n) {
        for (int b = k; b < n; ++b) {
            returnToPool(snakeParts[static_cast<size_t>(b)]);
            dropFood(positions[static_cast<size_t>(b)], rotations[static_cast<size_t>(b)]);
        }
        const int c = n - k;
        snakeParts.erase(snakeParts.begin() + k, snakeParts.begin() + k + c);
        // The cut starts one later than in snakeParts, because the last part kept still needs its
        // older sample. With 5 parts and k = 3, parts 3 and 4 go and samples 4 and 5 of 0..5 go,
        // leaving 3 parts and 4 samples.
        positions.erase(positions.begin() + k + 1, positions.begin() + k + 1 + c);
        rotations.erase(rotations.begin() + k + 1, rotations.begin() + k + 1 + c);
        lowerGoalScore(Owner(), c);
    }
    // Cleared even when k lies beyond the tail, so an outdated request cannot cut parts added
    // later.
    deadPartIndex = -1;
}
