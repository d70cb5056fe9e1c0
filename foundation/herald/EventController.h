#pragma once
// The subscriptions of one event name and their dispatch.
//
// While a dispatch runs the controller is locked: subscriptions and
// unsubscriptions requested meanwhile (by the callbacks) wait in updateData
// and are applied, in the order requested, when the outermost dispatch of
// this event ends. So the callees of a dispatch are the subscribers present
// when it began: one that subscribes during it is called from the next
// dispatch on, one that unsubscribes during it is still called in it. A
// dispatch of the same event sent from inside a callback calls the same list
// and applies nothing; the outer dispatch applies the changes at its end.
#include <string>
#include <utility>
#include <vector>

#include "foundation/herald/ListenerData.h"

namespace Kelp::Herald::Core {

class EventController {
public:
    enum class UpdateAction { Register = 0, Remove = 1 };

    explicit EventController(std::string eventName) : EventName_(std::move(eventName)) {}

    const std::vector<ListenerData>& Listeners() const { return listeners; }
    // An equal entry is in the list (changes still pending do not count).
    bool IsSubscribed(const ListenerData& data) const;
    const std::string& EventName() const { return EventName_; }
    bool IsEmpty() const { return listeners.empty(); }

    bool IsLocked() const { return isLocked; }
    // true locks; false unlocks and applies the pending changes; writing the
    // current value does nothing.
    void SetLocked(bool locked);

    void RegisterListener(const ListenerData& data);
    void RemoveListener(const ListenerData& data);
    // Calls every subscriber in subscription order. A subscriber whose
    // component has been destroyed is skipped.
    void Call(engine::Component* sender, const HeraldParam& param);

    // Changes waiting for the end of the dispatch.
    std::size_t PendingChanges() const { return updateData.size(); }

private:
    bool HasPendingChange(const ListenerData& data) const;
    void ApplyPendingChanges();

    std::vector<std::pair<ListenerData, UpdateAction>> updateData;
    std::vector<ListenerData> listeners;
    bool isLocked = false;
    std::string EventName_;
};

} // namespace Kelp::Herald::Core
