/*
 * Turns the decoded power-up tuning into timed placements. Start() fills the settings record, the
 * spawn switches and the intervals, then launches one PlacingRoutine per enabled kind; that order
 * matters because a routine reads its interval from those members. Each pass of a routine calls
 * PlaceOne(), which takes a surface place from PointsGenerator and hands it to ObjectPooler to
 * bring out an item there.
 */
#include "items/PowerUpsSpawner.h"

#include "config/CurrentLevel.h"
#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "platform/services/Log.h"

void PowerUpsSpawner::Awake() {
    Instance = this;
}

void PowerUpsSpawner::OnDestroy() {
    // A spawner that awoke later has already taken over Instance; the check keeps this one from
    // clearing its successor's entry.
    if (Instance.get() == this)
        Instance.reset();
}

void PowerUpsSpawner::Start() {
    const OrbitGameConfig config = OrbitGameConfig::Current();
    powerUpSettingsJson = config.powerUpSettings;
    powerUpSettings = LogAndDecode(powerUpSettings, config);
    settingsDecoded = true;

    spawnShrooms = powerUpSettings.spawnShrooms;
    spawnSwords = powerUpSettings.spawnSwords;
    const CurrentLevel* level = CurrentLevel::get();
    if (level) {
        // The goal can only switch a kind off: a collectShrooms level whose tuning has
        // spawnShrooms false still gets no shrooms.
        if (level->goal() == eLevelGoal::collectShrooms)
            spawnSwords = false;
        if (level->goal() == eLevelGoal::collectSwords)
            spawnShrooms = false;
    }
    shroomsInterval = powerUpSettings.shroomsSpawnInterval;
    swordsInterval = powerUpSettings.swordSpawnInterval;
    digInterval = powerUpSettings.digSpawnInterval;

    if (spawnSwords)
        startRoutine(PlacingRoutine(0));
    if (spawnShrooms)
        startRoutine(PlacingRoutine(1));
    const bool flat = level && level->flat();
    if (spawnDig && !flat)
        startRoutine(PlacingRoutine(2));
}

engine::Routine PowerUpsSpawner::PlacingRoutine(int kind) {
    // Indexed by kind, so its order must match the interval choice in the loop and the numbers
    // Start() passes.
    static constexpr const char* kPools[] = {ObjectPooler::kSwords, ObjectPooler::kShrooms,
                                             ObjectPooler::kDig};
    while (CurrentLevel::stage() == eLevelStage::menu)
        co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.25};
    for (;;) {
        if (CurrentLevel::stage() != eLevelStage::game)
            co_return;
        PlaceOne(kPools[kind]);
        const float interval = kind == 0 ? swordsInterval : kind == 1 ? shroomsInterval : digInterval;
        // A zero interval would place every frame; one frame is the shortest wait anyway.
        co_await engine::WaitSeconds{interval};
    }
}

void PowerUpsSpawner::PlaceOne(const char* poolName) {
    ObjectPooler* pool = ObjectPooler::Instance.get();
    PointsGenerator* generator = PointsGenerator::Instance.get();
    if (!pool || !generator)
        return;
    // An exhausted fixed-size pool yields nothing: the placement is skipped
    // (quietly: with a pool size of 0 this happens at every interval).
    if (pool->isFixedSize(poolName) && pool->restingCount(poolName) == 0)
        return;
    // Asked for only after the pool check, since one search can cast up to 1,000 rays.
    const PointsGenerator::PosRot place = generator->GetRandomPosRotOnSurface(false);
    if (!place.found)
        return;
    pool->SpawnFromPool(poolName, place.position, place.rotation, false);
}
