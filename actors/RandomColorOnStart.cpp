/*
 * Gives one of a renderer's materials a random colour within hue, saturation and value ranges.
 */
#include "actors/RandomColorOnStart.h"

#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

void RandomColorOnStart::Start() {
    // A null renderer takes the same warning path as a null material.
    engine::MaterialPtr own = renderer ? renderer->instanceMaterial(static_cast<size_t>(matIndex)) : nullptr;
    if (!own) {
        engine::Log::warning("RandomColorOnStart: no material to colour", this);
        return;
    }
    own->color = engine::Random::colorHSV(hueMinMax.x, hueMinMax.y, saturationMinMax.x, saturationMinMax.y,
                                          valueMinMax.x, valueMinMax.y);
    // Must follow the assignment above, which overwrites alpha too.
    own->color.a = 1.f;
}
