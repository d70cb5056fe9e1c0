/*
 * Writes a stored list of colours into shared materials, pairing the two lists by index, on waking
 * or whenever RestoreColors is called.
 */
#include "actors/DefaultColorsRestorer.h"

#include <algorithm>

#include "platform/services/Log.h"

// At every level start, before anything of the level changes a colour.
void DefaultColorsRestorer::Awake() {
    Instance = this;
    RestoreColors();
}

void DefaultColorsRestorer::RestoreColors() {
    if (changingSharedMaterials.size() != defaultAlbedosOfThatMaterials.size())
        engine::Log::warning(
            "DefaultColorsRestorer: materials and colours differ in number; the extra ones are skipped",
            this);
    // Three materials and two colours give n = 2, and the third material keeps the colour it has.
    const size_t n = std::min(changingSharedMaterials.size(), defaultAlbedosOfThatMaterials.size());
    for (size_t i = 0; i < n; ++i)
        if (changingSharedMaterials[i])
            changingSharedMaterials[i]->color = defaultAlbedosOfThatMaterials[i];
}
