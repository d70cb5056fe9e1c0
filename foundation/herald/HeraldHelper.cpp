/*
 * Replays a stored list of subscriptions into the internal manager as the scene object is enabled,
 * disabled or destroyed. Disabling leaves the list itself intact, which is what lets enabling
 * restore the same entries with the same callbacks.
 */
#include "foundation/herald/HeraldHelper.h"

#include <algorithm>

namespace Kelp::Herald::Core {

void HeraldHelper::Initialize(std::shared_ptr<HeraldInternalManager> internalManager) {
    manager = std::move(internalManager);
}

void HeraldHelper::AddHandler(const ListenerData& data) {
    handlers.push_back(data);
}

void HeraldHelper::RemoveHandler(const ListenerData& data) {
    auto it = std::find(handlers.begin(), handlers.end(), data);
    if (it != handlers.end())
        handlers.erase(it);
}

void HeraldHelper::OnEnable() {
    if (!manager)
        return;
    // Entries that kept receiving while disabled are still subscribed and are skipped. The loop
    // walks a copy, so it does not depend on handlers staying unchanged.
    for (const ListenerData& handler : std::vector<ListenerData>(handlers))
        if (!manager->IsSubscribed(handler))
            manager->Subscribe(handler);
}

void HeraldHelper::OnDisable() {
    if (!manager)
        return;
    for (const ListenerData& handler : std::vector<ListenerData>(handlers))
        if (!handler.DisabledReceive)
            manager->Unsubscribe(handler);
}

void HeraldHelper::OnDestroy() {
    if (!manager)
        return;
    for (const ListenerData& handler : std::vector<ListenerData>(handlers))
        if (manager->IsSubscribed(handler))
            manager->Unsubscribe(handler);
}

} // namespace Kelp::Herald::Core
