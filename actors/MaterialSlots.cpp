/*
 * Walks the two lists in step, so a bad entry costs only itself and later renderers are still
 * served.
 */
#include "actors/MaterialSlots.h"

#include "platform/graphics/Renderers.h"

void SwapMaterialSlots(const std::vector<engine::Renderer*>& renderers, const std::vector<int>& slots,
                       const engine::MaterialPtr& mat, const std::function<void(int slot)>& missingSlot) {
    for (size_t i = 0; i < renderers.size() && i < slots.size(); ++i) {
        engine::Renderer* renderer = renderers[i];
        if (!renderer)
            continue;
        const int slot = slots[i];
        if (slot < 0 || slot >= static_cast<int>(renderer->sharedMaterials.size())) {
            if (missingSlot)
                missingSlot(slot);
            continue;
        }
        // Replaces the renderer's reference instead of editing the material, so other users of the
        // old material keep their look.
        renderer->sharedMaterials[static_cast<size_t>(slot)] = mat;
    }
}
