/*
 * Presses a button if it is shown and pressable, telling the program-wide observers before the
 * button's own handlers.
 */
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
    // The conditions are not tested again between the two calls, so an observer that disables the
    // button does not stop onClick.
    clickObservers().raise(*this);
    onClick.raise();
    return true;
}

HandlerList<Button&>& Button::clickObservers() {
    // Built on first use, so an observer can be added even during static initialisation.
    static HandlerList<Button&> observers;
    return observers;
}

int Button::addClickObserver(std::function<void(Button&)> observer) {
    return clickObservers().add(std::move(observer));
}

void Button::removeClickObserver(int handle) {
    clickObservers().remove(handle);
}

} // namespace engine
