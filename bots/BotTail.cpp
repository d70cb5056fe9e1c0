/*
 * Builds a bot's tail and passes cuts to the shared step of WormTail through deadPartIndex.
 * InitTail lays down the first trail sample and grows the starting parts; later calls only set the
 * index, which FixedUpdate leaves for Step to act on.
 */
#include "bots/BotTail.h"

#include "actors/ActorTailPart.h"
#include "bots/Bot.h"
#include "platform/core/Transform.h"
#include "platform/services/Random.h"

namespace {

constexpr int kFirstParts = 3;

} // namespace

void BotTail::InitTail(int /*botIndex*/, int physicLayer, engine::Transform* snakeHead, Bot* owner,
                       bool skinned, int skin, engine::MaterialPtr material) {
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
    // The fields above and this first sample must be in place before AddPart: Dress reads the
    // looks, and ReadyToGrow refuses while positions is empty.
    if (snakeHead) {
        positions.push_back(snakeHead->position());
        rotations.push_back(snakeHead->rotation());
    }
    for (int i = 0; i < kFirstParts; ++i)
        AddPart();
    // A fresh random bound for every comparison: 2, 3 or 4 more parts.
    for (int counter = 0; counter < engine::Random::range(2, 5); ++counter)
        AddPart();
}

BaseActor* BotTail::Owner() const {
    return static_cast<BaseActor*>(headBot.get());
}

void BotTail::Dress(ActorTailPart& part) {
    if (customSkin) {
        part.ChangeSkin(skinIndex);
    } else {
        part.ChangeSkin(0);
        if (chosenMaterial)
            part.SwapMaterial(chosenMaterial);
    }
}

void BotTail::SplitAt(engine::GameObject* dieAfterThisPart) {
    deadPartIndex = SplitIndexOf(dieAfterThisPart);
}

void BotTail::SplitAt(int index) {
    deadPartIndex = index;
}

void BotTail::KillLastPart() {
    // With 3 parts the cut is at index 2 and two remain; with 2 nothing happens.
    if (PartsCount() > 2)
        SplitAt(PartsCount() - 1);
}

void BotTail::FixedUpdate() {
    const Bot* bot = headBot.get();
    // A missing bot counts as dead. Index 0 is written again each step before Step runs, so it
    // overrides any smaller cut still pending.
    if (!bot || bot->IsDead())
        deadPartIndex = 0;
    if (dead)
        return;
    Step(Spacing::squaredDistance);
}
