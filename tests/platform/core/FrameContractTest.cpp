// The frame contract of World.h held against changes made from inside a frame:
// components created in every phase, re-enabled ones, parenting across scenes,
// the per-type lists and references to objects whose slot was reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Colliders.h"

using namespace engine;

namespace {

// Where recorders write. The fixture points it at its own list for the length of a test; while it
// is null, recorders stay silent.
std::vector<std::string>* journal = nullptr;

// Notes every moment it sees as "<id>.<moment>".
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    void note(const char* moment) {
        if (journal)
            journal->push_back(id + "." + moment);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnTriggerEnter(Collider&) override { note("OnTriggerEnter"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
};

// The points in a frame at which a component can be created. PhysicsStep and FrameUpdate are
// triggered by SpawningSystem, the others by the spawner's own callbacks and routine.
enum class Phase {
    Start,
    FixedUpdate,
    PhysicsStep,
    TriggerEnter,
    Update,
    Routine,
    FrameUpdate,
    LateUpdate,
    EndOfFrame
};

// Used for the trace message, so a failure inside the loop over phases tells which phase it
// belongs to.
const char* nameOf(Phase p) {
    switch (p) {
    case Phase::Start:
        return "Start";
    case Phase::FixedUpdate:
        return "FixedUpdate (first of two physics steps)";
    case Phase::PhysicsStep:
        return "the physics system's step";
    case Phase::TriggerEnter:
        return "OnTriggerEnter";
    case Phase::Update:
        return "Update";
    case Phase::Routine:
        return "a routine";
    case Phase::FrameUpdate:
        return "a system's per-frame work";
    case Phase::LateUpdate:
        return "LateUpdate";
    case Phase::EndOfFrame:
        return "OnDestroy at the end of the frame";
    }
    return "?";
}

// Creates a fresh recorder "n" once, in the phase it is told, when armed.
struct Spawner : Component {
    Phase phase;
    bool armed = false;
    explicit Spawner(Phase p) : phase(p) {}
    // Every callback and both system hooks come through here with their own phase, and only the
    // matching one acts.
    void spawnIf(Phase now) {
        if (!armed || now != phase)
            return;
        // Disarming makes the spawn happen once. A frame of two physics steps calls FixedUpdate
        // twice, and only the first call may create a recorder.
        armed = false;
        World::current().createObject("new")->addComponent<Recorder>("n");
    }
    void Start() override { spawnIf(Phase::Start); }
    void FixedUpdate() override { spawnIf(Phase::FixedUpdate); }
    void Update() override { spawnIf(Phase::Update); }
    void LateUpdate() override { spawnIf(Phase::LateUpdate); }
    void OnDestroy() override { spawnIf(Phase::EndOfFrame); }
    void OnTriggerEnter(Collider&) override { spawnIf(Phase::TriggerEnter); }
    // A routine runs at once up to its first wait, so the first check happens inside startRoutine.
    // The test arms the spawner after that call, which moves the spawn to the resume inside the
    // frame.
    Routine eachFrame() {
        for (;;) {
            spawnIf(Phase::Routine);
            co_await NextFrame{};
        }
    }
};

// Stands for the physics and tween systems: spawns from their steps, and
// delivers a trigger contact to the spawner in each physics step (and to the
// recorders when told), as the physics system does.
struct SpawningSystem : System {
    // A plain pointer that does not notice destruction: the test has to clear it once the
    // spawner's object is gone.
    Spawner* spawner = nullptr;
    // Dereferenced for each contact, so it must be set before a step in which a spawner is set or
    // recorders are to be touched.
    Collider* other = nullptr;
    bool touchRecorders = false;
    // Recorders are touched before the spawner gets its turn. One created in FixedUpdate of this
    // step is therefore already found here, while one created by the two spawner calls below is
    // not touched until the next step.
    void physicsStep(float) override {
        if (touchRecorders)
            for (Recorder* r : World::current().findObjectsOfType<Recorder>())
                World::current().deliverTriggerEnter(*r, *other);
        if (!spawner)
            return;
        spawner->spawnIf(Phase::PhysicsStep);
        World::current().deliverTriggerEnter(*spawner, *other);
    }
    void frameUpdate(float, float) override {
        if (spawner)
            spawner->spawnIf(Phase::FrameUpdate);
    }
};

// The dot is part of the prefix: id "n" keeps "n.Start" but would not keep "new.Start".
std::vector<std::string> onlyOf(const std::vector<std::string>& events, const std::string& id) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind(id + ".", 0) == 0)
            out.push_back(e);
    return out;
}

// The tests create their worlds as locals, which are gone before TearDown clears the journal.
// Events written while a world is torn down therefore still land in a living list.
class FrameContractTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &events; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> events;
};

