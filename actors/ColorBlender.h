#pragma once
// A timed colour effect on one material slot of a worm: for a while the
// material's colour blends from one random colour to the next, then back to
// its own colour. Idle until the first StartBlending; after a blending the
// default colour is kept in force every frame.
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/graphics/Material.h"
#include "platform/tween/Tween.h"

namespace engine {
class Renderer;
}

class ColorBlender : public engine::Component {
public:
    engine::Renderer* renderer = nullptr;
    int materialIndex = 0;
    glm::vec4 defaultAlbedo{1.f};
    engine::MaterialPtr materialToBlend;
    bool blendingActive = false;
    // Seconds between two colour changes (the power-up tuning's colorBlendingInterval).
    float interval = 0.7f;
    bool inited = false;

    // Blends for effectDuration seconds (restarting a blending under way).
    void StartBlending(float effectDuration);

    void Start() override;
    void Update() override;

private:
    engine::Routine BlendingRoutine(float effectDuration);
    engine::MaterialPtr slotMaterial() const;

    engine::RoutineHandle routine_;
    engine::Tween colorTween_;
};
