// The cost of one frame of a level with the player's worm: steering, the
// path agent, the contact rays, the eating trigger, a 200-segment tail
// replaying the head's trail, the camera rig, and 300 food points on the
// surface (40 of them bouncing).
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "config/OrbitApp.h"
#include "config/OrbitGameConfig.h"
#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "flow/LevelManager.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "platform/core/World.h"
#include "platform/input/FakeJoystick.h"
#include "platform/physics/Colliders.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_PlayerFrame(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    engine::Store::shared().openInMemory();
    engine::Store::shared().setInt("currentLevel", 0);
    engine::Store::shared().setInt("currLvlSdk", 2);
    engine::Random::seed(2024);
    engine::World world;
    world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
    engine::SdkStandIn sdk;
    engine::PublisherSdk::setCurrent(&sdk);
    OrbitApp::init(sdk);
    // The player alone: no bots, no power-ups, no plume.
    std::map<std::string, std::string> documents = OrbitGameConfig().ToDocuments();
    nlohmann::json table = nlohmann::json::parse(documents["settingsByNumber"]);
    for (nlohmann::json& row : table["settingsList"]) {
        row["botAmount"] = 0;
        row["swordsAmount"] = row["shroomsAmount"] = row["digAmount"] = 0;
        row["splatoonMode"] = false;
    }
    documents["settingsByNumber"] = table.dump();
    sdk.setGameConfigDefaults(documents);
    registerContent(world);
    engine::FakeJoystick joystick;

    world.loadSceneNow(kBootSceneName);
    for (int i = 0; i < 600 && world.activeScene().name() == kBootSceneName; ++i)
        world.step(kFrame);
    world.runFrames(3);
    Player* player = Player::Instance.get();
    SnakeTail* tail = SnakeTail::Instance.get();
    PointsGenerator* points = PointsGenerator::Instance.get();
    ObjectPooler* pool = ObjectPooler::Instance.get();
    if (!player || !tail || !points || !pool || !LevelManager::Instance()) {
        state.SkipWithError("the level did not load");
        engine::PublisherSdk::setCurrent(nullptr);
        return;
    }
    LevelManager::Instance()->StartLevel();
    world.runSeconds(0.5);

    // A steady scene: no more timed food, no eating, a tail of exactly 200.
    points->stopAllRoutines();
    player->eatTrigger->setEnabled(false);
    while (tail->PartsCount() < 200)
        tail->AddPart();
    for (int guard = 0; pool->spawnedCount(ObjectPooler::kPoints) < 260 && guard < 5000; ++guard)
        points->PlaceOnePoint();
    for (int i = 0; i < 40; ++i)
        points->PlacePointOnPosition(points->GetRandomPosRotOnSurface(false).position, {1, 0, 0, 0});
    joystick.set(0.6f, 0.8f);
    world.runSeconds(2.0); // the tail spreads out

    int frame = 0;
    for (auto _ : state) {
        // Turn now and then so the steering does real work.
        if (++frame % 120 == 0)
            joystick.set(-joystick.direction().y, joystick.direction().x);
        world.step(kFrame);
    }
    state.counters["segments"] = tail->PartsCount();
    state.counters["points"] = pool->spawnedCount(ObjectPooler::kPoints);
    if (player->IsDead() || LevelManager::Instance()->LevelStage() != eLevelStage::game)
        state.SkipWithError("the match ended during the measurement");
    state.SetItemsProcessed(state.iterations());
    engine::PublisherSdk::setCurrent(nullptr);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
