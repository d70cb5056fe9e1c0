/*
 * Exercises the object pool inside a small world: objects are made ahead, handed out with spawn,
 * taken back with despawn and reused instead of being rebuilt. The fixture loads a scene whose
 * builder creates the pool, and the pooled items carry components that count their callbacks, so a
 * test can see exactly when an object is woken, enabled or disabled. Captured log messages show
 * how refused requests are reported. Further tests follow objects destroyed behind the pool's
 * back, scene changes, clearing and the hooks of a derived pool.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/pool/ObjectPool.h"
#include "platform/services/Log.h"

using namespace engine;

namespace {

// The counters only grow, so one doubled or lost callback stays visible in all later checks.
struct Lifecycle : Component {
    int awake = 0, enables = 0, disables = 0, destroyed = 0;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroyed; }
};

// Each item is two objects, a root and a child, both counting, so tests can tell whether callbacks
// reach the whole hierarchy. The lambda copies name because it outlives this call and runs again
// whenever a pool needs another item.
Template itemTemplate(const std::string& name = "item") {
    return Template(name, [name] {
        GameObject* g = GameObject::create(name);
        g->addComponent<Lifecycle>();
        GameObject::create(name + "-part", g)->addComponent<Lifecycle>();
        return g;
    });
}

// Reads the root's counters only, and needs an object that has a Lifecycle, since the pointer is
// dereferenced unchecked.
Lifecycle& life(GameObject* g) {
    return *g->getComponent<Lifecycle>();
}

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs during loadSceneNow below, and that is what sets pool; before that it
        // is null. Being built there makes the pool part of the scene, which the scene change test
        // relies on.
        world.registerScene("level", "scenes/level", [this](Scene&) {
            pool = GameObject::create("pool")->addComponent<ObjectPool>();
        });
        // Without a builder this scene stays empty, so an object count of zero after loading it
        // proves that nothing was left behind.
        world.registerScene("other", "scenes/other", nullptr);
        world.loadSceneNow("level");
    }
    World world;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, HandOutAndReturnCountEveryEnableAndDisableExactly) {
    ASSERT_TRUE(pool->createPool("items", itemTemplate(), 2, true));
    EXPECT_EQ(pool->size("items"), 2);
    EXPECT_EQ(pool->restingCount("items"), 2);

    const glm::quat turn = rotations::euler(glm::vec3(0, 45, 0));
    GameObject* g = pool->spawn("items", glm::vec3(1, 2, 3), turn);
    ASSERT_NE(g, nullptr);
    Lifecycle& root = life(g);
    Lifecycle& part = *g->children()[0]->getComponent<Lifecycle>();
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(g->parent(), nullptr) << "pooled objects are roots";
    EXPECT_EQ(g->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(rotations::angle(g->transform().rotation(), turn), 0.0f, 1e-3f);
    EXPECT_EQ(pool->poolNameOf(g), "items");
    EXPECT_FALSE(pool->isResting(g));

    struct Expect {
        int awake, enables, disables;
    };
    // Root and part must agree at every step, so one expectation serves both.
    auto check = [&](const Expect& e, const char* when) {
        for (Lifecycle* c : {&root, &part}) {
            EXPECT_EQ(c->awake, e.awake) << when;
            EXPECT_EQ(c->enables, e.enables) << when;
            EXPECT_EQ(c->disables, e.disables) << when;
        }
    };
    check({1, 1, 0}, "first hand-out: woken and enabled once");
    world.step(1.0 / 60);

    EXPECT_TRUE(pool->despawn(g));
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(pool->isResting(g));
    check({1, 1, 1}, "first return");

    // Waking happens once per object, enabling once per hand-out. Round 2 gives {1, 2, 1} after
    // spawn and {1, 2, 2} after despawn.
    for (int round = 2; round <= 4; ++round) {
        GameObject* again = pool->spawn("items", glm::vec3(0), glm::quat(1, 0, 0, 0));
        // Two objects are resting here, so getting this one shows that the last returned goes out
        // first.
        ASSERT_EQ(again, g) << "the resting object comes back";
        check({1, round, round - 1}, "hand-out again");
        world.step(1.0 / 60);
        pool->despawn(again);
        check({1, round, round}, "return again");
    }
    // Empties the pool to reach the object that stayed behind during all the rounds. Its single
    // enable comes from this hand-out; filling the pool added none.
    GameObject* never = nullptr;
    for (GameObject* other : std::vector<GameObject*>{pool->spawn("items", {}, {1, 0, 0, 0}),
                                                      pool->spawn("items", {}, {1, 0, 0, 0})})
        if (other != g)
            never = other;
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(life(never).enables, 1) << "resting objects were never enabled before their hand-out";
}

TEST_F(ObjectPoolTest, GrowingPoolMakesMoreWhenEmptyAndFixedPoolRunsOut) {
    LogCapture log;
    pool->createPool("growing", itemTemplate("g"), 1, false);
    pool->createPool("fixed", itemTemplate("f"), 2, true);
    std::set<GameObject*> seen;
    // Nothing is returned in between, so four different pointers mean the pool grew from one to
    // four.
    for (int i = 0; i < 4; ++i)
        seen.insert(pool->spawn("growing", {}, {1, 0, 0, 0}));
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(pool->size("growing"), 4);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);

    GameObject* a = pool->spawn("fixed", {}, {1, 0, 0, 0});
    GameObject* b = pool->spawn("fixed", {}, {1, 0, 0, 0});
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(pool->spawn("fixed", {}, {1, 0, 0, 0}), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'fixed' has no object left"));
    EXPECT_EQ(pool->size("fixed"), 2);
    EXPECT_EQ(pool->spawnedCount("fixed"), 2);
    pool->despawn(b);
    // Only this object is resting, so the pool has no other choice.
    EXPECT_EQ(pool->spawn("fixed", {}, {1, 0, 0, 0}), b);
}

TEST_F(ObjectPoolTest, ReturningTwiceOrReturningAStrangerChangesNothing) {
    LogCapture log;
    pool->createPool("fixed", itemTemplate(), 2, true);
    GameObject* a = pool->spawn("fixed", {}, {1, 0, 0, 0});
    EXPECT_TRUE(pool->despawn(a));
    EXPECT_FALSE(pool->despawn(a));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "already back in pool 'fixed'"));
    EXPECT_EQ(life(a).disables, 1);
    // If the second return were accepted, the same object would rest twice and the two spawns
    // below would hand it to two users at once.
    EXPECT_EQ(pool->restingCount("fixed"), 2) << "not resting twice";
    GameObject* first = pool->spawn("fixed", {}, {1, 0, 0, 0});
    GameObject* second = pool->spawn("fixed", {}, {1, 0, 0, 0});
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->spawn("fixed", {}, {1, 0, 0, 0}), nullptr);

    GameObject* stranger = GameObject::create("stranger");
    EXPECT_FALSE(pool->despawn(stranger));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'stranger' was not made by a pool"));
    // A refused object is left as it was, still active.
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(pool->despawn(nullptr));
}

TEST_F(ObjectPoolTest, BadRequestsAreLoggedAndSkipped) {
    LogCapture log;
    EXPECT_EQ(pool->spawn("nowhere", {}, {1, 0, 0, 0}), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no pool named 'nowhere'"));
    EXPECT_TRUE(pool->createPool("items", itemTemplate(), 1, false));
    // The name is taken, so the request is refused and the first pool keeps its single object, as
    // the size check at the end confirms.
    EXPECT_FALSE(pool->createPool("items", itemTemplate(), 1, false));
    EXPECT_FALSE(pool->createPool("", itemTemplate(), 1, false));
    EXPECT_FALSE(pool->createPool("empty", Template(), 1, false));
    EXPECT_FALSE(pool->createPool("unregistered", "no such template", 1, false));
    // A refused request must not leave a pool entry without objects.
    EXPECT_FALSE(pool->hasPool("empty"));
    EXPECT_EQ(pool->size("items"), 1);
}

TEST_F(ObjectPoolTest, RegisteredTemplatesServeByName) {
    TemplateRegistry::add(itemTemplate("registeredItem"));
    EXPECT_TRUE(pool->createPool("reg", "registeredItem", 3, true));
    EXPECT_EQ(pool->size("reg"), 3);
    // The object is named after its template, not after the pool.
    EXPECT_EQ(pool->spawn("reg", {}, {1, 0, 0, 0})->name(), "registeredItem");
    // The registry is reached through static calls and so outlives this fixture; clearing it keeps
    // the template out of other tests.
    TemplateRegistry::clear();
}

TEST_F(ObjectPoolTest, APooledObjectDestroyedElsewhereIsSkipped) {
    LogCapture log;
    pool->createPool("items", itemTemplate(), 2, true);
    GameObject* a = pool->spawn("items", {}, {1, 0, 0, 0});
    pool->despawn(a);
    // Destroys the object while it rests and without telling the pool. It was returned last and
    // would be next in line, so spawn has to pass over it.
    destroy(a);
    world.step(1.0 / 60);
    EXPECT_EQ(pool->size("items"), 1);
    GameObject* b = pool->spawn("items", {}, {1, 0, 0, 0});
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isAlive());
    EXPECT_EQ(pool->spawn("items", {}, {1, 0, 0, 0}), nullptr) << "the fixed pool has one left in all";
}

TEST_F(ObjectPoolTest, PoolsAndTheirObjectsGoWithTheScene) {
    pool->createPool("items", itemTemplate(), 3, false);
    // Refs compare equal to null once their object is gone, while the raw pool pointer would
    // dangle after the scene change.
    Ref<GameObject> out(pool->spawn("items", {}, {1, 0, 0, 0}));
    Ref<ObjectPool> poolRef(pool);
    EXPECT_EQ(ObjectPool::main(), pool);
    const size_t objects = world.objectCount();
    // The count is 1 + 3 * 2 = 7, whether an item is handed out or resting.
    EXPECT_EQ(objects, 1 + 3 * 2u) << "the pool's object and three items of two objects each";
    world.loadSceneNow("other");
    EXPECT_TRUE(out == nullptr);
    EXPECT_TRUE(poolRef == nullptr);
    EXPECT_EQ(ObjectPool::main(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ObjectPoolTest, ClearDestroysEveryPooledObject) {
    pool->createPool("a", itemTemplate(), 2, false);
    pool->createPool("b", itemTemplate(), 1, false);
    Ref<GameObject> out(pool->spawn("a", {}, {1, 0, 0, 0}));
    // One item is still handed out, so this also covers objects in use. The pool names vanish at
    // once; the objects are checked after a step.
    pool->clear();
    EXPECT_FALSE(pool->hasPool("a"));
    world.step(1.0 / 60);
    EXPECT_TRUE(out == nullptr);
    // Only the object that carries the pool component remains.
    EXPECT_EQ(world.objectCount(), 1u);
}

// Game rules come in through the hooks of a derived pool.
struct TaggingPool : ObjectPool {
    std::vector<std::string> events;
    // Tags the object once, when it is made. Each hook also records whether the object is active
    // at that moment, which fixes the order of hook and activation.
    void onCreated(GameObject& g, const std::string& name) override {
        g.setTag(name);
        events.push_back("created " + name + (g.activeSelf() ? " active" : " inactive"));
    }
    void onSpawned(GameObject& g, const std::string& name) override {
        events.push_back("spawned " + name + (g.activeSelf() ? " active" : " inactive"));
    }
    void onDespawning(GameObject& g, const std::string& name) override {
        events.push_back("despawning " + name + (g.activeSelf() ? " active" : " inactive"));
    }
};

TEST_F(ObjectPoolTest, HooksSeeEveryStepOfAnObjectsLife) {
    auto* tagging = world.createObject("tagging")->addComponent<TaggingPool>();
    tagging->createPool("things", itemTemplate(), 1, false);
    GameObject* g = tagging->spawn("things", {}, {1, 0, 0, 0});
    tagging->despawn(g);
    // The tag set at creation is still there after a hand-out and a return.
    EXPECT_EQ(g->tag(), "things");
    // The spawn hook runs after activation and the despawn hook before deactivation, so derived
    // pools work on an active object in both.
    EXPECT_EQ(tagging->events, (std::vector<std::string>{"created things inactive", "spawned things active",
                                                         "despawning things active"}));
    EXPECT_FALSE(pool->owns(g)) << "each pool component knows only its own objects";
    EXPECT_TRUE(tagging->owns(g));
}

} // namespace
