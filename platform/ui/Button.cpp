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
    if (const auto& observer = clickObserver())
        observer(*this);
    onClick.invoke();
    return true;
}

std::function<void(Button&)>& Button::clickObserver() {
    static std::function<void(Button&)> observer;
    return observer;
}

void Button::setClickObserver(std::function<void(Button&)> observer) { clickObserver() = std::move(observer); }

} // namespace engine
