/*
 * Holds weak links to a bot, its marker and its arrow, along with an active flag that is kept
 * apart from the arrow's own visibility. Each link may go empty when its object is destroyed, so
 * both switching methods test the arrow before touching it.
 */
#include "ui/LocatorItemData.h"

#include "bots/Bot.h"
#include "platform/core/GameObject.h"
#include "ui/LocatorPointer.h"
#include "ui/LocatorTarget.h"

LocatorItemData::LocatorItemData(Bot* target, LocatorPointer* pointer) : target_(target), pointer_(pointer) {
    Activate();
}

Bot* LocatorItemData::Target() const {
    return target_.get();
}
void LocatorItemData::setTarget(Bot* value) {
    target_ = value;
}
LocatorTarget* LocatorItemData::Locator() const {
    return locator_.get();
}
void LocatorItemData::setLocator(LocatorTarget* value) {
    locator_ = value;
}
LocatorPointer* LocatorItemData::Pointer() const {
    return pointer_.get();
}
void LocatorItemData::setPointer(LocatorPointer* value) {
    pointer_ = value;
}

void LocatorItemData::Activate() {
    // A second activation reuses the marker already held; without this test the bot would collect
    // another LocatorTarget each time.
    if (!locator_)
        if (Bot* bot = target_.get())
            locator_ = bot->gameObject().addComponent<LocatorTarget>();
    isActive_ = true;
    if (LocatorPointer* pointer = pointer_.get())
        pointer->gameObject().setActive(true);
}

void LocatorItemData::Deactive() {
    isActive_ = false;
    if (LocatorPointer* pointer = pointer_.get())
        pointer->gameObject().setActive(false);
}
