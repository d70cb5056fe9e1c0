#pragma once
// Calls the actions bound by content when a named event arrives. Set the
// fields before the component wakes (inside the scene's or template's
// construction scope): it subscribes when it is created, if isActive, and
// never unsubscribes itself; the bus suspends and ends the subscription with
// its object.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Kelp::Herald {

class HeraldSubscriber : public engine::Component {
public:
    // Subscribe at creation.
    bool isActive = true;
    // The event to listen to.
    std::string eventName;
    // Keep receiving while the object is disabled.
    bool receiveOnDisable = false;
    // Called in order when the event arrives.
    std::vector<std::function<void()>> eventHandlers;

    void Awake() override;

private:
    void Handler();
};

} // namespace Kelp::Herald
