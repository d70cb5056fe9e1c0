/*
 * Cycles the colour of a material copy that belongs to its renderer, so other users of the shared
 * material keep theirs. Start fetches the copy and launches the routine, which has no end of its
 * own.
 */
#include "actors/ConstantColorBlender.h"

#include "actors/ActorLinks.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

void ConstantColorBlender::Start() {
    interval = ActorLinks::powerUps().colorBlendingInterval;
    materialToBlend = renderer ? renderer->instanceMaterial(static_cast<size_t>(materialIndex)) : nullptr;
    if (!materialToBlend) {
        engine::Log::warning("ConstantColorBlender: no material to blend", this);
        return;
    }
    startRoutine(CycleRoutine());
}

engine::Routine ConstantColorBlender::CycleRoutine() {
    engine::MaterialPtr material = materialToBlend;
    for (;;) {
        // The newest colour wins, as two tweens on one colour would have it.
        colorTween_.kill();
        // With an interval of 0.7 the next pass kills this tween after 0.7 of its one second, so
        // the colour turns toward a new goal before reaching this one.
        colorTween_ = engine::tweens::color(
            [material] { return material->color; }, [material](const glm::vec4& c) { material->color = c; },
            engine::Random::colorHSV(0.f, 1.f, 1.f, 1.f, 0.5f, 1.f), 1.f, this);
        co_await engine::WaitSeconds{interval};
    }
}
