// Frame costs of the engine core: the component loop and the tween system.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// A little work per frame: turn the object and keep a running sum.
struct Spinner : Component {
    float angle = 0;
    float sum = 0;
    void Update() override {
        angle += 0.5f;
        if (angle > 360.0f)
            angle -= 360.0f;
        glm::vec3 p = transform().localPosition();
        p.y = angle * 0.001f;
        transform().setLocalPosition(p);
        sum += p.x + p.y;
    }
};

void BM_Frame2000Components(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = world.createObject("spinner");
        g->transform().setLocalPosition(glm::vec3(static_cast<float>(i % 50), 0, static_cast<float>(i / 50)));
        g->addComponent<Spinner>();
    }
    world.step(1.0 / 60); // first frame: Start calls
    for (auto _ : state)
        world.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Frame2000Components);

void BM_Tweens1000(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    tweens::setCapacity(1000, 10);
    std::vector<float> values(500, 0.0f);
    // 500 transform moves and 500 float tweens, all endless so that they keep running.
    for (int i = 0; i < 500; ++i) {
        GameObject* g = world.createObject("mover");
        tweens::localMove(g->transform(), glm::vec3(1, 2, 3), 0.5f + 0.001f * i).setLoops(-1, LoopType::Yoyo);
        float* v = &values[i];
        tweens::to([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.0f + 0.001f * i)
            .setEase(Ease::InOutSine)
            .setLoops(-1, LoopType::Restart);
    }
    world.step(1.0 / 60);
    for (auto _ : state)
        world.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    if (tweens::activeCount() != 1000)
        state.SkipWithError("tweens ended");
}
BENCHMARK(BM_Tweens1000);

// Sphere triggers that stay where they are, on a grid three units apart (no
// two touch), as resting food points.
void placeStillTriggers(World& world, int count, int columns, float height) {
    for (int i = 0; i < count; ++i) {
        GameObject* g = world.createObject("food");
        g->transform().setLocalPosition(
            glm::vec3(3.0f * float(i % columns), height, 3.0f * float(i / columns)));
        g->addComponent<SphereCollider>()->setTrigger(true);
    }
}

// 2000 sphere colliders that stay where they are (food points at rest, an idle
// pool's handed-out items): what checking them before every step costs. A
// frame here is one physics step.
void BM_StillColliders2000(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    placeStillTriggers(world, 2000, 50, 0.0f);
    world.step(1.0 / 50);
    for (auto _ : state)
        world.step(1.0 / 50);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_StillColliders2000);

// A worm-like tail: 1,740 query-only segments that a component moves after
// every frame (as the player's tail follows its head), beside 300 still
// colliders; or in every physics step, before the collision step's own
// sync (as a bot's tail does). A frame here is one physics step.
class TailMover : public Component {
public:
    std::vector<Transform*> parts;
    bool inPhysicsStep = false;
    int frame = 0;
    void LateUpdate() override {
        if (!inPhysicsStep)
            move();
    }
    void FixedUpdate() override {
        if (inPhysicsStep)
            move();
    }

private:
    void move() {
        ++frame;
        for (size_t i = 0; i < parts.size(); ++i) {
            const float a = 0.01f * float(frame) + 0.05f * float(i);
            parts[i]->setPositionAndRotation(
                glm::vec3(std::cos(a) * 10.0f, float(i % 20), std::sin(a) * 10.0f),
                glm::angleAxis(a, glm::vec3(0, 1, 0)));
        }
    }
};

void movingTail(benchmark::State& state, bool inPhysicsStep) {
    Log::setEchoToStderr(false);
    World world;
    auto* mover = world.createObject("tail")->addComponent<TailMover>();
    mover->inPhysicsStep = inPhysicsStep;
    for (int i = 0; i < 1740; ++i) {
        GameObject* g = world.createObject("part");
        auto* c = g->addComponent<SphereCollider>();
        c->setTrigger(true);
        c->setQueryOnly(true);
        mover->parts.push_back(&g->transform());
    }
    placeStillTriggers(world, 300, 20, -50.0f);
    world.step(1.0 / 50);
    for (auto _ : state)
        world.step(1.0 / 50);
    state.SetItemsProcessed(state.iterations() * 1740);
}
void BM_MovingTail1740(benchmark::State& state) {
    movingTail(state, false);
}
BENCHMARK(BM_MovingTail1740);
void BM_MovingTailInPhysicsStep1740(benchmark::State& state) {
    movingTail(state, true);
}
BENCHMARK(BM_MovingTailInPhysicsStep1740);

// 1000 bouncing food points: each a sequence of a move up and a move down,
// looping back and forth for ever, as a dropped food point bobs.
void BM_BobSequences1000(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    tweens::setCapacity(2000, 1000);
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = world.createObject("food");
        Transform& t = g->transform();
        const glm::vec3 here(float(i), 0, 0);
        t.setLocalPosition(here);
        Sequence bob = tweens::sequence();
        bob.append(tweens::localMove(t, here + glm::vec3(0, 0.3f, 0), 0.3f + 0.0002f * i))
            .append(tweens::localMove(t, here - glm::vec3(0, 0.15f, 0), 0.5f - 0.0002f * i));
        bob.setLoops(-1, LoopType::Yoyo);
        bob.play();
    }
    world.step(1.0 / 60);
    for (auto _ : state)
        world.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    if (tweens::activeCount() != 1000)
        state.SkipWithError("sequences ended");
}
BENCHMARK(BM_BobSequences1000);

// Switching 16k objects off and then on again (a pool handing everything back
// and out): each switch takes the object's component off the per-frame lists
// or puts it back.
void BM_Toggle16kObjects(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 16384; ++i) {
        GameObject* g = world.createObject("pooled");
        g->addComponent<Spinner>();
        objects.push_back(g);
    }
    world.step(1.0 / 60);
    for (auto _ : state) {
        for (GameObject* g : objects)
            g->setActive(false);
        for (GameObject* g : objects)
            g->setActive(true);
        world.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 16384 * 2);
}
BENCHMARK(BM_Toggle16kObjects)->Unit(benchmark::kMillisecond);

// What the renderer and Camera::main ask every frame in a scene of 16k
// objects of which 200 draw something and one is the camera.
void BM_PerFrameTypeQueries16k(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    for (int i = 0; i < 16384; ++i) {
        GameObject* g = world.createObject("thing");
        if (i % 82 == 0)
            g->addComponent<MeshRenderer>();
        else
            g->addComponent<Spinner>();
    }
    world.createObject("camera")->addComponent<Camera>()->gameObject().setTag("MainCamera");
    world.step(1.0 / 60);
    size_t seen = 0;
    for (auto _ : state) {
        seen += world.findObjectsOfType<MeshRenderer>().size();
        benchmark::DoNotOptimize(Camera::main());
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PerFrameTypeQueries16k)->Unit(benchmark::kMicrosecond);

// Copying references to live objects, then reading them (what pools, tails
// and tweens do all the time).
void BM_RefCopy(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 1024; ++i)
        refs.emplace_back(world.createObject("target"));
    std::vector<Ref<GameObject>> copies(refs.size());
    for (auto _ : state) {
        for (size_t i = 0; i < refs.size(); ++i)
            copies[i] = refs[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_RefCopy);

void BM_RefRead(benchmark::State& state) {
    Log::setEchoToStderr(false);
    World world;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 1024; ++i)
        refs.emplace_back(world.createObject("target"));
    for (auto _ : state) {
        size_t live = 0;
        for (const auto& r : refs)
            live += r ? 1 : 0;
        benchmark::DoNotOptimize(live);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_RefRead);

} // namespace

BENCHMARK_MAIN();
