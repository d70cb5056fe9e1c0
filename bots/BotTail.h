#pragma once
// A bot's tail: a chain of pooled parts ("BotParts") that follow the bot's
// head by replaying the head's recorded positions and rotations. It works in
// the physics step: it follows the head, then carries out a pending cut (the
// lost parts become food points and the bot's goal score drops by their
// number) or, once the bot is dead, turns every part into food and stops.
//
// positions and rotations always hold one entry more than snakeParts: entry
// 0 is the newest head sample, entry i + 1 the trailing anchor of part i.
#include <string>

#include "actors/WormTail.h"
#include "platform/core/Object.h"

class Bot;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class BotTail : public WormTail {
public:
    static constexpr const char* kPoolName = "BotParts";
    static constexpr const char* kPartTag = "EnemyTail";

    engine::Ref<Bot> headBot;
    int skinIndex = 0;
    // The parts' layer (the bot's).
    int _physicLayer = 0;
    std::string poolWithPartsName = kPoolName;

    // The spacing unit of the tail is 0.25 and never changes.
    BotTail() : WormTail(0.25f) {}

    // Called once by the bot's Init. botIndex is not used.
    void InitTail(int botIndex, int physicLayer, engine::Transform* snakeHead, Bot* headBot, bool customSkin,
                  int skinIndex, engine::MaterialPtr chosenMaterial);
    // Schedules a cut at that part (the first part always stays; a part not
    // in the tail schedules nothing, and takes back a cut scheduled before).
    void SplitAt(engine::GameObject* dieAfterThisPart);
    // Schedules a cut at that index; of two in one step the last one counts.
    void SplitAt(int index);
    // Schedules the loss of the last part when the tail has more than 2.
    void KillLastPart();

    // Once the bot is dead the whole tail turns into food.
    void FixedUpdate() override;

protected:
    const char* PoolName() const override { return poolWithPartsName.c_str(); }
    const char* PartTag() const override { return kPartTag; }
    int PartLayer() const override { return _physicLayer; }
    BaseActor* Owner() const override;
    // Only on the trail InitTail laid down; a bot's tail never comes back.
    bool ReadyToGrow() override { return !positions.empty(); }
    // The skin (or top material) chosen at InitTail, for good.
    void Dress(ActorTailPart& part) override;
};