// Frames of 0.04 s: two physics steps each.
constexpr double kTwoSteps = 0.04;

// Runs two frames for each phase. In the first the recorder may only wake; in the second it must
// go through the whole frame, whatever phase it was made in.
TEST_F(FrameContractTest, AComponentCreatedInAnyPhaseTakesPartFromTheNextFrameOn) {
    const Phase phases[] = {Phase::Start,        Phase::FixedUpdate, Phase::PhysicsStep,
                            Phase::TriggerEnter, Phase::Update,      Phase::Routine,
                            Phase::FrameUpdate,  Phase::LateUpdate,  Phase::EndOfFrame};
    for (Phase phase : phases) {
        SCOPED_TRACE(nameOf(phase));
        events.clear();
        // A new world for each phase, so no recorder from an earlier round can add to the events.
        World world;
        auto& system = world.addSystem(std::make_unique<SpawningSystem>());
        GameObject* host = world.createObject("host");
        auto* spawner = host->addComponent<Spawner>(phase);
        system.spawner = spawner;
        system.other = world.createObject("other")->addComponent<SphereCollider>();
        // Started while the spawner is still unarmed, so the part that runs immediately creates
        // nothing.
        spawner->startRoutine(spawner->eachFrame());
        spawner->armed = true; // Start runs in the first frame; everything else too
        // Destruction is deferred, so the host still takes part in the coming frame and its
        // OnDestroy spawns at the end of it.
        if (phase == Phase::EndOfFrame)
            destroy(host);
        world.step(kTwoSteps);
        // The host was destroyed at the end of that frame, and the system would otherwise call
        // into it during the next step.
        if (phase == Phase::EndOfFrame)
            system.spawner = nullptr;
        EXPECT_EQ(onlyOf(events, "n"), (std::vector<std::string>{"n.Awake", "n.OnEnable"}))
            << "the frame it was created in";
        events.clear();
        // Switched on only for the second frame, so the first list holds nothing but the waking
        // calls. The second then shows one contact after each of the two FixedUpdate calls.
        system.touchRecorders = true;
        world.step(kTwoSteps);
        EXPECT_EQ(onlyOf(events, "n"),
                  (std::vector<std::string>{"n.Start", "n.FixedUpdate", "n.OnTriggerEnter", "n.FixedUpdate",
                                            "n.OnTriggerEnter", "n.Update", "n.LateUpdate"}))
            << "the next frame";
    }
}

// Contacts are not per-frame calls: one that begins with a component made in
// this very physics step reaches it (before its Start) instead of being lost.
TEST_F(FrameContractTest, AContactWithAComponentMadeThisStepIsDelivered) {
    World world;
    auto& system = world.addSystem(std::make_unique<SpawningSystem>());
    system.other = world.createObject("other")->addComponent<SphereCollider>();
    auto* spawner = world.createObject("host")->addComponent<Spawner>(Phase::FixedUpdate);
    system.spawner = spawner;
    // An idle frame first, so that the spawner has had its Start before the frame under test.
    world.step(0.02);
    // In the next step FixedUpdate creates "n", and the system's physicsStep then finds it by type
    // and delivers the contact. A frame of 0.02 s holds just one step, hence one contact.
    spawner->armed = true;
    system.touchRecorders = true;
    events.clear();
    world.step(0.02);
    EXPECT_EQ(onlyOf(events, "n"), (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.OnTriggerEnter"}));
}

// The recorder has had its Start before it is switched off, so no second Start may appear.
// Enabling it inside a phase must not add a call from the pass already running.
TEST_F(FrameContractTest, AStartedComponentEnabledAgainJoinsThePhasesStillToCome) {
    struct Toggler : Component {
        Recorder* target = nullptr;
        // One-shot flags: each is cleared when used, so the second physics step of a frame does
        // not enable the target again.
        bool enableInUpdate = false, enableInFixed = false;
        void FixedUpdate() override {
            if (enableInFixed) {
                enableInFixed = false;
                target->setEnabled(true);
            }
        }
        void Update() override {
            if (enableInUpdate) {
                enableInUpdate = false;
                target->setEnabled(true);
            }
        }
    };
    World world;
    auto* toggler = world.createObject("toggler")->addComponent<Toggler>();
    auto* r = world.createObject("r")->addComponent<Recorder>("r");
    toggler->target = r;
    // Gives both components their Start, and leaves the toggler ahead of the recorder in enable
    // order.
    world.step(kTwoSteps);
    r->setEnabled(false);
    events.clear();

    // Enabled during the Update pass, the recorder gets no Update in that pass, and LateUpdate is
    // the only phase left.
    toggler->enableInUpdate = true;
    world.step(kTwoSteps);
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnEnable", "r.LateUpdate"}));
    r->setEnabled(false);
    events.clear();

    // The frame has two physics steps. Enabled during the first, the recorder gets one
    // FixedUpdate, from the second.
    toggler->enableInFixed = true;
    world.step(kTwoSteps);
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnEnable", "r.FixedUpdate", "r.Update", "r.LateUpdate"}))
        << "enabled in the first physics step: the second one, Update and LateUpdate";
}

TEST_F(FrameContractTest, APhaseRunsInEnableOrderAndAReEnabledComponentMovesToTheEnd) {
    World world;
    std::vector<Recorder*> r;
    for (const char* id : {"a", "b", "c"})
        r.push_back(world.createObject(id)->addComponent<Recorder>(id));
    world.step(0.02);
    // Off and on between two frames is enough to lose the place: the order a, b, c becomes b, c, a
    // in all three phases.
    r[0]->setEnabled(false);
    r[0]->setEnabled(true);
    events.clear();
    world.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"b.FixedUpdate", "c.FixedUpdate", "a.FixedUpdate", "b.Update",
                                                "c.Update", "a.Update", "b.LateUpdate", "c.LateUpdate",
                                                "a.LateUpdate"}));
}

