#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Button::isShown() const {
    return isAlive() && !isDestroyPending() && isActiveAndEnabled() &&
           CanvasGroup::effectiveAlpha(gameObject()) > 0.0f;
}

bool Button::isPressable() const {
    return interactable && CanvasGroup::allowsInteraction(gameObject());
}

bool Button::click() {
    if (!isShown() || !isPressable())
        return false;
    onClick.invoke();
    return true;
}

} // namespace engine
