#pragma once
// One subscription: a component, its callback, the event name and whether it
// keeps receiving while the component's object is disabled. Two are equal
// when they have the same component and event name (callback and
// DisabledReceive are not compared), so a component has at most one
// subscription per event name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/herald/BaseEventCallbackData.h"
#include "platform/core/Component.h"

namespace Kelp::Herald::Core {

struct ListenerData {
    ListenerData() = default;
    ListenerData(engine::Component* listener, std::shared_ptr<BaseEventCallbackData> callback,
                 std::string eventName, bool disabledReceive)
        : Listener(listener), Callback(std::move(callback)), EventName(std::move(eventName)),
          DisabledReceive(disabledReceive) {}

    // Compares as none once the component is destroyed.
    engine::Ref<engine::Component> Listener;
    std::shared_ptr<BaseEventCallbackData> Callback;
    std::string EventName;
    bool DisabledReceive = false;

    // The identity of the listener, which stays distinct after its destruction.
    uint64_t ListenerIdentity() const { return Listener.handle().identity(); }

    friend bool operator==(const ListenerData& a, const ListenerData& b) {
        return a.ListenerIdentity() == b.ListenerIdentity() && a.EventName == b.EventName;
    }
};

struct ListenerDataHash {
    std::size_t operator()(const ListenerData& d) const {
        std::size_t h = std::hash<uint64_t>()(d.ListenerIdentity());
        return h ^ (std::hash<std::string>()(d.EventName) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

} // namespace Kelp::Herald::Core
