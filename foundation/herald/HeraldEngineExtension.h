/*
 * Gives components a static way into the event bus, so callers need not obtain the manager
 * themselves. Each operation fetches it through the private Manager(), and skips its work when
 * that returns null. The typed operations are templates and therefore have their bodies here,
 * while the untyped ones are plain functions defined in the .cpp. All of them share one cached
 * handle.
 */
#pragma once
// The bus as operations on any component (what C# writes as extension
// methods): each forwards to HeraldManager::Instance(), with the arguments in
// the manager's order.
//
//   HeraldEngineExtension::Subscribe(this, "DoorOpened", [this] { ... });
//   HeraldEngineExtension::OnEvent(this, "DoorOpened", 3);
#include <string>

#include "foundation/herald/HeraldCallbacks.h"
#include "foundation/herald/HeraldManager.h"
#include "platform/services/Log.h"

namespace Kelp::Herald {

class HeraldEngineExtension {
public:
    // A lambda selects the untyped overload through its own parameters: [] {} fits only the empty
    // kind, [](engine::Component*) {} only the semi kind. std::function rejects callables that do
    // not fit its signature, which keeps these overloads apart.
    static void Subscribe(engine::Component* listener, const std::string& eventName,
                          HeraldEmptyCallback callback, bool disableReceive = false);
    static void Subscribe(engine::Component* listener, const std::string& eventName,
                          HeraldSemiCallback callback, bool disableReceive = false);
    static void Subscribe(engine::Component* listener, const std::string& eventName,
                          HeraldFullCallback callback, bool disableReceive = false);
    // T must be named when a lambda is passed, as in Subscribe<int>(this, name, [](const int*
    // value) { ... }), because T cannot be deduced from a lambda. A ready std::function<void(const
    // int*)> does allow deduction.
    template <class T>
    static void Subscribe(engine::Component* listener, const std::string& eventName,
                          HeraldSemiTypedCallback<T> callback, bool disableReceive = false) {
        // Naming T again in the inner call restricts it to the manager's template overloads.
        if (HeraldManager* m = Manager())
            m->Subscribe<T>(listener, std::move(callback), eventName, disableReceive);
    }
    template <class T>
    static void Subscribe(engine::Component* listener, const std::string& eventName,
                          HeraldFullTypedCallback<T> callback, bool disableReceive = false) {
        if (HeraldManager* m = Manager())
            m->Subscribe<T>(listener, std::move(callback), eventName, disableReceive);
    }

    static void Unsubscribe(engine::Component* listener, const std::string& eventName,
                            HeraldEmptyCallback callback);
    static void Unsubscribe(engine::Component* listener, const std::string& eventName,
                            HeraldSemiCallback callback);
    static void Unsubscribe(engine::Component* listener, const std::string& eventName,
                            HeraldFullCallback callback);
    // Ends the subscription of this listener to this name even if it was made with another T or an
    // untyped callback.
    template <class T>
    static void Unsubscribe(engine::Component* listener, const std::string& eventName,
                            HeraldSemiTypedCallback<T> callback) {
        if (HeraldManager* m = Manager())
            m->Unsubscribe<T>(listener, std::move(callback), eventName);
    }
    template <class T>
    static void Unsubscribe(engine::Component* listener, const std::string& eventName,
                            HeraldFullTypedCallback<T> callback) {
        if (HeraldManager* m = Manager())
            m->Unsubscribe<T>(listener, std::move(callback), eventName);
    }

    // Runs the subscribers before it returns, so their effects are visible to the sender on the
    // next line. Leaving out param sends an event without a value.
    static void OnEvent(engine::Component* sender, const std::string& eventName,
                        const HeraldParam& param = {});

private:
    // HeraldManager::Instance(), taken on first use and again whenever the
    // one taken has been destroyed.
    static HeraldManager* Manager();
    // Shared by all callers of the class; inline lets the header define it without duplicate
    // definitions.
    static inline engine::Ref<HeraldManager> manager;
};

} // namespace Kelp::Herald
