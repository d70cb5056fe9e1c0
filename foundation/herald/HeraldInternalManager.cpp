/*
 * Routes each subscription and event to the controller of its name. Controllers are created by
 * subscribing only; looking up, unsubscribing or sending uses find and so never adds an empty
 * entry for an unknown name.
 */
#include "foundation/herald/HeraldInternalManager.h"

namespace Kelp::Herald::Core {

EventController* HeraldInternalManager::FindController(const std::string& eventName) const {
    auto it = events.find(eventName);
    return it == events.end() ? nullptr : it->second.get();
}

void HeraldInternalManager::Subscribe(const ListenerData& data) {
    // operator[] inserts a null pointer for a new name, which the next step must fill before the
    // controller is used.
    auto& controller = events[data.EventName];
    if (!controller)
        controller = std::make_unique<EventController>(data.EventName);
    controller->RegisterListener(data);
}

void HeraldInternalManager::Unsubscribe(const ListenerData& data) {
    auto it = events.find(data.EventName);
    if (it == events.end())
        return;
    it->second->RemoveListener(data);
    // A locked controller is in the middle of its dispatch: it stays.
    if (it->second->IsEmpty() && !it->second->IsLocked())
        events.erase(it);
}

bool HeraldInternalManager::IsSubscribed(const ListenerData& data) const {
    const EventController* controller = FindController(data.EventName);
    return controller && controller->IsSubscribed(data);
}

void HeraldInternalManager::OnEvent(const std::string& eventName, engine::Component* sender,
                                    const HeraldParam& param) {
    // The controller is held by unique_ptr, so its address stays valid when a callback subscribes
    // to a new name and the map rehashes during this call.
    if (EventController* controller = FindController(eventName))
        controller->Call(sender, param);
}

} // namespace Kelp::Herald::Core
