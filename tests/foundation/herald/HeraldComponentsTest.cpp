/*
 * Tests the bus through its two scene components: a HeraldSender that sends by name and a
 * HeraldSubscriber configured by its fields. buildScene registers and loads a scene holding both,
 * then the tests send through button and read the actions' notes from calls. They follow the
 * subscription as the subscriber's object is disabled, enabled and destroyed, and as its scene is
 * replaced while the manager stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FoundationTestKit.h"
#include "foundation/herald/HeraldManager.h"
#include "foundation/herald/HeraldSender.h"
#include "foundation/herald/HeraldSubscriber.h"

using namespace engine;
using namespace Kelp::Herald;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

using Names = std::vector<std::string>;

// button and subscriber are null until buildScene has run, and they point into the loaded scene,
// so they must not be used once their object or scene is gone.
class HeraldComponentsTest : public foundation_test::FoundationTest {
protected:
    // A scene with a door button (sender) and a subscriber set up as a scene editor would.
    void buildScene(bool isActive, bool receiveOnDisable) {
        // The setup runs when the scene is loaded, so the two flags are captured by copy while the
        // fixture is reached through this.
        world.registerScene("Level", "Scenes/Level", [=, this](Scene&) {
            button = GameObject::create("Button")->addComponent<HeraldSender>();
            GameObject* door = GameObject::create("Door");
            subscriber = door->addComponent<HeraldSubscriber>();
            // The fields are filled in after the component was added, so the subscription has to
            // be made from values read later than addComponent.
            subscriber->isActive = isActive;
            subscriber->eventName = "DoorOpened";
            subscriber->receiveOnDisable = receiveOnDisable;
            subscriber->eventHandlers.push_back([this] { calls.push_back("swing"); });
            subscriber->eventHandlers.push_back([this] { calls.push_back("creak"); });
        });
        world.loadSceneNow("Level");
    }

    HeraldSender* button = nullptr;
    HeraldSubscriber* subscriber = nullptr;
    Names calls;
};

TEST_F(HeraldComponentsTest, SenderReachesTheSubscribersActionsInOrder) {
    buildScene(true, false);
    button->Send("DoorOpened");
    EXPECT_EQ(calls, (Names{"swing", "creak"}));
    button->Send("SomethingElse");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(HeraldComponentsTest, InactiveSubscriberNeverSubscribes) {
    buildScene(false, false);
    button->Send("DoorOpened");
    EXPECT_TRUE(calls.empty());
    // Not only is nothing called: no controller was created, so the subscriber never reached the
    // bus.
    EXPECT_EQ(HeraldManager::Instance()->Manager().FindController("DoorOpened"), nullptr);
}

// One case pairs the flag with the notes expected from a send made while the object is disabled;
// an empty list means nothing arrives.
struct DisableCase {
    const char* label;
    bool receiveOnDisable;
    Names whileDisabled;
};

class SubscriberDisableTest : public HeraldComponentsTest,
                              public ::testing::WithParamInterface<DisableCase> {};

// One send is made in each state: disabled, enabled again and destroyed. Only the first result
// depends on the case.
TEST_P(SubscriberDisableTest, SubscriptionFollowsTheObject) {
    buildScene(true, GetParam().receiveOnDisable);
    subscriber->gameObject().setActive(false);
    button->Send("DoorOpened");
    EXPECT_EQ(calls, GetParam().whileDisabled);

    subscriber->gameObject().setActive(true);
    calls.clear();
    button->Send("DoorOpened");
    // Exactly two notes also show that enabling the object did not subscribe it a second time,
    // which would give four.
    EXPECT_EQ(calls, (Names{"swing", "creak"}));

    destroy(&subscriber->gameObject());
    world.step(1.0 / 60);
    calls.clear();
    button->Send("DoorOpened");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(HeraldManager::Instance()->Manager().FindController("DoorOpened"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubscriberDisableTest,
                         ::testing::Values(DisableCase{"stopsWhileDisabled", false, {}},
                                           DisableCase{"keepsReceiving", true, {"swing", "creak"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HeraldComponentsTest, BusSurvivesSceneLoadsAndASecondManagerInALaterSceneIsDestroyed) {
    buildScene(true, false);
    HeraldManager* manager = HeraldManager::Instance();
    world.registerScene("Next", "Scenes/Next",
                        [](Scene&) { GameObject::create("StrayBus")->addComponent<HeraldManager>(); });
    world.loadSceneNow("Next");
    // Gives the stray manager's destruction time to take effect before the managers are counted.
    world.step(1.0 / 60);
    EXPECT_EQ(HeraldManager::Instance(), manager);
    EXPECT_EQ(world.findObjectsOfType<HeraldManager>().size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Engine Singleton: More then 1 instance of HeraldManager found! "
                             "HeraldManager will be using as main instance, other are destroyed."));
    EXPECT_EQ(manager->Manager().FindController("DoorOpened"), nullptr)
        << "the door's subscription ended with its scene";
}

} // namespace
