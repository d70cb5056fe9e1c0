#pragma once
// A bot's tail: a chain of pooled parts ("BotParts") that follow the bot's
// head by replaying the head's recorded positions and rotations. It works in
// the physics step: it follows the head, then carries out a pending cut (the
// lost parts become food points and the bot's goal score drops by their
// number) or, once the bot is dead, turns every part into food and stops.
//
// positions and rotations always hold one entry more than snakeParts: entry
// 0 is the newest head sample, entry i + 1 the trailing anchor of part i.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"

class Bot;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class BotTail : public engine::Component {
public:
    static constexpr const char* kPoolName = "BotParts";
    static constexpr const char* kPartTag = "EnemyTail";
    static constexpr float kScaleTweenDuration = 0.25f;

    engine::Ref<Bot> headBot;
    // The top material of a skinless bot.
    engine::MaterialPtr chosenMaterial;
    bool customSkin = false;
    int skinIndex = 0;
    // The parts' layer (the bot's).
    int _physicLayer = 0;
    engine::Transform* _snakeHead = nullptr;
    // The spacing unit of the tail; never changed.
    float bodyPartDiametr = 0.25f;
    // Local scale given to new parts.
    glm::vec3 currentScale{1.f};
    // Index 0 is the part next to the head.
    std::vector<engine::Transform*> snakeParts;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::string poolWithPartsName = kPoolName;
    // Pending cut: parts from this index on go at the next physics step; 0
    // means the whole tail; -1 nothing pending.
    int deadPartIndex = -1;
    // The tail has been turned into food and does nothing more.
    bool dead = false;
    // Parts at the start of the current step.
    int s_cnt = 0;

    // Called once by the bot's Init. botIndex is not used.
    void InitTail(int botIndex, int physicLayer, engine::Transform* snakeHead, Bot* headBot, bool customSkin,
                  int skinIndex, engine::MaterialPtr chosenMaterial);
    // Appends one part at the tail end (nothing once dead or when the pool has none).
    void AddPart();
    int PartsCount() const { return static_cast<int>(snakeParts.size()); }
    // Tweens every part's scale to scaleFactor over 0.25 s; later parts take it at once.
    void SetScale(float scaleFactor);
    // Schedules a cut at that part (the first part always stays; a part not
    // in the tail schedules nothing).
    void SplitAt(engine::GameObject* dieAfterThisPart);
    void SplitAt(int index);
    // Schedules the loss of the last part when the tail has more than 2.
    void KillLastPart();

    void FixedUpdate() override;

private:
    void Follow();
    void CutFrom(int index);
    void DropWholeTail();
};
