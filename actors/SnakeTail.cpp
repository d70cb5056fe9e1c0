#include "actors/SnakeTail.h"

#include <algorithm>

#include "actors/ActorLinks.h"
#include "actors/ActorTailPart.h"
#include "actors/Player.h"
#include "config/CurrentLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// The engine's normalised linear interpolation of rotations (the short way round).
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(glm::quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                                    a.z + (to.z - a.z) * t));
}

void lowerPlayerGoalScore(int lost) {
    Player* player = Player::Instance.get();
    CurrentLevel::creditGoal(player, eLevelGoal::killAll, -lost);
    CurrentLevel::creditGoal(player, eLevelGoal::collectPoints, -lost);
}

void dropFood(const glm::vec3& position, const glm::quat& rotation) {
    if (const auto& drop = ActorLinks::get().dropFood) drop(position, rotation);
}

void returnToPool(engine::Transform* segment) {
    if (!segment) return;
    if (const auto& giveBack = ActorLinks::get().returnToPool) giveBack(segment->gameObject());
}

} // namespace

void SnakeTail::Awake() { Instance = this; }

void SnakeTail::Start() {
    if (!_snakeHead) {
        engine::Log::error("SnakeTail: no head to follow; the tail stays empty", this);
        return;
    }
    currentScale = _snakeHead->lossyScale();
    positions.push_back(_snakeHead->position());
    rotations.push_back(_snakeHead->rotation());
    for (int i = 0; i < kInitialParts; ++i) AddPart();
}

void SnakeTail::skinPart(ActorTailPart& part) const {
    if (customSkin) {
        part.ChangeSkin(_skinIndex);
    } else {
        part.ChangeSkin(0);
        part.SwapMaterial(chosenMaterial);
    }
}

void SnakeTail::setSkinIndex(int value) {
    _skinIndex = value;
    for (ActorTailPart* part : parts)
        if (part) skinPart(*part);
}

void SnakeTail::AddPart() {
    if (dead || !_snakeHead) return;
    if (positions.empty()) {
        positions.push_back(_snakeHead->position());
        rotations.push_back(_snakeHead->rotation());
    }
    const auto& spawn = ActorLinks::get().spawnFromPool;
    const std::optional<engine::GameObject*> spawned =
        spawn ? spawn(kPoolName, positions.back(), rotations.back()) : std::nullopt;
    if (!spawned) {
        engine::Log::warning("SnakeTail: no object pool; the tail cannot grow", this);
        return;
    }
    engine::GameObject* segment = *spawned;
    if (!segment) return;
    if (ActorTailPart* part = segment->getComponent<ActorTailPart>()) {
        part->thisActor = Player::Instance.get();
        parts.push_back(part);
        skinPart(*part);
    }
    engine::Transform& tr = segment->transform();
    tr.setLocalScale(currentScale);
    segment->setLayer(kSegmentLayer);
    segment->setTag(kSegmentTag);
    snakeParts.push_back(&tr);
    positions.push_back(tr.position());
    rotations.push_back(tr.rotation());
}

void SnakeTail::SetScale(float scaleFactor) {
    for (engine::Transform* segment : snakeParts)
        if (segment) engine::tweens::scale(*segment, scaleFactor, kScaleTweenDuration);
    currentScale = glm::vec3(scaleFactor);
}

void SnakeTail::SplitAt(engine::GameObject* dieAfterThisPart) {
    if (!dieAfterThisPart) return;
    const auto it = std::find(snakeParts.begin(), snakeParts.end(), &dieAfterThisPart->transform());
    if (it == snakeParts.end()) return;
    const int index = static_cast<int>(it - snakeParts.begin());
    SplitAt(index == 0 ? 1 : index);
}

void SnakeTail::SplitAt(int index) {
    // Two losses asked for before the next update: the larger one is carried out.
    if (deadPartIndex < 0 || index < deadPartIndex) deadPartIndex = index;
}

void SnakeTail::KillLastPart() {
    if (PartsCount() > 2) SplitAt(PartsCount() - 1);
}

void SnakeTail::LateUpdate() {
    if (dead || positions.empty() || !_snakeHead) return;
    s_cnt = static_cast<int>(snakeParts.size());
    const int n = s_cnt;
    const float D = bodyPartDiametr;

    const glm::vec3 head = _snakeHead->position();
    const glm::vec3 v = head - positions[0];
    float m = glm::length(v);
    if (m >= D && m > 0.f) {
        const glm::vec3 u = v / m;
        m -= D;
        positions.insert(positions.begin(), positions[0] + u * (D + m * D));
        rotations.insert(rotations.begin(), _snakeHead->rotation());
        positions.pop_back();
        rotations.pop_back();
    }

    const float t = D > 0.f ? std::clamp(m / D, 0.f, 1.f) : 1.f;
    const int placed = std::min(n, static_cast<int>(positions.size()) - 1);
    for (int i = 0; i < placed; ++i) {
        engine::Transform* segment = snakeParts[i];
        if (!segment) continue;
        segment->setPositionAndRotation(glm::mix(positions[i + 1], positions[i], t),
                                        nlerp(rotations[i + 1], rotations[i], t));
    }

    carryOutPendingLoss();
}

void SnakeTail::carryOutPendingLoss() {
    const int k = deadPartIndex;
    if (k < 0) return;
    const int n = s_cnt;
    if (k == 0) {
        for (engine::Transform* segment : snakeParts) returnToPool(segment);
        for (int i = 0; i < n && i < static_cast<int>(positions.size()); ++i) dropFood(positions[i], rotations[i]);
        snakeParts.clear();
        positions.clear();
        rotations.clear();
        dead = true;
    } else if (k < n) {
        for (int b = k; b < n; ++b) {
            returnToPool(snakeParts[b]);
            dropFood(positions[b], rotations[b]);
        }
        const int c = n - k;
        snakeParts.erase(snakeParts.begin() + k, snakeParts.begin() + k + c);
        positions.erase(positions.begin() + k + 1, positions.begin() + k + 1 + c);
        rotations.erase(rotations.begin() + k + 1, rotations.begin() + k + 1 + c);
        lowerPlayerGoalScore(c);
    }
    deadPartIndex = -1;
}
