/*
 * Places food points or prey on the level's surface and finds surface spots for other callers.
 * Start measures the level collider and launches a timed routine for prey or for food, or none in
 * cloud spawner mode without genocide mode. Places are found by random rays from a surrounding
 * sphere towards the collider's bounds. Food from the timer and food from lost tail parts are
 * tracked in two lists, so that the timer has its own cap and a lost part can take over an old
 * point when a fixed-size pool is empty.
 */
#include "items/PointsGenerator.h"

#include "actors/ActorLinks.h"
#include "actors/CameraController.h"
#include "actors/Player.h"
#include "config/CurrentLevel.h"
#include "config/LevelScaleController.h"
#include "items/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

constexpr glm::vec3 kWorldUp{0.f, 1.f, 0.f};

ObjectPooler* pool() {
    return ObjectPooler::Instance.get();
}

} // namespace

void PointsGenerator::Awake() {
    Instance = this;
}

void PointsGenerator::Start() {
    const float scale = LevelScaleController::Instance() ? LevelScaleController::Instance()->levelScale : 1.f;
    if (_collider) {
        _collider->syncPose();
        // SurfaceRay uses this both as the sphere its rays start from and as their greatest
        // length. A bounds maximum of (3, 4, 0) at scale 1 gives 5 * 2 = 10.
        radius = glm::length(_collider->bounds().max) * scale * 2.f;
    } else {
        engine::Log::error("PointsGenerator: no level collider; nothing can be placed", this);
    }
    const CurrentLevel* level = CurrentLevel::get();
    // Without a level manager, interval and rangeAroundPlayerToFindPoint keep the values they
    // already have.
    if (level) {
        interval = genocideMode ? level->generalSettings().humansOnGenocideModeSpawnInterval
                                : level->generalSettings().placePointsInterval;
        rangeAroundPlayerToFindPoint = level->generalSettings().rangeAroundPlayerToFindPoint;
    }
    // Genocide mode is tested first, so it gets its prey routine even when cloudSpawnerMode is set
    // as well.
    if (genocideMode)
        startRoutine(PreyRoutine());
    else if (!cloudSpawnerMode)
        startRoutine(PointRoutine());
}

glm::vec3 PointsGenerator::RandomPointInBounds(const engine::Bounds& bounds) {
    const float x = engine::Random::range(bounds.min.x, bounds.max.x);
    const float y = engine::Random::range(bounds.min.y, bounds.max.y);
    const float z = engine::Random::range(bounds.min.z, bounds.max.z);
    return {x, y, z};
}

// Shoots one ray from a random point on a sphere around the world origin towards a random point in
// the collider's bounds. The bounds are a box, so a ray can pass the level object and miss;
// callers must either skip the turn or try again.
bool PointsGenerator::SurfaceRay(engine::RaycastHit& hit) const {
    if (!_collider)
        return false;
    const glm::vec3 origin = engine::Random::onUnitSphere() * radius;
    const glm::vec3 direction = RandomPointInBounds(_collider->bounds()) - origin;
    return engine::Physics::raycast(origin, direction, hit, radius, _groundMask);
}

void PointsGenerator::PlaceOnePoint() {
    const float v = engine::Random::value();
    engine::RaycastHit hit;
    if (!SurfaceRay(hit) || !pool())
        return;
    // The timer's share is out (or every point is): nothing to place this time.
    if (TimerPointsOut() >= kTimerPointsCap)
        return;
    // Checked before spawning because asking an exhausted fixed-size pool for an object logs a
    // warning, and running out of food is normal here.
    if (pool()->isFixedSize(ObjectPooler::kPoints) && pool()->restingCount(ObjectPooler::kPoints) == 0)
        return;
    // Half of the points keep their size, 35 percent get 1.5 times and 15 percent get double; a
    // draw of 0.7 gives 1.5.
    const float factor = v <= 0.5f ? 1.f : v <= 0.85f ? 1.5f : 2.f;
    engine::GameObject* point =
        pool()->SpawnFromPool(ObjectPooler::kPoints, hit.point + hit.normal * 0.35f,
                              engine::rotations::fromToRotation(kWorldUp, hit.normal));
    if (!point)
        return;
    note(timerPoints_, point);
    currentPoint = point;
    point->transform().setLocalScale(point->transform().localScale() * factor);
}

