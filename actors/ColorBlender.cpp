/*
 * Runs a timed colour effect through two cooperating parts: a routine tweens the colour of the
 * material found at the first StartBlending, and Update copies that colour to whatever material
 * sits in the slot now. The split matters because the slot's material can be replaced during play.
 * blendingActive tells Update which colour to write, and nothing is written until inited is set.
 */
#include "actors/ColorBlender.h"

#include "actors/ActorLinks.h"
#include "platform/core/World.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

namespace {
glm::vec4 randomBlendColor() {
    return engine::Random::colorHSV(0.f, 1.f, 1.f, 1.f, 0.5f, 1.f);
}
} // namespace

void ColorBlender::Start() {
    interval = ActorLinks::powerUps().colorBlendingInterval;
}

engine::MaterialPtr ColorBlender::slotMaterial() const {
    if (!renderer || materialIndex < 0 || materialIndex >= static_cast<int>(renderer->sharedMaterials.size()))
        return nullptr;
    return renderer->sharedMaterials[static_cast<size_t>(materialIndex)];
}

void ColorBlender::StartBlending(float effectDuration) {
    if (!inited) {
        // Looked up once. Later calls skip this block, so a restart in the middle of a blend does
        // not record a blended colour as the default.
        materialToBlend = slotMaterial();
        if (!materialToBlend) {
            engine::Log::warning("ColorBlender: no material in the blended slot; no blending", this);
            return;
        }
        defaultAlbedo = materialToBlend->color;
        inited = true;
    }
    // Two routines at once would each start tweens on the same colour.
    stopRoutine(routine_);
    routine_ = startRoutine(BlendingRoutine(effectDuration));
}

engine::Routine ColorBlender::BlendingRoutine(float effectDuration) {
    const engine::Time& time = engine::World::current().time();
    const double end = time.time() + effectDuration;
    blendingActive = true;
    engine::MaterialPtr material = materialToBlend;
    for (;;) {
        // A colour tween lasts one second, so with a shorter interval the previous one is still
        // running here and would write the same colour as the new one.
        colorTween_.kill();
        // With a duration of 5 and an interval of 0.7, random colours start at about 0, 0.7 and so
        // on to 4.2 seconds; the check at 4.9 is past 4.3 and starts the way back.
        if (time.time() <= end - interval) {
            colorTween_ = engine::tweens::color([material] { return material->color; },
                                                [material](const glm::vec4& c) { material->color = c; },
                                                randomBlendColor(), 1.f, this);
            co_await engine::WaitSeconds{interval};
        } else {
            colorTween_ = engine::tweens::color([material] { return material->color; },
                                                [material](const glm::vec4& c) { material->color = c; },
                                                defaultAlbedo, interval, this);
            co_await engine::WaitSeconds{0.51};
            blendingActive = false;
            co_return;
        }
    }
}

void ColorBlender::Update() {
    if (!inited)
        return;
    engine::MaterialPtr slot = slotMaterial();
    if (!slot)
        return;
    if (blendingActive) {
        if (materialToBlend)
            slot->color = materialToBlend->color;
    } else {
        slot->color = defaultAlbedo;
    }
}
