/*
 * Steps a small world by hand and checks what its components, routines, scenes and transforms went
 * through. Most tests use a fixture that owns a world and a list of events. Recorders write into
 * that list through a file-wide pointer where the order of calls matters, while counters are used
 * where only their number does. Creation and activation act at once, or at the end of a
 * construction scope, whereas destruction and ordinary scene loads wait for the end of a step.
 * That is why many tests check once before a step and again after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/Log.h"

using namespace engine;

namespace {

// Set by the fixture for the length of a test. The tests that create their own world leave it
// null.
std::vector<std::string>* journal = nullptr;

void note(const std::string& s) {
    if (journal)
        journal->push_back(s);
}

// Writes every moment it sees into the journal.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { note(id + ".Awake"); }
    void OnEnable() override { note(id + ".OnEnable"); }
    void Start() override { note(id + ".Start"); }
    void FixedUpdate() override { note(id + ".FixedUpdate"); }
    void Update() override { note(id + ".Update"); }
    void LateUpdate() override { note(id + ".LateUpdate"); }
    void OnDisable() override { note(id + ".OnDisable"); }
    void OnDestroy() override { note(id + ".OnDestroy"); }
};

// Used where the number of calls matters and their order does not.
struct Counter : Component {
    int awake = 0, enable = 0, disable = 0, destroyed = 0, start = 0, updates = 0, fixed = 0;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enable; }
    void OnDisable() override { ++disable; }
    void OnDestroy() override { ++destroyed; }
    void Start() override { ++start; }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

struct Waiter : Component {
    // Negative until the routine has resumed, so a test can tell "still waiting" from any real
    // time.
    double resumedAt = -1;
    long long resumedFrame = -1;
    int steps = 0;
    // Notes the game time and frame of the resume itself, which shows how far past the requested
    // time it came.
    Routine waitThenNote(double seconds) {
        co_await WaitSeconds{seconds};
        resumedAt = World::current().time().time();
        resumedFrame = World::current().time().frameCount();
    }
    Routine tick() {
        for (;;) {
            // Counted before the wait, so starting the routine already gives 1 and each later
            // frame adds one.
            ++steps;
            co_await NextFrame{};
        }
    }
};

// The journal is cleared in TearDown, before the members go. The world is declared last and so is
// destroyed first, and what its components do then is not recorded.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &events; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> events;
    World world;
};

TEST_F(WorldTest, OneFrameRunsTheMomentsInTheDocumentedOrder) {
    GameObject* g = world.createObject("a");
    g->addComponent<Recorder>("a");
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    // Exactly one fixed step long, so FixedUpdate appears once between Start and Update.
    world.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    events.clear();
    destroy(g);
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    // A frame of no length has no physics step but still runs Update and LateUpdate, and the
    // destruction follows them.
    world.step(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// Time left over from one frame has to carry into the next. The totals are 0.01, 0.02, 0.07,
// 0.071, 0.11 and 0.21 s, which give 0, 1, 3, 3, 5 and 10 steps.
TEST_F(WorldTest, PhysicsStepsFollowTheGameTimeAtUnevenFrames) {
    auto* c = world.createObject("c")->addComponent<Counter>();
    struct Case {
        double frame;
        int expectedTotalSteps;
    };
    // Fixed step 0.02 s: total steps = floor(total time / 0.02).
    const Case cases[] = {{0.01, 0}, {0.01, 1}, {0.05, 3}, {0.001, 3}, {0.039, 5}, {0.1, 10}};
    for (const Case& k : cases) {
        world.step(k.frame);
        EXPECT_EQ(c->fixed, k.expectedTotalSteps) << "after a frame of " << k.frame;
    }
    world.time().setTimeScale(0);
    world.step(0.5);
    EXPECT_EQ(c->fixed, 10) << "no physics while the game time stands still";
    // Six frames from the table and the one with the time standing still: Update runs whether or
    // not game time moves.
    EXPECT_EQ(c->updates, 7);
}

TEST_F(WorldTest, RoutineWaitingSecondsResumesInFirstFrameAtOrAfterTheTime) {
    auto* w = world.createObject("w")->addComponent<Waiter>();
    w->startRoutine(w->waitThenNote(1.5));
    // Frames last 1/60 s, so 89 of them reach about 1.483 s and the 90th reaches 1.5 s.
    world.runFrames(89);
    EXPECT_LT(w->resumedAt, 0);
    world.runFrames(1);
    EXPECT_EQ(w->resumedFrame, 90);
    EXPECT_NEAR(w->resumedAt, 1.5, 1e-6);

    // Uneven frames of 0.32 s: 0.32 ... 1.28, 1.60 -> resumes at 1.6.
    auto* w2 = world.createObject("w2")->addComponent<Waiter>();
    // The clock already stands at about 1.5 s from the first part, so the second wait is measured
    // from here.
    double start = world.time().time();
    w2->startRoutine(w2->waitThenNote(1.5));
    for (int i = 0; i < 4; ++i)
        world.step(0.32);
    EXPECT_LT(w2->resumedAt, 0);
    world.step(0.32);
    EXPECT_NEAR(w2->resumedAt - start, 1.6, 1e-6);
}

TEST_F(WorldTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    auto* w = world.createObject("w")->addComponent<Waiter>();
    RoutineHandle h = w->startRoutine(w->tick());
    // The count goes from 1 to 4 over three frames, then stays at 4 once the owner is disabled.
    EXPECT_EQ(w->steps, 1) << "a routine runs at once up to its first wait";
    world.runFrames(3);
    EXPECT_EQ(w->steps, 4);
    w->setEnabled(false);
    EXPECT_FALSE(h.isRunning());
    world.runFrames(3);
    EXPECT_EQ(w->steps, 4);

    w->setEnabled(true);
    // A stopped routine does not come back with its owner. It has to be started again, which also
    // gives a new handle.
    h = w->startRoutine(w->tick());
    w->gameObject().setActive(false);
    EXPECT_FALSE(h.isRunning()) << "deactivating the object disables its components";

    w->gameObject().setActive(true);
    h = w->startRoutine(w->tick());
    destroy(w);
    // Destroying the component takes effect at the end of this step, and its routine ends with it.
    world.step(1.0 / 60);
    EXPECT_FALSE(h.isRunning());
    // Three routines were started in this test, and none may remain registered after its owner was
    // switched off or destroyed.
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(WorldTest, InactiveComponentCannotStartARoutine) {
    // Created before the failing call so that it catches the warning.
    LogCapture log;
    auto* w = world.createObject("w")->addComponent<Waiter>();
    w->setEnabled(false);
    // A refused start still returns a handle, which simply reports that it is not running.
    EXPECT_FALSE(w->startRoutine(w->tick()).isRunning());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Routine couldn't be started"));
}

TEST_F(WorldTest, DestructionIsDeferredAndDestroyedReferencesCompareAsNone) {
    GameObject* parent = world.createObject("parent");
    GameObject* child = world.createObject("child", parent);
    auto* c = child->addComponent<Counter>();
    // References to the parent, the child and the child's component: only the parent is destroyed
    // below, and all three must turn to none.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Counter> counterRef(c);
    destroy(parent);
    destroy(parent); // twice is harmless
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(counterRef);
    // Until the step ends, the doomed objects can still be found by name.
    EXPECT_EQ(world.find("child"), child);
    world.step(1.0 / 60);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(counterRef == nullptr);
    EXPECT_EQ(world.find("child"), nullptr);
}

TEST_F(WorldTest, DestroyingOnlyAComponentKeepsItsObject) {
    GameObject* g = world.createObject("g");
    auto* c = g->addComponent<Counter>();
    Ref<Counter> ref(c);
    destroy(c);
    world.step(1.0 / 60);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(g->getComponent<Counter>(), nullptr);
    EXPECT_EQ(world.find("g"), g);
}

TEST_F(WorldTest, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
    struct Spawner : Component {
        // Doubles as the guard that keeps Update from creating an object every frame.
        Counter* spawned = nullptr;
        void Update() override {
            if (!spawned)
                spawned = World::current().createObject("late")->addComponent<Counter>();
        }
    };
    auto* s = world.createObject("s")->addComponent<Spawner>();
    world.step(1.0 / 60);
    ASSERT_NE(s->spawned, nullptr);
    // Awake ran during creation, inside the Update phase, while Start and the first Update wait
    // for the following frame.
    EXPECT_EQ(s->spawned->awake, 1);
    EXPECT_EQ(s->spawned->start, 0);
    EXPECT_EQ(s->spawned->updates, 0);
    world.step(1.0 / 60);
    EXPECT_EQ(s->spawned->start, 1);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(WorldTest, ActivationCountsAcrossRepeatedHandOuts) {
    GameObject* g = world.createObject("pooled");
    // Switched off before the component is added, so that adding it does not wake it.
    g->setActive(false);
    auto* c = g->addComponent<Counter>();
    EXPECT_EQ(c->awake, 0) << "an inactive object wakes its components when first activated";
    // Each round is one hand-out from a pool. Enable and disable are called each time, but Awake
    // and Start only in the first round.
    for (int i = 0; i < 3; ++i) {
        g->setActive(true);
        world.step(1.0 / 60);
        g->setActive(false);
    }
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 3);
    EXPECT_EQ(c->disable, 3);
    EXPECT_EQ(c->start, 1);
    EXPECT_EQ(c->updates, 3);
}

// Objects switched off before their first frame (a pool's spares) wait for
// their Start without being looked at, and once switched on start in the
// order they were first queued in, whatever the order of switching on.
TEST_F(WorldTest, ComponentsSwitchedOffBeforeTheirStartStartInQueueOrderOnceOn) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        GameObject* g = world.createObject(name);
        g->addComponent<Recorder>(name);
        objects.push_back(g);
    }
    // b, c and e are switched off after being queued for Start, which leaves a and d for the first
    // frame.
    objects[1]->setActive(false);
    objects[2]->setActive(false);
    objects[4]->setActive(false);
    // Returns the Start events since the last call and empties the journal, so each check covers
    // only the frames in between. The length test keeps size() - 6 from wrapping around on short
    // entries.
    auto starts = [this] {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.size() > 6 && e.compare(e.size() - 6, 6, ".Start") == 0)
                out.push_back(e);
        events.clear();
        return out;
    };
    world.step(1.0 / 60);
    EXPECT_EQ(starts(), (std::vector<std::string>{"a.Start", "d.Start"}));
    world.step(1.0 / 60);
    EXPECT_TRUE(starts().empty());

    // Switched on in reverse, with a newcomer queued before them: the old
    // ones start first, in their first order, then the newcomer.
    GameObject* late = world.createObject("f");
    late->addComponent<Recorder>("f");
    world.step(1.0 / 60);
    EXPECT_EQ(starts(), (std::vector<std::string>{"f.Start"}));
    GameObject* g = world.createObject("g");
    g->addComponent<Recorder>("g");
    // c is switched on before b, and g was queued while both were still off. The expected order is
    // b, c, g, because the first queueing decides.
    objects[2]->setActive(true);
    objects[1]->setActive(true);
    world.destroy(objects[4]); // a spare destroyed while it waits never starts
    world.step(1.0 / 60);
    EXPECT_EQ(starts(), (std::vector<std::string>{"b.Start", "c.Start", "g.Start"}));

    // Off and on again before the next frame: it still starts, and once.
    GameObject* h = world.createObject("h");
    h->addComponent<Recorder>("h");
    h->setActive(false);
    // A frame passes while h is off, so it is among the waiting ones when it is switched on again.
    world.step(1.0 / 60);
    h->setActive(true);
    h->setActive(false);
    h->setActive(true);
    world.step(1.0 / 60);
    // A second frame, so that a Start queued twice would show up as a repeated event.
    world.step(1.0 / 60);
    EXPECT_EQ(starts(), (std::vector<std::string>{"h.Start"}));
}

TEST_F(WorldTest, SceneLoadKeepsSurvivingObjectsAndReplacesTheRest) {
    world.registerScene("Boot", "Scenes/Boot", [](Scene&) {
        GameObject* keeper = GameObject::create("Keeper");
        keeper->addComponent<Counter>();
        // Marks the keeper as surviving. BootOnly has no such mark and goes with its scene.
        dontDestroyOnLoad(keeper);
        GameObject::create("BootOnly")->addComponent<Recorder>("boot");
    });
    world.registerScene("Level", "Scenes/Level",
                        [](Scene&) { GameObject::create("LevelThing")->addComponent<Recorder>("level"); });
    // Loads at once instead of at the end of a frame, so the objects can be looked up right away.
    world.loadSceneNow("Boot");
    EXPECT_EQ(world.activeScene().name(), "Boot");
    EXPECT_EQ(world.activeScene().buildIndex(), 0);
    Ref<GameObject> keeper(world.find("Keeper"));
    Ref<GameObject> bootOnly(world.find("BootOnly"));
    // Uses up the recorder's Start, so it does not appear in the list expected below.
    world.step(1.0 / 60);
    events.clear();

    world.loadScene("Level");
    EXPECT_EQ(world.activeScene().name(), "Boot") << "a load takes effect at the end of the frame";
    // One frame of 1/60 s is shorter than the fixed step of 0.02 s, but with the earlier one the
    // total is about 0.033 s. That is why this frame has a FixedUpdate.
    world.step(1.0 / 60);
    EXPECT_EQ(world.activeScene().name(), "Level");
    // Build indices follow the order of registration: Boot is 0 and Level is 1.
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(bootOnly == nullptr);
    EXPECT_EQ(keeper->getComponent<Counter>()->destroyed, 0);
    EXPECT_NE(world.find("LevelThing"), nullptr);
    // Exactly one counter: the keeper was carried over, neither lost nor duplicated.
    EXPECT_EQ(world.findObjectsOfType<Counter>().size(), 1u);
    // The old scene's objects say goodbye before the new one wakes.
    std::vector<std::string> expected{"boot.FixedUpdate", "boot.Update", "boot.LateUpdate", "boot.OnDisable",
                                      "boot.OnDestroy",   "level.Awake", "level.OnEnable"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(world.sceneCount(), 2);
    EXPECT_EQ(world.scenePathByBuildIndex(1), "Scenes/Level");
}

TEST_F(WorldTest, UnknownSceneIsReportedAndNothingLoads) {
    LogCapture log;
    world.loadScene("Nowhere");
    world.loadScene(7);
    world.step(1.0 / 60);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Nowhere"));
    // One error for the unknown name and one for index 7, though no scene is registered in this
    // world at all.
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

TEST_F(WorldTest, ConstructionScopeWakesComponentsAfterSetUp) {
    struct NeedsValue : Component {
        int value = 0;
        // Stays -1 until Awake runs, so "not woken yet" differs from "woken with the default value
        // 0".
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    NeedsValue* n;
    {
        // While the scope is open, Awake is held back. Without it, addComponent would wake the
        // component at once and it would see 0 instead of 42.
        ConstructionScope scope(world);
        n = world.createObject("n")->addComponent<NeedsValue>();
        n->value = 42;
        EXPECT_EQ(n->seenInAwake, -1);
    }
    EXPECT_EQ(n->seenInAwake, 42);
}

TEST_F(WorldTest, RoutineCanWaitForAnotherAndForAConditionAndRealTime) {
    struct Chain : Component {
        bool flag = false;
        std::vector<std::string> log;
        Routine inner() {
            co_await WaitSeconds{0.1};
            log.push_back("inner");
        }
        Routine outer() {
            // Waits on the handle of a second routine and goes on once that one has finished, so
            // "inner" is logged first.
            co_await startRoutine(inner());
            log.push_back("after inner");
            // The condition is checked again as frames pass, so setting the flag between two
            // frames is enough.
            co_await WaitUntil{[this] { return flag; }};
            log.push_back("after flag");
            co_await WaitRealSeconds{0.5};
            log.push_back("after real");
        }
    };
    auto* c = world.createObject("c")->addComponent<Chain>();
    c->startRoutine(c->outer());
    // Long enough for the inner wait of 0.1 s. The outer routine then stands at the flag, which is
    // still false.
    world.runSeconds(0.2);
    EXPECT_EQ(c->log, (std::vector<std::string>{"inner", "after inner"}));
    c->flag = true;
    world.step(1.0 / 60);
    EXPECT_EQ(c->log.back(), "after flag");
    world.time().setTimeScale(0); // real time goes on while game time stands
    // Slightly more than the 0.5 s asked for. With the time scale at 0, a wait on game time would
    // never end here.
    world.runSeconds(0.51);
    EXPECT_EQ(c->log.back(), "after real");
}

TEST_F(WorldTest, ARoutineCanStopItselfSafely) {
    struct SelfStop : Component {
        int after = 0;
        Routine run() {
            co_await NextFrame{};
            // The routine is stopped while it is running, so its state has to last until the next
            // wait. The increment below still uses it.
            stopAllRoutines();
            ++after; // runs until the next wait, which never returns
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = world.createObject("s")->addComponent<SelfStop>();
    s->startRoutine(s->run());
    // The first frame resumes the routine, which stops itself and counts to 1. The other two would
    // raise the count if it were resumed again.
    world.runFrames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(WorldTest, FindsByTypeTagAndChildren) {
    GameObject* root = world.createObject("root");
    GameObject* kid = world.createObject("kid", root);
    kid->setTag("PlayerTail");
    auto* c = kid->addComponent<Counter>();
    // Inactive objects are left out of searches unless asked for, so the same counter is first not
    // found, then found with the flag set.
    kid->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Counter>(true), c);
    EXPECT_TRUE(world.findObjectsOfType<Counter>().empty());
    EXPECT_EQ(world.findObjectsOfType<Counter>(true).size(), 1u);
    kid->setActive(true);
    EXPECT_EQ(world.findWithTag("PlayerTail"), kid);
    EXPECT_EQ(root->transform().find("kid"), &kid->transform());
}

// The physics and the plume read an object's pose in one walk up its chain;
// it must give the very numbers of the separate calls, at any depth (past
// the walk's own limit it falls back to them).
TEST(TransformTest, TheOneWalkPoseIsTheSeparateCallsToTheBit) {
    World world;
    GameObject* parent = nullptr;
    // Every round hangs one more object under the last, so the pose is compared at each depth from
    // 1 to 20.
    for (int depth = 1; depth <= 20; ++depth) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        GameObject* g = world.createObject("level" + std::to_string(depth), parent);
        const float f = float(depth);
        // The values depend on the depth so that no two levels cancel out or look alike: level 1
        // is at (0.3, -0.7, 2.1) and level 10 at (3, 8.3, 0.21).
        g->transform().setLocalPosition({0.3f * f, -1.7f + f, 2.1f / f});
        g->transform().setLocalRotation(rotations::euler({13.f * f, 7.f - f, 29.f * f}));
        // Uneven scale makes the order of scaling and rotating matter, so a walk that combined
        // them differently would give other numbers.
        g->transform().setLocalScale(glm::vec3(1.0f + 0.01f * f, 0.97f, 1.03f));
        const Transform& t = g->transform();
        const glm::vec3 local(0.25f, -0.5f, 1.5f);
        const Transform::WorldPose atLocal = t.worldPose(local);
        // Compared exactly, not within a tolerance: callers may use either way and must get the
        // same result.
        EXPECT_EQ(atLocal.point, t.transformPoint(local));
        EXPECT_EQ(atLocal.rotation, t.rotation());
        EXPECT_EQ(atLocal.scale, t.lossyScale());
        // Without an argument the point is the object's own origin.
        const Transform::WorldPose own = t.worldPose();
        EXPECT_EQ(own.point, t.position());
        EXPECT_EQ(own.rotation, t.rotation());
        EXPECT_EQ(own.scale, t.lossyScale());
        parent = g;
    }
}

TEST(TransformTest, ParentChainAndAxes) {
    World world;
    GameObject* parent = world.createObject("p");
    parent->transform().setPosition({1, 2, 3});
    parent->transform().setRotation(rotations::euler({0, 90, 0}));
    parent->transform().setLocalScale(2.0f);
    GameObject* child = world.createObject("c", parent);
    // One unit ahead of the parent: scale 2 makes it (0, 0, 2), the quarter turn about y makes it
    // (2, 0, 0), and adding (1, 2, 3) gives (3, 2, 3).
    child->transform().setLocalPosition({0, 0, 1});
    glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    // The way back undoes move, turn and scale, so the local z of 1 returns.
    glm::vec3 back = parent->transform().inverseTransformPoint(p);
    EXPECT_NEAR(back.z, 1, 1e-5);
    EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-6);
    // Re-parenting keeps the world pose.
    child->transform().setParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 3, 1e-5);
    // Without a parent the local scale has to hold what the parent used to contribute, so it
    // changes from 1 to 2.
    EXPECT_NEAR(child->transform().localScale().x, 2, 1e-5);

    glm::quat look = rotations::lookRotation({0, 0, -1}, {0, 1, 0});
    glm::vec3 f = look * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.z, -1, 1e-5);
    glm::quat ft = rotations::fromToRotation({0, 1, 0}, {1, 0, 0});
    glm::vec3 r = ft * glm::vec3(0, 1, 0);
    EXPECT_NEAR(r.x, 1, 1e-5);
}

} // namespace

#include "platform/core/Template.h"

namespace {
// Keeps the world x that Awake sees, which shows whether the pose was set before waking or after.
struct Marker : engine::Component {
    float seen = -1;
    void Awake() override { seen = transform().position().x; }
};
} // namespace

TEST(TemplateTest, InstantiatesAFreshHierarchyAtThePoseBeforeItWakes) {
    World world;
    // The builder runs for each instance, so two calls give two separate hierarchies.
    Template t("Thing", [] {
        GameObject* root = GameObject::create("Thing");
        GameObject* part = GameObject::create("Part", root);
        part->transform().setLocalPosition({0, 1, 0});
        root->addComponent<Marker>();
        return root;
    });
    GameObject* a = t.instantiate({5, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = t.instantiate({7, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, b);
    EXPECT_FLOAT_EQ(a->getComponent<Marker>()->seen, 5.0f) << "Awake sees the instantiation pose";
    EXPECT_FLOAT_EQ(b->getComponent<Marker>()->seen, 7.0f);
    // The part's local offset of 1 is added to the root's y of 0, so placing the root leaves the
    // inner layout as built.
    EXPECT_NEAR(a->transform().find("Part")->position().y, 1.0f, 1e-6);
    GameObject* holder = world.createObject("holder");
    holder->transform().setPosition({0, 10, 0});
    // Given a parent instead of a pose, the instance sits at the parent's origin, hence the y of
    // 10.
    GameObject* c = t.instantiate(&holder->transform());
    EXPECT_EQ(c->parent(), holder);
    EXPECT_NEAR(c->transform().position().y, 10.0f, 1e-6);
}

TEST(ConstructionScopeTest, AnObjectFirstActivatedInsideALaterScopeStillWakes) {
    World world;
    struct Count : Component {
        int awake = 0, enable = 0;
        void Awake() override { ++awake; }
        void OnEnable() override { ++enable; }
    };
    GameObject* g = world.createObject("pooled");
    // Made inactive before the scope exists, so the component has not woken when the scope opens.
    g->setActive(false);
    auto* c = g->addComponent<Count>();
    {
        ConstructionScope scope(world);
        // The first activation falls inside the scope, so waking is held back to its end and must
        // then happen exactly once.
        g->setActive(true);
        EXPECT_EQ(c->awake, 0);
    }
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 1);
}

TEST(ActivationTest, AnObjectThatSwitchesItselfOffWhileItsParentWakesKeepsItsChildrenOff) {
    World world;
    struct SelfHiding : Component {
        // Switches its own object off in the middle of the activation that the root has started.
        void OnEnable() override { gameObject().setActive(false); }
    };
    GameObject* root = world.createObject("root");
    // The tree is built under an inactive root, so this OnEnable cannot run before the root is
    // switched on.
    root->setActive(false);
    GameObject* middle = world.createObject("middle", root);
    middle->addComponent<SelfHiding>();
    GameObject* leaf = world.createObject("leaf", middle);
    root->setActive(true);
    EXPECT_FALSE(middle->activeInHierarchy());
    // The activation must not go on to the leaf with the state from before the middle object
    // switched itself off.
    EXPECT_FALSE(leaf->activeInHierarchy());
}
