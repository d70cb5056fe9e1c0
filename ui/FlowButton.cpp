/*
 * Ties a component's OnClick to the button on the same object for as long as the component is
 * enabled. The handler id and the button it was added to are kept together, so removal reaches the
 * right button.
 */
#include "ui/FlowButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

void FlowButton::OnEnable() {
    RegisterClick();
}

void FlowButton::OnDisable() {
    RemoveClick();
}

void FlowButton::RegisterClick() {
    button = getComponent<engine::Button>();
    if (!button) {
        engine::Log::warning(clickName() + ": no button on its object; it cannot be pressed", this);
        return;
    }
    // Already registered on this very button; adding again would run OnClick twice per press.
    if (clickHandler_ != 0 && registeredOn_.get() == button)
        return;
    engine::Ref<FlowButton> self(this);
    clickHandler_ = button->onClick.add([self] {
        if (FlowButton* b = self.get())
            b->OnClick();
    });
    registeredOn_ = button;
}

void FlowButton::RemoveClick() {
    // The button may have been destroyed first; the Ref then yields null and only the bookkeeping
    // is reset.
    if (engine::Button* b = registeredOn_.get())
        b->onClick.remove(clickHandler_);
    clickHandler_ = 0;
    registeredOn_.reset();
}

bool FlowButton::sceneLoadPending() {
    engine::World* world = engine::World::currentOrNull();
    return world && world->sceneLoadPending();
}