TEST_F(FrameContractTest, SwitchingManyObjectsOffAndOnKeepsEveryoneOnItsLists) {
    struct Tick : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    World world;
    std::vector<GameObject*> objects;
    std::vector<Tick*> ticks;
    for (int i = 0; i < 300; ++i) {
        objects.push_back(world.createObject("o"));
        ticks.push_back(objects.back()->addComponent<Tick>());
    }
    world.step(0.02);
    // Every third one off, then every other one off and on, over a few frames.
    for (int frame = 0; frame < 4; ++frame) {
        // Multiples of 3 go off and even indices come on. Index 3 stays off for the frame, index 6
        // goes off and straight on again, and index 2 is told to be on when it already is.
        for (size_t i = 0; i < objects.size(); i += 3)
            objects[i]->setActive(false);
        for (size_t i = 0; i < objects.size(); i += 2)
            objects[i]->setActive(true);
        world.step(0.02);
        // Everyone is back on before the next round, so each of the four frames starts from the
        // same state.
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->setActive(true);
    }
    world.step(0.02);
    // There are six frames in all: one before the loop, four in it and one after. Index 3 misses
    // the four and ends at 2; indices 5 and 6 end at 6. A higher count would mean an object listed
    // twice, a lower one an object lost.
    for (size_t i = 0; i < ticks.size(); ++i) {
        // Off for a frame when a multiple of 3 and odd.
        const int expected = 1 + 4 + 1 - ((i % 3 == 0 && i % 2 == 1) ? 4 : 0);
        EXPECT_EQ(ticks[i]->updates, expected) << "object " << i;
    }
}

TEST_F(FrameContractTest, AMovedSubtreeTakesTheSceneOfItsNewParent) {
    World world;
    world.registerScene("Boot", "Scenes/Boot", [](Scene&) {
        GameObject* keeper = GameObject::create("Keeper");
        // Only the keeper is marked to survive. The moved subtree belongs to Boot until it is hung
        // under the keeper.
        dontDestroyOnLoad(keeper);
        GameObject* moved = GameObject::create("Moved");
        GameObject* child = GameObject::create("Child", moved);
        GameObject::create("Grandchild", child)->addComponent<Recorder>("g");
    });
    world.registerScene("Level", "Scenes/Level", [](Scene&) {});
    world.loadSceneNow("Boot");
    // Reparenting the top must carry all descendants along, which is why the recorder sits two
    // levels further down.
    world.find("Moved")->setParent(world.find("Keeper"));
    // Takes effect at the end of the next step, so the move above is already done when Boot's
    // objects are removed.
    world.loadScene("Level");
    world.step(1.0 / 60);
    ASSERT_EQ(world.activeScene().name(), "Level");
    GameObject* grandchild = world.find("Grandchild");
    ASSERT_NE(grandchild, nullptr) << "survives with the root it was moved under";
    EXPECT_TRUE(grandchild->survivesSceneLoads());
    EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u) << "and is still found by type";

    // Moved under an object of the loaded scene, the subtree goes with that scene.
    GameObject* levelRoot = world.createObject("LevelRoot");
    // The opposite direction: leaving the keeper's tree ends the survival, and the grandchild
    // follows although only its parent was moved.
    world.find("Child")->setParent(levelRoot);
    EXPECT_FALSE(grandchild->survivesSceneLoads());
    EXPECT_EQ(grandchild->sceneHandle(), levelRoot->sceneHandle());
}

