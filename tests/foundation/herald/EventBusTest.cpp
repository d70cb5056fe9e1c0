/*
 * Drives the event bus through HeraldEngineExtension and checks which subscribers are called, in
 * what order and with what arguments. Callbacks append to the shared calls list, which tests clear
 * between sends so that each dispatch is judged alone. Several tests also look into the
 * EventController of an event name, reached through HeraldManager, to see its listeners, queued
 * changes and lock. The rule behind the dispatch tests is that changes requested while an event is
 * being sent wait until its outermost dispatch ends. The later tests tie subscriptions to the life
 * of objects and components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FoundationTestKit.h"
#include "foundation/herald/HeraldEngineExtension.h"
#include "foundation/herald/HeraldHelper.h"
#include "foundation/herald/HeraldManager.h"

using namespace engine;
using namespace Kelp::Herald;
using Kelp::Herald::Core::EventController;
using Kelp::Herald::Core::HeraldHelper;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

// Has no behaviour of its own; the bus identifies a subscriber or sender by its component, and
// this is the smallest one possible.
struct Listener : Component {};

// The base fixture sets up the world before the members here are initialised, which is what lets
// sender be created in its member initialiser.
class EventBusTest : public foundation_test::FoundationTest {
protected:
    // Each call makes a new object, so two listeners made this way do not share a HeraldHelper.
    // Tests that need sharing add the components to one object themselves.
    Listener* make(const std::string& name) { return GameObject::create(name)->addComponent<Listener>(); }
    // Subscribes `who` to name with a callback that notes its object's name.
    void listen(Listener* who, const std::string& name = "Ping", bool disableReceive = false) {
        // The lambda keeps the raw pointer and reads the object's name when the event arrives, so
        // who must still be alive whenever the callback runs. Two components on one object note
        // the same name.
        HeraldEngineExtension::Subscribe(
            who, name, HeraldEmptyCallback([this, who] { calls.push_back(who->gameObject().name()); }),
            disableReceive);
    }
    void send(const std::string& name = "Ping", const HeraldParam& param = {}) {
        HeraldEngineExtension::OnEvent(sender, name, param);
    }
    // Returns null when the name has no controller, which is the case before the first
    // subscription and after the last one ends. Tests that dereference the result rely on a
    // subscriber being present.
    EventController* controller(const std::string& name = "Ping") {
        return HeraldManager::Instance()->Manager().FindController(name);
    }

    // Acts as sender for every send() and never subscribes, so it does not show up in calls.
    Listener* sender = make("Sender");
    std::vector<std::string> calls;
};

using Names = std::vector<std::string>;

// B subscribes first although A was created first, so the expected order cannot come from creation
// or from the names.
TEST_F(EventBusTest, SubscribersAreCalledInSubscriptionOrder) {
    Listener* a = make("A");
    Listener* b = make("B");
    listen(b);
    listen(a);
    send();
    EXPECT_EQ(calls, (Names{"B", "A"}));
}

// The fixture creates no manager; subscribing is what brings it into being, together with the
// warning. It has to survive scene loads because it holds the subscriptions.
TEST_F(EventBusTest, FirstUseCreatesAPersistentManager) {
    listen(make("A"));
    HeraldManager* manager = HeraldManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "HeraldManager");
    EXPECT_TRUE(manager->gameObject().survivesSceneLoads());
    EXPECT_TRUE(log.contains(
        LogLevel::Warning,
        "Engine Singleton: Instance of HeraldManager didnt found, instance created automatically!"));
}

TEST_F(EventBusTest, SubscriptionMadeDuringADispatchStartsWithTheNextOne) {
    Listener* a = make("A");
    Listener* b = make("B");
    Listener* c = make("C");
    // Limits the request to the first dispatch, so the second send shows only the settled order.
    bool subscribedC = false;
    HeraldEngineExtension::Subscribe(a, "Ping", HeraldEmptyCallback([&] {
                                         calls.push_back("A");
                                         if (!subscribedC) {
                                             subscribedC = true;
                                             listen(c);
                                             // The request is queued, not applied: the controller
                                             // still walks its old list, which is why C is missing
                                             // from the first result.
                                             EXPECT_EQ(controller()->PendingChanges(), 1u);
                                         }
                                     }));
    listen(b);

    send();
    EXPECT_EQ(calls, (Names{"A", "B"}));
    EXPECT_EQ(controller()->PendingChanges(), 0u) << "applied at the end of the dispatch";
    calls.clear();
    send();
    EXPECT_EQ(calls, (Names{"A", "B", "C"}));
}

// Taking B out of the list while it is being walked could make the walk skip C, so the removal has
// to wait for the end of the dispatch.
TEST_F(EventBusTest, CallbackThatUnsubscribesItselfStillLetsTheDispatchReachEveryone) {
    Listener* a = make("A");
    Listener* b = make("B");
    Listener* c = make("C");
    listen(a);
    HeraldEngineExtension::Subscribe(b, "Ping", HeraldEmptyCallback([&] {
                                         calls.push_back("B");
                                         // The empty callback is not the one that was subscribed,
                                         // yet the subscription ends: component and event name are
                                         // enough to find it.
                                         HeraldEngineExtension::Unsubscribe(b, "Ping", HeraldEmptyCallback());
                                     }));
    listen(c);

    send();
    EXPECT_EQ(calls, (Names{"A", "B", "C"}));
    calls.clear();
    send();
    EXPECT_EQ(calls, (Names{"A", "C"}));
    // The record kept on B's own object must go as well as the controller's entry.
    EXPECT_TRUE(b->gameObject().getComponent<HeraldHelper>()->IsEmpty());
}

// During round 0, A removes B and adds C before B's turn. B is still called and C is not, because
// the list stays as it was at the start. Afterwards the listeners are A and C.
TEST_F(EventBusTest, SubscribeAndUnsubscribeRequestedInOneDispatchBothTakeEffectOnce) {
    Listener* a = make("A");
    Listener* b = make("B");
    Listener* c = make("C");
    int round = 0;
    HeraldEngineExtension::Subscribe(a, "Ping", HeraldEmptyCallback([&] {
                                         calls.push_back("A");
                                         if (round == 0) {
                                             HeraldEngineExtension::Unsubscribe(b, "Ping",
                                                                                HeraldEmptyCallback());
                                             listen(c);
                                         }
                                     }));
    listen(b);

    send();
    ++round;
    EXPECT_EQ(calls, (Names{"A", "B"})) << "the callees were fixed when the dispatch began";
    // Two further sends are made because a queue that was applied but not emptied would show up
    // only at the end of a later dispatch.
    for (int i = 0; i < 2; ++i) {
        calls.clear();
        send();
        EXPECT_EQ(calls, (Names{"A", "C"})) << "dispatch " << i;
        EXPECT_EQ(controller()->Listeners().size(), 2u) << "nothing applied twice";
    }
}

// The outer send calls A, which sends again from inside its callback: A(inner) and B(inner) run,
// and B asks for C. Back in the outer dispatch the change is still queued and B runs as usual. C
// joins only when the outer send ends, giving A, B, C on the next one.
TEST_F(EventBusTest, NestedSendOfTheSameEventAppliesPendingChangesOnlyAtTheOuterEnd) {
    Listener* a = make("A");
    Listener* b = make("B");
    Listener* c = make("C");
    int depth = 0;
    bool nestedOnce = false;
    HeraldEngineExtension::Subscribe(a, "Ping", HeraldEmptyCallback([&] {
                                         calls.push_back(depth == 0 ? "A" : "A(inner)");
                                         if (!nestedOnce) {
                                             // Set before the nested send; otherwise A's inner
                                             // call would send again and the recursion would not
                                             // end.
                                             nestedOnce = true;
                                             ++depth;
                                             send();
                                             --depth;
                                             EXPECT_EQ(controller()->PendingChanges(), 1u)
                                                 << "the inner dispatch applies nothing";
                                             EXPECT_EQ(controller()->Listeners().size(), 2u);
                                         }
                                     }));
    HeraldEngineExtension::Subscribe(b, "Ping", HeraldEmptyCallback([&] {
                                         calls.push_back(depth == 0 ? "B" : "B(inner)");
                                         // Only the inner call asks for C, so the request is made
                                         // while two dispatches of the event are open.
                                         if (depth > 0)
                                             listen(c);
                                     }));

    send();
    EXPECT_EQ(calls, (Names{"A", "A(inner)", "B(inner)", "B"}));
    EXPECT_EQ(controller()->PendingChanges(), 0u);
    EXPECT_FALSE(controller()->IsLocked());
    calls.clear();
    send();
    EXPECT_EQ(calls, (Names{"A", "B", "C"}));
}

// The first callback stays in place; a second one for the same component and name neither replaces
// it nor is called beside it.
TEST_F(EventBusTest, SecondSubscriptionOfOneComponentToOneNameIsIgnored) {
    Listener* a = make("A");
    listen(a);
    HeraldEngineExtension::Subscribe(a, "Ping", HeraldEmptyCallback([&] { calls.push_back("second"); }));
    send();
    EXPECT_EQ(calls, (Names{"A"}));
    EXPECT_EQ(a->gameObject().getComponent<HeraldHelper>()->Handlers().size(), 1u);
}

// The limit of one subscription per name holds for a component, not for an object. Both listeners
// get Ping, and with the Pong subscription the shared helper holds three handlers.
TEST_F(EventBusTest, OneHelperPerObjectSharedByItsComponents) {
    GameObject* g = GameObject::create("Both");
    Listener* first = g->addComponent<Listener>();
    Listener* second = g->addComponent<Listener>();
    listen(first);
    listen(second);
    listen(second, "Pong");
    std::vector<HeraldHelper*> helpers;
    g->getComponents(helpers);
    ASSERT_EQ(helpers.size(), 1u);
    EXPECT_EQ(helpers[0]->Handlers().size(), 3u);
    send();
    EXPECT_EQ(calls, (Names{"Both", "Both"}));
}

TEST_F(EventBusTest, DisabledObjectStopsReceivingUnlessItAskedToKeepReceiving) {
    Listener* quiet = make("Quiet");
    Listener* keen = make("Keen");
    listen(quiet);
    // The last argument asks to keep receiving while the object is disabled; quiet uses the
    // default of false.
    listen(keen, "Ping", true);

    quiet->gameObject().setActive(false);
    keen->gameObject().setActive(false);
    send();
    EXPECT_EQ(calls, (Names{"Keen"}));

    quiet->gameObject().setActive(true);
    keen->gameObject().setActive(true);
    calls.clear();
    send();
    // Disabling took Quiet off the list and enabling added it again, so it now comes after Keen,
    // which never left, although Quiet subscribed first.
    EXPECT_EQ(calls, (Names{"Keen", "Quiet"})) << "a resumed subscription joins at the end";
}

// Unsubscribing has no effect while the object is disabled: the subscription is still remembered
// and comes back when the object is enabled.
TEST_F(EventBusTest, UnsubscribingASuspendedSubscriptionChangesNothing) {
    Listener* a = make("A");
    listen(a);
    a->gameObject().setActive(false);
    HeraldEngineExtension::Unsubscribe(a, "Ping", HeraldEmptyCallback());
    a->gameObject().setActive(true);
    send();
    EXPECT_EQ(calls, (Names{"A"})) << "it resumes with the object";
}

TEST_F(EventBusTest, DestroyingTheLastSubscriberDropsTheEventsController) {
    Listener* a = make("A");
    Listener* b = make("B");
    listen(a);
    listen(b);
    destroy(&a->gameObject());
    // The step lets the requested destruction take effect before the controller is looked at.
    world.step(1.0 / 60);
    // B is still subscribed, so the controller has to outlive A.
    ASSERT_NE(controller(), nullptr);
    send();
    EXPECT_EQ(calls, (Names{"B"}));

    destroy(&b->gameObject());
    world.step(1.0 / 60);
    EXPECT_EQ(controller(), nullptr);
    calls.clear();
    send();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, UnsubscribingTheLastSubscriberDropsTheController) {
    Listener* a = make("A");
    listen(a);
    HeraldEngineExtension::Unsubscribe(a, "Ping", HeraldEmptyCallback());
    // Outside a dispatch the removal is applied at once, with no step of the world in between.
    EXPECT_EQ(controller(), nullptr);
    HeraldEngineExtension::Unsubscribe(a, "Ping", HeraldEmptyCallback()); // not subscribed: ignored
    EXPECT_TRUE(messages(log, LogLevel::Error).empty());
}

// The object lives on, so the subscription must end with the component itself. Both callbacks
// would note "Holder", so it is the single entry that shows only one of them ran.
TEST_F(EventBusTest, DestroyedComponentOnALiveObjectIsNotCalled) {
    GameObject* g = GameObject::create("Holder");
    Listener* gone = g->addComponent<Listener>();
    Listener* stays = g->addComponent<Listener>();
    listen(gone);
    listen(stays);
    destroy(gone);
    world.step(1.0 / 60);
    send();
    EXPECT_EQ(calls, (Names{"Holder"}));
}

TEST_F(EventBusTest, EventWithoutSubscribersIsDroppedSilently) {
    send("Nobody");
    // Sending to a name nobody listens to must not leave a controller behind.
    EXPECT_EQ(controller("Nobody"), nullptr);
    EXPECT_TRUE(messages(log, LogLevel::Error).empty());
}

TEST_F(EventBusTest, CallbackKindsReceiveSenderAndParameter) {
    Listener* a = make("A");
    Component* semiSender = nullptr;
    Component* fullSender = nullptr;
    int fullParam = 0;
    HeraldEngineExtension::Subscribe(a, "Semi", HeraldSemiCallback([&](Component* s) { semiSender = s; }));
    HeraldEngineExtension::Subscribe(a, "Full", HeraldFullCallback([&](Component* s, const HeraldParam& p) {
                                         fullSender = s;
                                         // As returns a pointer that is null when the parameter
                                         // holds no int; -1 would make that case visible.
                                         fullParam = p.As<int>() ? *p.As<int>() : -1;
                                     }));
    send("Semi");
    send("Full", 42);
    EXPECT_EQ(semiSender, sender);
    EXPECT_EQ(fullSender, sender);
    EXPECT_EQ(fullParam, 42);
}

// The sends to Score pass 7, nothing and a string. The first arrives as a value and the other two
// as null, giving "7", "none", "none". Only the string draws a warning, since a parameter was
// present but had the wrong type.
TEST_F(EventBusTest, TypedCallbacksReceiveTheParameterOfTheirType) {
    Listener* a = make("A");
    std::vector<std::string> seen;
    HeraldEngineExtension::Subscribe<int>(a, "Score", HeraldSemiTypedCallback<int>([&](const int* v) {
                                              seen.push_back(v ? std::to_string(*v) : "none");
                                          }));
    HeraldEngineExtension::Subscribe<std::string>(
        a, "Name", HeraldFullTypedCallback<std::string>([&](Component* s, const std::string* v) {
            seen.push_back((s == sender ? "sender:" : "other:") + (v ? *v : std::string("none")));
        }));

    send("Score", 7);
    send("Score");
    // Checked at this point because the next send is meant to produce a warning.
    EXPECT_TRUE(messages(log, LogLevel::Warning, "HERALD").empty()) << "a missing parameter is no mistake";
    send("Score", std::string("seven"));
    // A string literal is sent and the callback taking std::string receives it, so literals are
    // stored as std::string in the parameter.
    send("Name", "Ann");
    EXPECT_EQ(seen, (Names{"7", "none", "none", "sender:Ann"}));
    EXPECT_EQ(messages(log, LogLevel::Warning, "HERALD: a callback taking int").size(), 1u);
}

} // namespace
