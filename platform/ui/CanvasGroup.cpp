/*
 * Combines the enabled canvas groups from an object up to its root, multiplying their alphas or
 * looking for one that forbids interaction.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* g = &object; g; g = g->parent()) {
        std::vector<CanvasGroup*> groups;
        g->getComponents(groups);
        // Two nested groups at 0.5 give 0.25; the product is not clamped.
        for (const CanvasGroup* group : groups)
            if (group->enabled())
                a *= group->alpha;
    }
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        std::vector<CanvasGroup*> groups;
        g->getComponents(groups);
        // One forbidding group is enough; an interactable group nearer the object cannot override
        // it.
        for (const CanvasGroup* group : groups)
            if (group->enabled() && !group->interactable)
                return false;
    }
    return true;
}

} // namespace engine
