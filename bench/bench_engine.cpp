// Frame costs of the engine core: the component loop and the tween system.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/World.h"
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
        if (angle > 360.0f) angle -= 360.0f;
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
    for (auto _ : state) world.step(1.0 / 60);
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
    for (auto _ : state) world.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    if (tweens::activeCount() != 1000) state.SkipWithError("tweens ended");
}
BENCHMARK(BM_Tweens1000);

} // namespace

BENCHMARK_MAIN();