void PointsGenerator::PlacePointOnPosition(const glm::vec3& pos, const glm::quat& rot) {
    if (genocideMode) {
        PlaceOnePrey(true, pos, rot);
        return;
    }
    const float v = engine::Random::value();
    if (!pool())
        return;
    // Has to follow the pool check above, as makeRoomForTailPoint uses the pooler without testing
    // it.
    if (!makeRoomForTailPoint())
        return;
    engine::GameObject* point = pool()->SpawnFromPool(ObjectPooler::kPoints, pos, rot, true);
    if (!point)
        return;
    note(tailPoints_, point);
    currentPoint = point;
    // Tail points are large less often than timer points: 60 percent normal, 32 percent 1.5 times,
    // 8 percent double.
    const float factor = v <= 0.6f ? 1.f : v <= 0.92f ? 1.5f : 2.f;
    point->transform().setLocalScale(point->transform().localScale() * factor);
}

// Tells whether a list entry still stands for the point it was made for. Pooled objects are
// reused, so being active is not enough: if an object noted with serial 7 is eaten and later
// placed again with serial 12, the entry holding 7 no longer matches and is dropped by prune.
bool PointsGenerator::live(const Placed& p) const {
    const engine::GameObject* point = p.point.get();
    if (!point || !point->activeSelf())
        return false;
    const auto it = lastSerial_.find(point);
    return it != lastSerial_.end() && it->second == p.serial;
}

void PointsGenerator::prune(std::deque<Placed>& list, const PointsGenerator& self) {
    std::erase_if(list, [&self](const Placed& p) { return !self.live(p); });
}

void PointsGenerator::note(std::deque<Placed>& list, engine::GameObject* point) {
    // The map and the new entry must get the same serial. This also makes any earlier entry for
    // the same object stale, in whichever list it lies.
    lastSerial_[point] = ++serial_;
    list.push_back(Placed{point, serial_});
}

int PointsGenerator::TimerPointsOut() {
    prune(timerPoints_, *this);
    return static_cast<int>(timerPoints_.size());
}

int PointsGenerator::TailPointsOut() {
    prune(tailPoints_, *this);
    return static_cast<int>(tailPoints_.size());
}

// Returns true when a point can be handed out, recycling one if the pool is fixed in size and
// empty. Timer points are given up first, even if a tail point is older; tail points go only when
// no timer point is live.
bool PointsGenerator::makeRoomForTailPoint() {
    ObjectPooler* pools = pool();
    if (!pools->isFixedSize(ObjectPooler::kPoints) || pools->restingCount(ObjectPooler::kPoints) > 0)
        return true;
    prune(timerPoints_, *this);
    // A reference to the list itself, so pruning the tail list on the next line still shows in the
    // empty check after it.
    std::deque<Placed>& oldest = !timerPoints_.empty() ? timerPoints_ : tailPoints_;
    prune(tailPoints_, *this);
    if (oldest.empty())
        return false;
    if (!recycleLogged_) {
        recycleLogged_ = true;
        engine::Log::info(
            "PointsGenerator: all food points are out; a lost part's point takes the place of the oldest",
            this);
    }
    // Entries are added at the back, so the front is the oldest, and after pruning it is known to
    // be live. The pointer is taken before its entry is removed.
    engine::GameObject* recycled = oldest.front().point.get();
    oldest.pop_front();
    pools->ReturnToPool(recycled);
    return pools->restingCount(ObjectPooler::kPoints) > 0;
}

// With fromDeadPart the prey appears at pos and rot; otherwise both are ignored and a surface ray
// picks the place. One missed ray means no prey this turn.
void PointsGenerator::PlaceOnePrey(bool fromDeadPart, const glm::vec3& pos, const glm::quat& rot) {
    if (!pool())
        return;
    // Every prey walks already: nothing to place this time.
    if (pool()->isFixedSize(ObjectPooler::kPreys) && pool()->restingCount(ObjectPooler::kPreys) == 0)
        return;
    if (fromDeadPart) {
        engine::GameObject* prey = pool()->SpawnFromPool(ObjectPooler::kPreys, pos, rot);
        // Born where a lost part lay, right on the tail it came from: without
        // a moment's immunity that tail would eat it back at once, and a worm
        // losing parts on a ribbon would gain a point for each.
        if (const auto& immune = ActorLinks::get().makePreyImmune; prey && immune)
            immune(*prey, kDroppedPreyImmunity);
        return;
    }
    engine::RaycastHit hit;
    if (!SurfaceRay(hit))
        return;
    pool()->SpawnFromPool(ObjectPooler::kPreys, hit.point - hit.normal * 0.15f,
                          engine::rotations::fromToRotation(kWorldUp, hit.normal));
}

