/*
 * Tests how a singleton component is chosen, created on demand, kept across scene loads and chosen
 * again after its destruction. Instance() settles on a copy in the current world or, if the
 * options allow it, creates one; the options come from the class's declaration, its own or
 * inherited, and otherwise from EngineSingletonSettings. Scenes are registered with a callback
 * that builds their objects during loadSceneNow(). Destruction is deferred, so tests step the
 * world before they expect a destroyed component to be gone, and they watch it through a Ref,
 * which compares equal to null from then on.
 */
#include <gtest/gtest.h>

#include "foundation/FoundationTestKit.h"
#include "foundation/keepsake/KeepsakeManager.h"
#include "foundation/singleton/BehaviourSingleton.h"
#include "foundation/singleton/EngineSingletonSettings.h"

using namespace engine;
using Kelp::EngineSingleton::AssetRegistry;
using Kelp::EngineSingleton::BehaviourSingleton;
using Kelp::EngineSingleton::BehaviourSingletonAttribute;
using Kelp::EngineSingleton::EngineSingletonSettings;
using Kelp::Keepsake::KeepsakeManager;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

// No declaration: options come from EngineSingletonSettings.
struct PlainManager : BehaviourSingleton<PlainManager> {};

// Created on demand, gone with its scene.
struct SceneManager : BehaviourSingleton<SceneManager> {
    // The first argument allows creation on demand, the second makes the instance persistent.
    static constexpr BehaviourSingletonAttribute engineSingletonDeclaration{true, false};
};

// The declaration sits on a shared base and is inherited.
template <class T> struct DeclaredBase : BehaviourSingleton<T> {
    static constexpr BehaviourSingletonAttribute engineSingletonDeclaration{true, true};
};
struct InheritingManager : DeclaredBase<InheritingManager> {};

// "First" is the name of the scene object that holds the kept copy, not a counting word; the test
// with a scene object called Keeper gets that name in the same place. The text is matched as it
// stands, spelling included.
const std::string kTwoCopiesWarning =
    "Engine Singleton: More then 1 instance of KeepsakeManager found! First will be "
    "using as main instance, other are destroyed.";
const std::string kCreatedWarning =
    "Engine Singleton: Instance of KeepsakeManager didnt found, instance created automatically!";

class BehaviourSingletonTest : public foundation_test::FoundationTest {};

TEST_F(BehaviourSingletonTest, TwoCopiesInOneSceneKeepTheFirstAndDestroyTheOtherComponentOnly) {
    KeepsakeManager* first = nullptr;
    KeepsakeManager* second = nullptr;
    GameObject* secondHolder = nullptr;
    world.registerScene("Level", "Scenes/Level", [&](Scene&) {
        first = GameObject::create("First")->addComponent<KeepsakeManager>();
        secondHolder = GameObject::create("Second");
        second = secondHolder->addComponent<KeepsakeManager>();
    });
    world.loadSceneNow("Level");

    EXPECT_EQ(KeepsakeManager::Instance(), first);
    EXPECT_EQ(countMessage(log, kTwoCopiesWarning), 1u) << "one warning, from the first copy's creation";
    // The Refs are taken before the step because the component goes away during it; after that the
    // raw pointer could no longer be examined.
    Ref<KeepsakeManager> secondRef(second);
    Ref<GameObject> secondHolderRef(secondHolder);
    world.step(1.0 / 60);
    EXPECT_EQ(secondRef, nullptr) << "the extra component is destroyed";
    EXPECT_NE(secondHolderRef, nullptr) << "its scene object stays";
    EXPECT_EQ(KeepsakeManager::Instance(), first);
    EXPECT_TRUE(first->gameObject().survivesSceneLoads()) << "the manager is persistent";
}

