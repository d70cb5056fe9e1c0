#pragma once
// Ties one tracked bot to its off-screen arrow. Made active; deactivated for
// good when the bot dies.
#include "platform/core/Object.h"

class Bot;
class LocatorPointer;
class LocatorTarget;

class LocatorItemData {
public:
    // Stores both and activates the entry.
    LocatorItemData(Bot* target, LocatorPointer* pointer);

    bool IsActive() const { return isActive_; }
    void setIsActive(bool value) { isActive_ = value; }
    // None once the object has gone.
    Bot* Target() const;
    void setTarget(Bot* value);
    LocatorTarget* Locator() const;
    void setLocator(LocatorTarget* value);
    LocatorPointer* Pointer() const;
    void setPointer(LocatorPointer* value);

    // Puts a marker on the bot's object unless the entry has one, and shows the arrow.
    void Activate();
    // Hides the arrow.
    void Deactive();

private:
    bool isActive_ = false;
    engine::Ref<Bot> target_;
    engine::Ref<LocatorTarget> locator_;
    engine::Ref<LocatorPointer> pointer_;
};