// Tries up to kMaxSurfaceAttempts rays and returns the first hit, unless onStart is set and a
// player exists; then a hit must also be far enough from the player. Callers should check found,
// as the result is a default PosRot when no ray hits.
PointsGenerator::PosRot PointsGenerator::GetRandomPosRotOnSurface(bool onStart) {
    const Player* player = Player::Instance.get();
    PosRot best;
    float bestDistance = -1.f;
    for (int attempt = 0; attempt < kMaxSurfaceAttempts; ++attempt) {
        engine::RaycastHit hit;
        if (!SurfaceRay(hit))
            continue;
        PosRot place{hit.point + hit.normal * 0.5f, engine::rotations::fromToRotation(kWorldUp, hit.normal),
                     true};
        if (!onStart || !player)
            return place;
        const float distance = glm::distance(hit.point, player->transform().position());
        if (distance >= kMinSpawnDistanceFromPlayer)
            return place;
        // Remembers the farthest of the places that were too close: hits at 3, 6 and 5 units leave
        // the one at 6. Starting from -1 lets the first hit count even at distance 0.
        if (distance > bestDistance) {
            bestDistance = distance;
            best = place;
        }
    }
    if (best.found)
        engine::Log::warning(
            "PointsGenerator: no surface place at least 8 units from the player; using the farthest found",
            this);
    else
        engine::Log::error("PointsGenerator: no surface ray hit the level object", this);
    return best;
}

// Casts from 10 units above the player, along its own up direction, towards a random spot around a
// point 2 units ahead. A hit is lifted 0.5 off the surface; a miss gives the player's own
// position, and no player gives the world origin.
glm::vec3 PointsGenerator::GetRandomPointAroundPlayer() {
    const Player* player = Player::Instance.get();
    if (!player)
        return glm::vec3(0.f);
    const engine::Transform& tr = player->transform();
    const glm::vec3 origin = tr.position() + tr.up() * 10.f;
    const glm::vec3 target =
        tr.position() + tr.forward() * 2.f + engine::Random::onUnitSphere() * rangeAroundPlayerToFindPoint;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(origin, target - origin, hit, 30.f, _groundMask))
        return hit.point + hit.normal * 0.5f;
    return tr.position();
}

glm::vec3 PointsGenerator::GetRandomPointAroundSomePoint(const glm::vec3& somePoint, float rangeAroundPoint) {
    glm::vec3 centre(0.f);
    if (CameraController* camera = CameraController::Instance.get())
        if (camera->levelCenterPoint)
            centre = camera->levelCenterPoint->position();
    const glm::vec3 origin = (somePoint - centre) * 25.f;
    const glm::vec3 target = somePoint + engine::Random::onUnitSphere() * rangeAroundPoint;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(origin, target - origin, hit, 30.f, _groundMask))
        return hit.point + hit.normal * 0.5f;
    // When the ray misses, the caller gets its own point back unchanged, without the 0.5 lift.
    return somePoint;
}

engine::Routine PointsGenerator::PointRoutine() {
    while (CurrentLevel::stage() == eLevelStage::menu)
        co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.25};
    if (CurrentLevel::levelNumber() == 1)
        initialPointsAmount *= 5;
    // Each call may place nothing, because its ray missed or the timer's cap is reached, so this
    // is an upper limit on the first batch.
    for (int i = 0; i < initialPointsAmount; ++i)
        PlaceOnePoint();
    for (;;) {
        // The stage is looked at once per interval, and any stage other than game ends the routine
        // instead of suspending it.
        if (CurrentLevel::stage() != eLevelStage::game)
            co_return;
        PlaceOnePoint();
        co_await engine::WaitSeconds{interval};
    }
}

engine::Routine PointsGenerator::PreyRoutine() {
    while (CurrentLevel::stage() == eLevelStage::menu)
        co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.25};
    for (;;) {
        if (CurrentLevel::stage() != eLevelStage::game)
            co_return;
        // The position and rotation are only fillers, since PlaceOnePrey ignores them when the
        // prey does not come from a dead part.
        PlaceOnePrey(false, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        co_await engine::WaitSeconds{interval};
    }
}