TEST_F(BehaviourSingletonTest, PersistentManagerSurvivesIntoASceneWithItsOwnCopy) {
    KeepsakeManager* keeper = nullptr;
    KeepsakeManager* intruder = nullptr;
    GameObject* intruderHolder = nullptr;
    world.registerScene("Boot", "Scenes/Boot", [&](Scene&) {
        keeper = GameObject::create("Keeper")->addComponent<KeepsakeManager>();
    });
    world.registerScene("Level", "Scenes/Level", [&](Scene&) {
        intruderHolder = GameObject::create("Intruder");
        intruder = intruderHolder->addComponent<KeepsakeManager>();
    });
    world.loadSceneNow("Boot");
    ASSERT_EQ(KeepsakeManager::Instance(), keeper);
    // The rest of the test depends on this: a keeper that was not persistent would go with its
    // scene, and the copy in the next scene would rightly become the instance.
    ASSERT_TRUE(keeper->gameObject().survivesSceneLoads());

    world.loadSceneNow("Level");
    EXPECT_EQ(KeepsakeManager::Instance(), keeper);
    EXPECT_EQ(countMessage(log,
                           "Engine Singleton: More then 1 instance of KeepsakeManager found! Keeper will be "
                           "using as main instance, other are destroyed."),
              1u);
    // The raw pointer may still be used here, since the component is only marked and stays in
    // memory until the world steps.
    EXPECT_TRUE(intruder->isDestroyPending()) << "destroyed during its own creation";
    Ref<KeepsakeManager> intruderRef(intruder);
    Ref<GameObject> holderRef(intruderHolder);
    world.step(1.0 / 60);
    EXPECT_EQ(intruderRef, nullptr);
    EXPECT_NE(holderRef, nullptr);
    EXPECT_EQ(KeepsakeManager::Instance(), keeper);
}

TEST_F(BehaviourSingletonTest, NoKeepsakeManagerAnywhereCreatesOneThatSurvivesSceneLoads) {
    world.registerScene("A", "Scenes/A", [](Scene&) { GameObject::create("Ground"); });
    world.registerScene("B", "Scenes/B", [](Scene&) { GameObject::create("Ground"); });
    world.loadSceneNow("A");

    // Neither scene holds a manager, so this read has to create one. The new scene object takes
    // its name from the class.
    KeepsakeManager* made = KeepsakeManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "KeepsakeManager");
    EXPECT_EQ(countMessage(log, kCreatedWarning), 1u);
    EXPECT_TRUE(KeepsakeManager::IsAutoCreate());
    EXPECT_TRUE(KeepsakeManager::IsPersistent());

    Ref<KeepsakeManager> ref(made);
    // Loading the other scene removes the objects of the first. The Ref shows that the manager
    // outlived this, and the searches below show that no second one was made.
    world.loadSceneNow("B");
    world.step(1.0 / 60);
    EXPECT_NE(ref, nullptr);
    EXPECT_EQ(KeepsakeManager::Instance(), made);
    EXPECT_EQ(world.find("KeepsakeManager"), &made->gameObject());
    EXPECT_EQ(world.findObjectsOfType<KeepsakeManager>().size(), 1u);
    EXPECT_EQ(countMessage(log, kCreatedWarning), 1u) << "chosen once, never created again";
}

TEST_F(BehaviourSingletonTest, ReadingInstanceWhileASceneIsBeingBuiltCreatesOneManager) {
    KeepsakeManager* seen = nullptr;
    // Instance() is read inside the build callback, while the load is still under way. The manager
    // created there must not be lost when the load completes, nor be joined by a second one later.
    world.registerScene("Level", "Scenes/Level", [&](Scene&) { seen = KeepsakeManager::Instance(); });
    world.loadSceneNow("Level");

    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(KeepsakeManager::Instance(), seen);
    EXPECT_EQ(world.findObjectsOfType<KeepsakeManager>().size(), 1u);
    EXPECT_TRUE(seen->gameObject().survivesSceneLoads());
    EXPECT_TRUE(messages(log, LogLevel::Warning, "Engine Singleton: More then").empty());
}

struct OptionCase {
    const char* label;
    // When this is false the test registers no settings asset, and the two option fields that
    // follow are not used.
    bool registerSettings;
    bool autoCreationBehaviour;
    bool persistent;
    bool expectCreated;
    bool expectPersistent;
};

class UndeclaredOptionsTest : public BehaviourSingletonTest,
                              public ::testing::WithParamInterface<OptionCase> {};

