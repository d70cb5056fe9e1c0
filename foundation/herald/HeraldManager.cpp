/*
 * Turns each public call into callback data plus a ListenerData key and passes it to the internal
 * manager, which holds the active subscriptions. Every new subscription is also recorded in a
 * HeraldHelper on the listener's object, so that the object's state can suspend or end it. The two
 * records must be changed together: an entry left in the helper would be subscribed again when the
 * object is enabled. EnsureCreated comes first on each path because the later steps dereference
 * both members.
 */
#include "foundation/herald/HeraldManager.h"

#include "foundation/herald/HeraldHelper.h"
#include "foundation/herald/HeraldSettings.h"
#include "platform/services/Log.h"

namespace Kelp::Herald {

void HeraldManager::Awake() {
    BehaviourSingleton::Awake();
    EnsureCreated();
}

void HeraldManager::EnsureCreated() {
    // Awake creates both; a manager used before it woke (inside a
    // construction scope) creates them on that first use.
    if (!manager)
        manager = std::make_shared<Core::HeraldInternalManager>();
    // The logger is kept from here on, so a later HeraldLogger::ResetLogger() does not change what
    // this manager logs.
    if (!loger)
        loger = Core::HeraldLogger::GetLogger();
}

Core::HeraldInternalManager& HeraldManager::Manager() {
    EnsureCreated();
    return *manager;
}

void HeraldManager::Subscribe(engine::Component* listener, HeraldEmptyCallback callback,
                              const std::string& eventName, bool disableReceive) {
    // The overloads differ only in the callback type they wrap; from here all kinds share one
    // path.
    SubscribeData(listener, std::make_shared<Core::EventCallbackData>(std::move(callback)), eventName,
                  disableReceive);
}

void HeraldManager::Subscribe(engine::Component* listener, HeraldSemiCallback callback,
                              const std::string& eventName, bool disableReceive) {
    SubscribeData(listener, std::make_shared<Core::EventCallbackData>(std::move(callback)), eventName,
                  disableReceive);
}

void HeraldManager::Subscribe(engine::Component* listener, HeraldFullCallback callback,
                              const std::string& eventName, bool disableReceive) {
    SubscribeData(listener, std::make_shared<Core::EventCallbackData>(std::move(callback)), eventName,
                  disableReceive);
}

void HeraldManager::Unsubscribe(engine::Component* listener, HeraldEmptyCallback callback,
                                const std::string& eventName) {
    // The callback is wrapped only to build a key of the same form as on subscribing.
    UnsubscribeData(listener, std::make_shared<Core::EventCallbackData>(std::move(callback)), eventName);
}

void HeraldManager::Unsubscribe(engine::Component* listener, HeraldSemiCallback callback,
                                const std::string& eventName) {
    UnsubscribeData(listener, std::make_shared<Core::EventCallbackData>(std::move(callback)), eventName);
}

void HeraldManager::Unsubscribe(engine::Component* listener, HeraldFullCallback callback,
                                const std::string& eventName) {
    UnsubscribeData(listener, std::make_shared<Core::EventCallbackData>(std::move(callback)), eventName);
}

void HeraldManager::SubscribeData(engine::Component* listener,
                                  std::shared_ptr<Core::BaseEventCallbackData> callbackData,
                                  const std::string& eventName, bool disableReceive) {
    EnsureCreated();
    // Checked before anything is logged or stored, since the steps below need the component's
    // scene object.
    if (!listener || !listener->isAlive()) {
        engine::Log::error(
            "HERALD: a subscription to \"" + eventName + "\" needs a live component; it is ignored", this);
        return;
    }
    // Must precede the building of data, because the returned callback may be a logging wrapper
    // and that is the one to store. It also precedes the duplicate test, so an ignored repeat
    // still writes its Subscribe line.
    callbackData = loger->LogSubscribe(listener, std::move(callbackData), eventName, disableReceive);
    Core::ListenerData data(listener, std::move(callbackData), eventName, disableReceive);
    // Returning here also keeps a repeat out of the helper, which does not check for duplicates
    // itself.
    if (manager->IsSubscribed(data))
        return;
    manager->Subscribe(data);

    engine::GameObject& holder = listener->gameObject();
    Core::HeraldHelper* helper = holder.getComponent<Core::HeraldHelper>();
    // A helper waiting to be destroyed cannot be reused: its OnDestroy would end the new
    // subscription together with its old ones.
    if (!helper || helper->isDestroyPending()) {
        helper = holder.addComponent<Core::HeraldHelper>();
        const HeraldSettings* settings = HeraldSettings::Instance();
        helper->visibleInInspector = settings && settings->ShowHelper();
    }
    // Repeated for a reused helper, so that it acts on this manager's subscriptions even if it was
    // set up by an earlier one.
    helper->Initialize(manager);
    // The helper stores the same callback data, including a logging wrapper, so deliveries are
    // still logged after a disable and enable.
    helper->AddHandler(data);
}

void HeraldManager::UnsubscribeData(engine::Component* listener,
                                    std::shared_ptr<Core::BaseEventCallbackData> callbackData,
                                    const std::string& eventName) {
    EnsureCreated();
    loger->LogUnsubscribe(listener, callbackData, eventName);
    if (!listener)
        return;
    // The false for disableReceive is a filler: listener and name alone find the entry, so one
    // made with true is removed as well.
    Core::ListenerData data(listener, std::move(callbackData), eventName, false);
    if (!manager->IsSubscribed(data))
        return;
    // During a dispatch of this event the removal only queues, while the helper drops its entry at
    // once.
    manager->Unsubscribe(data);
    if (Core::HeraldHelper* helper = listener->gameObject().getComponent<Core::HeraldHelper>())
        helper->RemoveHandler(data);
}

void HeraldManager::OnEvent(const std::string& eventName, engine::Component* sender,
                            const HeraldParam& param) {
    EnsureCreated();
    // Logged before dispatch, so the Send line stands above the Receive lines it leads to.
    loger->LogSend(eventName, sender, param);
    manager->OnEvent(eventName, sender, param);
}

} // namespace Kelp::Herald
