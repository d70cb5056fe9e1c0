#pragma once
// The brain of a cloud level: like the collection brain, but its ordinary
// points lie under the food cloud (within 3.5 units of the point below it),
// and it saves itself twice as often.
//
// The cloud's position comes through `cloudPosition`, which the cloud sets
// when it exists; without a cloud the bot takes points in front of it.
#include <functional>
#include <optional>

#include "bots/BaseMovementBrain.h"

class CloudLevelBrain : public BaseMovementBrain {
public:
    static constexpr float kRangeAroundCloud = 3.5f;
    // The food cloud's position, or nothing when the level has no cloud.
    static inline std::function<std::optional<glm::vec3>()> cloudPosition;

    CloudLevelBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override;
};
