#pragma once
// Pulses an object's scale without end: to scaleTo1, then to scaleTo2, each
// over durationOfOneMove seconds of game time, and back the other way in
// every other round. Plays while enabled, paused while disabled.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

class YoyoScaler : public engine::Component {
public:
    // ---- editor values ----
    glm::vec3 scaleTo1{1.1f};
    glm::vec3 scaleTo2{0.95f};
    // Seconds of one move.
    float durationOfOneMove = 0.5f;

    engine::Sequence mySequence;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A level's start kills every tween: the sequence is then built again.
    void Build();
};
