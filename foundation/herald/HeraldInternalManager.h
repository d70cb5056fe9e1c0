#pragma once
// The event controllers by event name. A controller exists from the first
// subscription to its name until an unsubscription leaves it empty.
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/herald/EventController.h"

namespace Kelp::Herald::Core {

class HeraldInternalManager {
public:
    void Subscribe(const ListenerData& data);
    void Unsubscribe(const ListenerData& data);
    bool IsSubscribed(const ListenerData& data) const;
    // Calls the subscribers of the name; an event nobody subscribed to is dropped.
    void OnEvent(const std::string& eventName, engine::Component* sender, const HeraldParam& param);

    // The controller of a name, nullptr when there is none.
    EventController* FindController(const std::string& eventName) const;
    std::size_t ControllerCount() const { return events.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<EventController>> events;
};

} // namespace Kelp::Herald::Core
