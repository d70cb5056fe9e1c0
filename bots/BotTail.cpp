#include "bots/BotTail.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorTailPart.h"
#include "bots/Bot.h"
#include "config/CurrentLevel.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kFirstParts = 3;

// Linear interpolation of two rotations the short way round, normalised.
glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                    a.z + (b.z - a.z) * t));
}

} // namespace

void BotTail::InitTail(int /*botIndex*/, int physicLayer, engine::Transform* snakeHead, Bot* owner, bool skinned,
                       int skin, engine::MaterialPtr material) {
    _snakeHead = snakeHead;
    currentScale = snakeHead ? snakeHead->lossyScale() : glm::vec3(1.f);
    headBot = owner;
    chosenMaterial = std::move(material);
    skinIndex = skin;
    _physicLayer = physicLayer;
    customSkin = skinned;
    poolWithPartsName = kPoolName;

    positions.clear();
    rotations.clear();
    snakeParts.clear();
    if (snakeHead) {
        positions.push_back(snakeHead->position());
        rotations.push_back(snakeHead->rotation());
    }
    for (int i = 0; i < kFirstParts; ++i) AddPart();
    // A fresh random bound for every comparison: 2, 3 or 4 more parts.
    for (int counter = 0; counter < engine::Random::range(2, 5); ++counter) AddPart();
}

void BotTail::AddPart() {
    if (dead || positions.empty()) return;
    ObjectPooler* pool = ObjectPooler::Instance.get();
    if (!pool) return;
    engine::GameObject* part = pool->SpawnFromPool(poolWithPartsName, positions.back(), rotations.back(), false);
    if (!part) return;
    if (ActorTailPart* look = part->getComponent<ActorTailPart>()) {
        look->thisActor = static_cast<BaseActor*>(headBot.get());
        if (customSkin) {
            look->ChangeSkin(skinIndex);
        } else {
            look->ChangeSkin(0);
            if (chosenMaterial) look->SwapMaterial(chosenMaterial);
        }
    }
    part->transform().setLocalScale(currentScale);
    part->setLayer(_physicLayer);
    part->setTag(kPartTag);
    snakeParts.push_back(&part->transform());
    positions.push_back(part->transform().position());
    rotations.push_back(part->transform().rotation());
}

void BotTail::SetScale(float scaleFactor) {
    for (engine::Transform* part : snakeParts)
        if (part) engine::tweens::scale(*part, scaleFactor, kScaleTweenDuration);
    currentScale = glm::vec3(scaleFactor);
}

void BotTail::SplitAt(engine::GameObject* dieAfterThisPart) {
    int index = -1;
    if (dieAfterThisPart) {
        const auto it = std::find(snakeParts.begin(), snakeParts.end(), &dieAfterThisPart->transform());
        if (it != snakeParts.end()) index = static_cast<int>(it - snakeParts.begin());
    }
    deadPartIndex = index == 0 ? 1 : index;
}

void BotTail::SplitAt(int index) { deadPartIndex = index; }

void BotTail::KillLastPart() {
    if (PartsCount() > 2) deadPartIndex = PartsCount() - 1;
}

void BotTail::FixedUpdate() {
    const Bot* bot = headBot.get();
    if (!bot || bot->IsDead()) deadPartIndex = 0;
    if (dead) return;
    s_cnt = PartsCount();
    Follow();
    if (deadPartIndex >= 1)
        CutFrom(deadPartIndex);
    else if (deadPartIndex == 0)
        DropWholeTail();
    deadPartIndex = -1;
}

void BotTail::Follow() {
    if (!_snakeHead || positions.empty()) return;
    const glm::vec3 head = _snakeHead->position();
    const float d = bodyPartDiametr;
    glm::vec3 offset = head - positions[0];
    float sq = glm::dot(offset, offset);
    // The squared distance is compared with d itself (with d = 0.25 a sample
    // is added once the head is 0.5 away).
    if (sq >= d) {
        const float length = std::sqrt(sq);
        const glm::vec3 dir = length > 0.f ? offset / length : glm::vec3(0.f);
        sq -= d;
        const glm::vec3 sample = positions[0] + dir * (d + sq * d);
        positions.insert(positions.begin(), sample);
        rotations.insert(rotations.begin(), _snakeHead->rotation());
        positions.pop_back();
        rotations.pop_back();
    }
    const float t = std::clamp(d > 0.f ? sq / d : 1.f, 0.f, 1.f);
    const int n = std::min<int>(s_cnt, static_cast<int>(positions.size()) - 1);
    for (int i = 0; i < n; ++i) {
        engine::Transform* part = snakeParts[static_cast<size_t>(i)];
        if (!part) continue;
        part->setPosition(glm::mix(positions[static_cast<size_t>(i) + 1], positions[static_cast<size_t>(i)], t));
        part->setRotation(nlerp(rotations[static_cast<size_t>(i) + 1], rotations[static_cast<size_t>(i)], t));
    }
}

void BotTail::CutFrom(int index) {
    const int count = s_cnt - index;
    if (count <= 0) return;
    ObjectPooler* pool = ObjectPooler::Instance.get();
    PointsGenerator* generator = PointsGenerator::Instance.get();
    for (int b = index; b < s_cnt; ++b) {
        engine::Transform* part = snakeParts[static_cast<size_t>(b)];
        if (pool && part) pool->ReturnToPool(&part->gameObject());
        if (generator)
            generator->PlacePointOnPosition(positions[static_cast<size_t>(b)], rotations[static_cast<size_t>(b)]);
    }
    snakeParts.erase(snakeParts.begin() + index, snakeParts.begin() + s_cnt);
    positions.erase(positions.begin() + index + 1, positions.begin() + index + 1 + count);
    rotations.erase(rotations.begin() + index + 1, rotations.begin() + index + 1 + count);
    BaseActor* bot = headBot.get();
    CurrentLevel::creditGoal(bot, eLevelGoal::killAll, -count);
    CurrentLevel::creditGoal(bot, eLevelGoal::collectPoints, -count);
}

void BotTail::DropWholeTail() {
    ObjectPooler* pool = ObjectPooler::Instance.get();
    PointsGenerator* generator = PointsGenerator::Instance.get();
    for (engine::Transform* part : snakeParts)
        if (pool && part) pool->ReturnToPool(&part->gameObject());
    for (int i = 0; i < s_cnt && i < static_cast<int>(positions.size()); ++i)
        if (generator)
            generator->PlacePointOnPosition(positions[static_cast<size_t>(i)], rotations[static_cast<size_t>(i)]);
    snakeParts.clear();
    positions.clear();
    rotations.clear();
    dead = true;
}
