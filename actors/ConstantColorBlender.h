#pragma once
// An endless colour cycle on its renderer's own copy of one material: a
// new random colour every interval seconds, each reached over one second.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/graphics/Material.h"
#include "platform/tween/Tween.h"

namespace engine {
class Renderer;
}

class ConstantColorBlender : public engine::Component {
public:
    engine::Renderer* renderer = nullptr;
    int materialIndex = 0;
    engine::MaterialPtr materialToBlend;
    // Seconds between two colour changes (the power-up tuning's colorBlendingInterval).
    float interval = 0.7f;

    void Start() override;

private:
    engine::Routine CycleRoutine();
    engine::Tween colorTween_;
};
