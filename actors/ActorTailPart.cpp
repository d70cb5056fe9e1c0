#include "actors/ActorTailPart.h"

#include <string>

#include "actors/BaseActor.h"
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
    if (!shown && !skins.empty()) shown = skins.front();
    if (shown) shown->setActive(false);
    if (index >= 0 && index < static_cast<int>(skins.size()) && skins[index])
        skins[index]->setActive(true);
    else
        engine::Log::warning("Incorrect skin index", this);
}

void ActorTailPart::SwapMaterial(const engine::MaterialPtr& mat) {
    for (size_t i = 0; i < renderersToSwapMaterial.size(); ++i) {
        engine::Renderer* renderer = renderersToSwapMaterial[i];
        if (!renderer || i >= materialIndex.size()) continue;
        const int slot = materialIndex[i];
        if (slot < 0 || slot >= static_cast<int>(renderer->sharedMaterials.size())) {
            engine::Log::warning("Tail part material slot " + std::to_string(slot) + " does not exist; not recoloured",
                                 this);
            continue;
        }
        renderer->sharedMaterials[slot] = mat;
    }
}
