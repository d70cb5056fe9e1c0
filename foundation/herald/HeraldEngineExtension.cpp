/*
 * Forwards static bus calls to the singleton manager through one cached handle. Every operation
 * asks Manager() for the pointer and does nothing when it is null, so a bus that is unavailable
 * costs the caller an error entry, not a crash.
 */
#include "foundation/herald/HeraldEngineExtension.h"

namespace Kelp::Herald {

HeraldManager* HeraldEngineExtension::Manager() {
    // The handle tests false before first use and after its manager was destroyed. Both cases ask
    // the singleton again; if that yields nothing, the next bus call retries.
    if (!manager)
        manager = HeraldManager::Instance();
    if (!manager)
        engine::Log::error("HERALD: no HeraldManager; the bus call is skipped");
    return manager.get();
}

void HeraldEngineExtension::Subscribe(engine::Component* listener, const std::string& eventName,
                                      HeraldEmptyCallback callback, bool disableReceive) {
    // Name and callback change places: (listener, name, callback) here becomes (listener,
    // callback, name) in the manager.
    if (HeraldManager* m = Manager())
        m->Subscribe(listener, std::move(callback), eventName, disableReceive);
}

void HeraldEngineExtension::Subscribe(engine::Component* listener, const std::string& eventName,
                                      HeraldSemiCallback callback, bool disableReceive) {
    if (HeraldManager* m = Manager())
        m->Subscribe(listener, std::move(callback), eventName, disableReceive);
}

void HeraldEngineExtension::Subscribe(engine::Component* listener, const std::string& eventName,
                                      HeraldFullCallback callback, bool disableReceive) {
    if (HeraldManager* m = Manager())
        m->Subscribe(listener, std::move(callback), eventName, disableReceive);
}

void HeraldEngineExtension::Unsubscribe(engine::Component* listener, const std::string& eventName,
                                        HeraldEmptyCallback callback) {
    // The callback's type picks the overload, but its content is not matched, so a newly written
    // lambda of the same kind can end the subscription.
    if (HeraldManager* m = Manager())
        m->Unsubscribe(listener, std::move(callback), eventName);
}

void HeraldEngineExtension::Unsubscribe(engine::Component* listener, const std::string& eventName,
                                        HeraldSemiCallback callback) {
    if (HeraldManager* m = Manager())
        m->Unsubscribe(listener, std::move(callback), eventName);
}

void HeraldEngineExtension::Unsubscribe(engine::Component* listener, const std::string& eventName,
                                        HeraldFullCallback callback) {
    if (HeraldManager* m = Manager())
        m->Unsubscribe(listener, std::move(callback), eventName);
}

void HeraldEngineExtension::OnEvent(engine::Component* sender, const std::string& eventName,
                                    const HeraldParam& param) {
    // The manager takes the name first and the sender second. A null sender is passed on and the
    // event is still dispatched, so callbacks can receive nullptr as sender.
    if (HeraldManager* m = Manager())
        m->OnEvent(eventName, sender, param);
}

} // namespace Kelp::Herald
