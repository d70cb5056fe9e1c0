/*
 * Keeps two containers apart: listeners, which a dispatch walks, and updateData, where requests
 * made during that walk queue up. Registering and removing first test the event name and the
 * current list, then edit the list at once or queue a change. Call holds the lock around its walk,
 * and releasing the lock flushes the queue into the list.
 */
#include "foundation/herald/EventController.h"

#include <algorithm>

namespace Kelp::Herald::Core {

bool EventController::IsSubscribed(const ListenerData& data) const {
    return std::find(listeners.begin(), listeners.end(), data) != listeners.end();
}

bool EventController::HasPendingChange(const ListenerData& data) const {
    for (const auto& change : updateData)
        if (change.first == data)
            return true;
    return false;
}

void EventController::SetLocked(bool locked) {
    if (locked == isLocked)
        return;
    isLocked = locked;
    if (!isLocked)
        ApplyPendingChanges();
}

void EventController::ApplyPendingChanges() {
    std::vector<std::pair<ListenerData, UpdateAction>> changes;
    // Empties updateData before the first change is applied, so no change can be applied twice.
    changes.swap(updateData);
    for (auto& [data, action] : changes) {
        if (action == UpdateAction::Register) {
            listeners.push_back(data);
        } else {
            auto it = std::find(listeners.begin(), listeners.end(), data);
            if (it != listeners.end())
                listeners.erase(it);
        }
    }
}

void EventController::RegisterListener(const ListenerData& data) {
    if (data.EventName != EventName_ || IsSubscribed(data))
        return;
    if (!isLocked) {
        listeners.push_back(data);
        return;
    }
    // Two equal requests in one dispatch queue a single Register; otherwise the flush, which does
    // not check for duplicates, would add the entry twice.
    if (HasPendingChange(data))
        return;
    updateData.emplace_back(data, UpdateAction::Register);
}

void EventController::RemoveListener(const ListenerData& data) {
    if (data.EventName != EventName_ || !IsSubscribed(data))
        return;
    if (!isLocked) {
        listeners.erase(std::find(listeners.begin(), listeners.end(), data));
        return;
    }
    if (HasPendingChange(data))
        return;
    updateData.emplace_back(data, UpdateAction::Remove);
}

void EventController::Call(engine::Component* sender, const HeraldParam& param) {
    // Only the call that found the controller unlocked may unlock it. A nested send of the same
    // name gets false here and leaves the flush to the outer call, whose index i would otherwise
    // run over a changed list.
    const bool outermost = !isLocked;
    SetLocked(true);
    // The list does not change while locked, so indices stay valid.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        ListenerData entry = listeners[i];
        if (!entry.Listener || !entry.Callback)
            continue;
        entry.Callback->Call(sender, param);
    }
    if (outermost)
        SetLocked(false);
}

} // namespace Kelp::Herald::Core
