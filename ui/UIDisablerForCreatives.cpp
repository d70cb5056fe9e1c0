/*
 * Switches the tagged interface objects off and on again when DisableUIButton raises its
 * notification. EnableUI sets the shared flag, collects the objects on the first hide, and applies
 * the requested state to both lists. The lists hold Refs that are checked before use, so objects
 * destroyed in the meantime are skipped. The subscription lasts from OnEnable to OnDisable.
 */
#include "ui/UIDisablerForCreatives.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "ui/CanvasController.h"
#include "ui/DisableUIButton.h"

void UIDisablerForCreatives::OnEnable() {
    engine::Ref<UIDisablerForCreatives> self(this);
    // The handler captures a Ref instead of the raw pointer, so a call after this component is
    // gone does nothing.
    subscription_ = DisableUIButton::onHideUIButton.add([self](bool enable) {
        if (UIDisablerForCreatives* disabler = self.get())
            disabler->EnableUI(enable);
    });
}

void UIDisablerForCreatives::OnDisable() {
    DisableUIButton::onHideUIButton.remove(subscription_);
    subscription_ = 0;
}

void UIDisablerForCreatives::Collect() {
    engine::World& world = engine::World::current();
    toDisable.clear();
    toHide.clear();
    defaultAlphas.clear();
    for (engine::GameObject* object : world.findGameObjectsWithTag(kDisableTag))
        toDisable.emplace_back(object);
    for (engine::GameObject* object : world.findGameObjectsWithTag(kHideTag)) {
        toHide.emplace_back(object);
        const engine::Image* image = object->getComponent<engine::Image>();
        // An object without an image still gets an entry, which keeps the indices in step with
        // toHide.
        defaultAlphas.push_back(image ? image->color.a : 1.f);
    }
}

void UIDisablerForCreatives::ReleaseHeldScreen() {
    CanvasController* screens = CanvasController::Instance.get();
    if (!screens)
        return;
    engine::GameObject* held = screens->gameObjectToActivateIfUIIsDisabled.get();
    if (!held)
        return;
    // The slot is emptied before the activation, so a screen stored there while activating is not
    // wiped.
    screens->gameObjectToActivateIfUIIsDisabled.reset();
    held->setActive(true);
}

void UIDisablerForCreatives::EnableUI(bool enable) {
    // The flag is set before ReleaseHeldScreen runs, so code triggered by the opened screen
    // already sees the interface as visible.
    UIVisible = enable;
    if (!enable) {
        if (!holdingHide_)
            Collect();
        holdingHide_ = true;
    } else {
        holdingHide_ = false;
        ReleaseHeldScreen();
    }

    for (const engine::Ref<engine::GameObject>& object : toDisable)
        if (object)
            object->setActive(enable);

    // (Our interface has no gradient effect components to switch with the images.)
    for (size_t i = 0; i < toHide.size(); ++i) {
        engine::GameObject* object = toHide[i].get();
        engine::Image* image = object ? object->getComponent<engine::Image>() : nullptr;
        if (!image)
            continue;
        // An image with alpha 0.5 goes to 0 on hide and back to 0.5 on show.
        image->color.a = enable ? defaultAlphas[i] : 0.f;
    }
}
