/*
 * Applies skins and colours to one tail segment. ChangeSkin keeps no record of the current skin
 * and works it out from the active flags, while SwapMaterial hands the paired renderer and slot
 * lists to a shared helper.
 */
#include "actors/ActorTailPart.h"

#include <string>

#include "actors/BaseActor.h"
#include "actors/MaterialSlots.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"

void ActorTailPart::ChangeSkin(int index) {
    engine::GameObject* shown = nullptr;
    for (auto it = skins.rbegin(); it != skins.rend(); ++it)
        if (*it && (*it)->activeSelf()) {
            shown = *it;
            break;
        }
    if (!shown && !skins.empty())
        shown = skins.front();
    if (shown)
        shown->setActive(false);
    // A null entry counts as a wrong index too; by now the old skin is already hidden.
    if (index >= 0 && index < static_cast<int>(skins.size()) && skins[index])
        skins[index]->setActive(true);
    else
        engine::Log::warning("Incorrect skin index", this);
}

void ActorTailPart::SwapMaterial(const engine::MaterialPtr& mat) {
    SwapMaterialSlots(renderersToSwapMaterial, materialIndex, mat, [this](int slot) {
        engine::Log::warning(
            "Tail part material slot " + std::to_string(slot) + " does not exist; not recoloured", this);
    });
}
