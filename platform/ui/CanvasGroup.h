#pragma once
// Opacity and pressability for a whole branch of the interface: the alpha of
// an element is its own colour's alpha times the alphas of every canvas group
// on it and its ancestors, and a button under a group that is not
// interactable cannot be pressed.
#include "platform/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;

    // The product of the alphas of the enabled groups on the object and its ancestors.
    static float effectiveAlpha(const GameObject& object);
    // No enabled group on the object or its ancestors forbids interaction.
    static bool allowsInteraction(const GameObject& object);
};

} // namespace engine