// The world's own list of a type against a walk over the objects the test made.
TEST_F(FrameContractTest, TheListOfAQueriedTypeMatchesAWalkOverEveryObject) {
    World world;
    // References instead of pointers, because objects get destroyed below and their entries must
    // then read as none.
    std::vector<Ref<GameObject>> made;
    // The expected answer, worked out without the world's list: objects in creation order, then
    // their components in order. The vectors are compared element by element, so the world's list
    // has to match in order too.
    auto walk = [&](bool includeInactive) {
        std::vector<MeshRenderer*> out;
        for (GameObject* g : made) {
            if (!g || (!includeInactive && !g->activeInHierarchy()))
                continue;
            for (const auto& c : g->components())
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && (includeInactive || r->enabled()))
                    out.push_back(r);
        }
        return out;
    };
    // Objects 3, 10, 17, 24, 31 and 38 become children of the one before them. Even indices get a
    // mesh renderer and multiples of 5 a line renderer.
    for (int i = 0; i < 40; ++i) {
        made.emplace_back(
            world.createObject("o", i % 7 == 3 ? made[static_cast<size_t>(i - 1)].get() : nullptr));
        if (i % 2 == 0)
            made.back()->addComponent<MeshRenderer>();
        if (i % 5 == 0)
            made.back()->addComponent<LineRenderer>();
    }
    ASSERT_EQ(world.findObjectsOfType<MeshRenderer>(), walk(false)) << "first ask builds the list";
    // Later changes: components added to old objects, destroyed ones, switched off ones.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        auto at = [&](int i) { return made[static_cast<size_t>(i)].get(); };
        // Adds to an old object after the list was built. In round 0 that is object 0, whose new
        // renderer must be listed at that object's place and not at the end. In round 3, object 9
        // is already gone, hence the check.
        if (at(round * 3))
            at(round * 3)->addComponent<MeshRenderer>();
        made.emplace_back(world.createObject("late"));
        made.back()->addComponent<MeshRenderer>();
        // Takes 2, 9, 16, 23 and 30, which are parents of 3, 10, 17, 24 and 31, so each round
        // removes a child together with its parent.
        destroy(at(round * 7 + 2));
        if (at(round * 4))
            if (auto* r = at(round * 4)->getComponent<MeshRenderer>())
                destroy(r);
        if (at(round * 5 + 1))
            at(round * 5 + 1)->setActive(round % 2 == 0);
        if (at(round * 6 + 4))
            if (auto* r = at(round * 6 + 4)->getComponent<MeshRenderer>())
                r->setEnabled(false);
        // Destruction waits for the end of the frame, so the lists are compared only after a step.
        world.step(1.0 / 60);
        EXPECT_EQ(world.findObjectsOfType<MeshRenderer>(), walk(false));
        EXPECT_EQ(world.findObjectsOfType<MeshRenderer>(true), walk(true));
        const auto all = walk(false);
        EXPECT_EQ(world.findObjectOfType<MeshRenderer>(), all.empty() ? nullptr : all.front());
    }
}

TEST_F(FrameContractTest, TheMainCameraIsTheTaggedOneOrElseTheFirst) {
    World world;
    auto* first = world.createObject("first")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    // A second camera without the tag must not displace the first.
    GameObject* tagged = world.createObject("tagged");
    auto* main = tagged->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    tagged->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    // An inactive camera does not count even with the tag, so the choice falls back to the first
    // one.
    tagged->setActive(false);
    EXPECT_EQ(Camera::main(), first);
    // With the first destroyed and the tagged one still inactive, no camera is left.
    destroy(&first->gameObject());
    world.step(1.0 / 60);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(FrameContractTest, AReferenceStaysNoneWhenItsSlotIsReused) {
    World world;
    GameObject* old = world.createObject("old");
    Ref<GameObject> ref(old);
    // Copied while the object lives, since the pointer must not be used after the step below.
    const ObjectHandle handle = old->handle();
    destroy(old);
    world.step(1.0 / 60);
    ASSERT_TRUE(ref == nullptr);
    // The freed slot goes to the next object made; the old reference stays none.
    std::vector<Ref<GameObject>> fresh;
    // Several objects are made because the test only needs one of them to land in the freed slot,
    // not a particular one.
    for (int i = 0; i < 4; ++i)
        fresh.emplace_back(world.createObject("fresh"));
    EXPECT_TRUE(
        std::any_of(fresh.begin(), fresh.end(), [&](auto& r) { return r->handle().slot == handle.slot; }));
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(handle.alive());
    for (auto& r : fresh) {
        EXPECT_TRUE(r);
        // A reused slot gives an equal slot number, so it is the identity that has to keep the old
        // handle from matching the new object.
        EXPECT_NE(r.handle().identity(), handle.identity());
    }
}

} // namespace
