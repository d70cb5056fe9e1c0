#pragma once
// How every worm piece wears a colour: a head (the player's or a bot's top
// material) and a tail part (SwapMaterial) put one material into a chosen
// material slot of each of their renderers.
#include <functional>
#include <vector>

#include "platform/graphics/Material.h"

namespace engine {
class Renderer;
}

// Puts mat into slot slots[i] of renderers[i] for every i both lists have.
// Empty renderer entries are passed over, and so is a slot the renderer does
// not have (missingSlot, when given, hears of it with the slot number).
void SwapMaterialSlots(const std::vector<engine::Renderer*>& renderers, const std::vector<int>& slots,
                       const engine::MaterialPtr& mat, const std::function<void(int slot)>& missingSlot = {});
