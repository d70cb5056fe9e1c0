#pragma once
// The front of the event bus: components subscribe to event names, any
// component sends an event by name with an optional parameter, and every
// current subscriber of the name is called in subscription order
// (EventController.h for changes made during a dispatch). A subscription
// belongs to its component: it is suspended while the component's object is
// disabled (unless disableReceive), resumes when it is enabled, and ends when
// the object is destroyed (HeraldHelper).
//
// Created on first use as a scene object named "HeraldManager" when no scene
// holds one; survives scene loads. Components usually reach it through
// HeraldEngineExtension.
#include <memory>
#include <string>

#include "foundation/herald/EventCallbackData.h"
#include "foundation/herald/EventTypedCallbackData.h"
#include "foundation/herald/HeraldCallbacks.h"
#include "foundation/herald/HeraldInternalManager.h"
#include "foundation/herald/HeraldLogger.h"
#include "foundation/singleton/BehaviourSingleton.h"

namespace Kelp::Herald {

class HeraldManager : public EngineSingleton::BehaviourSingleton<HeraldManager> {
public:
    static constexpr EngineSingleton::BehaviourSingletonAttribute engineSingletonDeclaration{true, true};

    // A second subscription of the same component to the same name is
    // ignored, whatever its callback.
    void Subscribe(engine::Component* listener, HeraldEmptyCallback callback, const std::string& eventName,
                   bool disableReceive = false);
    void Subscribe(engine::Component* listener, HeraldSemiCallback callback, const std::string& eventName,
                   bool disableReceive = false);
    void Subscribe(engine::Component* listener, HeraldFullCallback callback, const std::string& eventName,
                   bool disableReceive = false);
    template <class T>
    void Subscribe(engine::Component* listener, HeraldSemiTypedCallback<T> callback,
                   const std::string& eventName, bool disableReceive = false) {
        SubscribeData(listener, std::make_shared<Core::EventTypedCallbackData<T>>(std::move(callback)),
                      eventName, disableReceive);
    }
    template <class T>
    void Subscribe(engine::Component* listener, HeraldFullTypedCallback<T> callback,
                   const std::string& eventName, bool disableReceive = false) {
        SubscribeData(listener, std::make_shared<Core::EventTypedCallbackData<T>>(std::move(callback)),
                      eventName, disableReceive);
    }

    // Only listener and event name select the subscription; the callback is
    // not compared. A subscription suspended by a disabled object is left as
    // it is (and resumes with the object).
    void Unsubscribe(engine::Component* listener, HeraldEmptyCallback callback, const std::string& eventName);
    void Unsubscribe(engine::Component* listener, HeraldSemiCallback callback, const std::string& eventName);
    void Unsubscribe(engine::Component* listener, HeraldFullCallback callback, const std::string& eventName);
    template <class T>
    void Unsubscribe(engine::Component* listener, HeraldSemiTypedCallback<T> callback,
                     const std::string& eventName) {
        UnsubscribeData(listener, std::make_shared<Core::EventTypedCallbackData<T>>(std::move(callback)),
                        eventName);
    }
    template <class T>
    void Unsubscribe(engine::Component* listener, HeraldFullTypedCallback<T> callback,
                     const std::string& eventName) {
        UnsubscribeData(listener, std::make_shared<Core::EventTypedCallbackData<T>>(std::move(callback)),
                        eventName);
    }

    // Sends an event; one nobody subscribed to is dropped (after its log line).
    void OnEvent(const std::string& eventName, engine::Component* sender, const HeraldParam& param = {});

    Core::HeraldInternalManager& Manager();

protected:
    void Awake() override;

private:
    void EnsureCreated();
    void SubscribeData(engine::Component* listener, std::shared_ptr<Core::BaseEventCallbackData> callbackData,
                       const std::string& eventName, bool disableReceive);
    void UnsubscribeData(engine::Component* listener,
                         std::shared_ptr<Core::BaseEventCallbackData> callbackData,
                         const std::string& eventName);

    std::shared_ptr<Core::HeraldInternalManager> manager;
    std::shared_ptr<Core::HeraldLogger> loger;
};

} // namespace Kelp::Herald
