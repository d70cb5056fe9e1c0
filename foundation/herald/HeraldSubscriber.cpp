/*
 * Registers a callback with the bus on waking; each arrival then runs the bound actions.
 */
#include "foundation/herald/HeraldSubscriber.h"

#include "foundation/herald/HeraldEngineExtension.h"

namespace Kelp::Herald {

void HeraldSubscriber::Awake() {
    // Read only here, so setting isActive later subscribes nothing.
    if (!isActive)
        return;
    HeraldEngineExtension::Subscribe(this, eventName, HeraldEmptyCallback([this] { Handler(); }),
                                     receiveOnDisable);
}

void HeraldSubscriber::Handler() {
    // A copy: an action may change the list.
    std::vector<std::function<void()>> actions = eventHandlers;
    // Empty entries are skipped, since calling an empty std::function throws.
    for (const auto& action : actions)
        if (action)
            action();
}

} // namespace Kelp::Herald
