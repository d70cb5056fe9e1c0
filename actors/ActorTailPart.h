#pragma once
// On every pooled tail segment (the player's and the bots'): through it a
// contact finds the worm the segment belongs to, and skins and colours reach
// the segment.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"

class BaseActor;

namespace engine {
class GameObject;
class Renderer;
} // namespace engine

class ActorTailPart : public engine::Component {
public:
    // Renderers whose material slot materialIndex[i] the plain skin recolours.
    std::vector<engine::Renderer*> renderersToSwapMaterial;
    std::vector<int> materialIndex;
    // One child object per skin, at most one active.
    std::vector<engine::GameObject*> skins;
    // The worm the segment belongs to; set when the segment is handed out.
    engine::Ref<BaseActor> thisActor;

    // Hides the skin shown now (the last active one, or the first entry when
    // none is) and shows skins[index]; an index out of range logs the warning
    // "Incorrect skin index".
    void ChangeSkin(int index);
    // Puts mat into slot materialIndex[i] of renderer i.
    void SwapMaterial(const engine::MaterialPtr& mat);
};