TEST_P(UndeclaredOptionsTest, ClassWithoutDeclarationFollowsTheSettings) {
    const OptionCase& c = GetParam();
    if (c.registerSettings) {
        auto settings = AssetRegistry::create<EngineSingletonSettings>("EngineSingletonSettings");
        settings->autoCreationBehaviour = c.autoCreationBehaviour;
        settings->persistent = c.persistent;
    }
    PlainManager* made = PlainManager::Instance();
    // One expectation serves both checks because no copy is placed in a scene: an instance can
    // exist only if creation on demand is allowed.
    EXPECT_EQ(made != nullptr, c.expectCreated);
    EXPECT_EQ(PlainManager::IsAutoCreate(), c.expectCreated);
    // Persistence is answered from the options, even without an instance: in the fresh case it is
    // true although nothing was created.
    EXPECT_EQ(PlainManager::IsPersistent(), c.expectPersistent);
    if (made) {
        EXPECT_EQ(made->gameObject().name(), "PlainManager");
        EXPECT_EQ(made->gameObject().survivesSceneLoads(), c.expectPersistent);
        EXPECT_TRUE(log.contains(LogLevel::Warning,
                                 "Engine Singleton: Instance of PlainManager didnt found, instance created "
                                 "automatically!"));
    } else {
        // Three static calls have been made by now, but the missing instance may be reported only
        // once, so asking for the options must not report it again.
        EXPECT_EQ(countMessage(log, "Engine Singleton: Instance of PlainManager didnt found!"), 1u);
        EXPECT_TRUE(world.findObjectsOfType<PlainManager>().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, UndeclaredOptionsTest,
                         ::testing::Values(
                             // A fresh settings asset: not created on demand, persistent once chosen.
                             OptionCase{"fresh", false, false, true, false, true},
                             OptionCase{"autoCreateNotPersistent", true, true, false, true, false},
                             OptionCase{"autoCreatePersistent", true, true, true, true, true},
                             OptionCase{"noAutoCreate", true, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BehaviourSingletonTest, UndeclaredInstanceFoundInTheSceneIsMadePersistentByFreshSettings) {
    // The fresh settings forbid creation on demand, but that option has no say over a copy that
    // already exists. Such a copy is chosen without an error and made persistent at that moment.
    PlainManager* placed = GameObject::create("Locator")->addComponent<PlainManager>();
    EXPECT_EQ(PlainManager::Instance(), placed);
    EXPECT_TRUE(placed->gameObject().survivesSceneLoads());
    EXPECT_TRUE(messages(log, LogLevel::Error).empty());
}

TEST_F(BehaviourSingletonTest, InheritedDeclarationWinsOverTheSettings) {
    // The settings forbid creation here while the inherited declaration allows it, so getting an
    // instance at all shows which of the two was followed.
    AssetRegistry::create<EngineSingletonSettings>("EngineSingletonSettings")->autoCreationBehaviour = false;
    InheritingManager* made = InheritingManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(InheritingManager::IsAutoCreate());
    EXPECT_TRUE(made->gameObject().survivesSceneLoads());
}

TEST_F(BehaviourSingletonTest, DestroyedInstanceIsChosenAgain) {
    world.registerScene("A", "Scenes/A", [](Scene&) {
        GameObject::create("SceneManagerHolder")->addComponent<SceneManager>();
    });
    world.registerScene("B", "Scenes/B", [](Scene&) {});
    world.loadSceneNow("A");
    Ref<SceneManager> old(SceneManager::Instance());
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->gameObject().survivesSceneLoads());

    world.loadSceneNow("B");
    EXPECT_EQ(old, nullptr) << "a non-persistent instance goes with its scene";
    // Emptying the log ties the creation warning expected below to the second choice of an
    // instance.
    log.clear();
    SceneManager* fresh = SceneManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().name(), "SceneManager");
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Engine Singleton: Instance of SceneManager didnt found, instance "
                             "created automatically!"));

    // A copy made later, once the chosen one is gone, becomes the instance without complaint.
    destroy(fresh);
    // destroy() only marks the component, and the step carries it out. Without the step the old
    // copy could still be around when the next one is added.
    world.step(1.0 / 60);
    // Drops the warning about the automatic creation above, which would otherwise fail the final
    // check for an empty list.
    log.clear();
    SceneManager* later = GameObject::create("Later")->addComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), later);
    EXPECT_TRUE(messages(log, LogLevel::Warning).empty());
}

TEST_F(BehaviourSingletonTest, InstancesOfAnEndedWorldCountAsNone) {
    KeepsakeManager* inFirst = nullptr;
    {
        World other; // becomes current for its lifetime
        inFirst = KeepsakeManager::Instance();
        ASSERT_NE(inFirst, nullptr);
    }
    // The manager of the ended world is gone, so the remembered instance must be dropped and a new
    // one found or made in the fixture's world. The old pointer is not compared with the new one,
    // since a new object may be given the same address; the search in the world proves the point
    // instead.
    KeepsakeManager* inThis = KeepsakeManager::Instance();
    ASSERT_NE(inThis, nullptr);
    EXPECT_EQ(world.findObjectOfType<KeepsakeManager>(), inThis);
}

} // namespace
