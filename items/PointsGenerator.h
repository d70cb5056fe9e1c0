#pragma once
// Keeps the level object's surface stocked with food points during a match,
// turns lost tail segments into food where they lay, and answers requests for
// random places on the surface (bot spawns, power-ups, the bots' brains).
//
// Every surface placement casts a ray from a random point of a large sphere
// around the world origin toward a random point of the level collider's
// bounds and takes the first hit on the ground layers.
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/graphics/Camera.h"

namespace engine {
class GameObject;
class MeshCollider;
struct RaycastHit;
} // namespace engine

class PointsGenerator : public engine::Component {
public:
    // A place on the surface. found is false only when no ray hit at all
    // within the attempt limit (the position is then meaningless).
    struct PosRot {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        bool found = false;
    };

    // Bot spawns keep at least this far from the player (world units).
    static constexpr float kMinSpawnDistanceFromPlayer = 8.f;
    // Seconds a prey made from a lost tail part cannot be eaten.
    static constexpr double kDroppedPreyImmunity = 1.0;
    // Surface rays GetRandomPosRotOnSurface tries before it gives up.
    static constexpr int kMaxSurfaceAttempts = 1000;
    // The timer keeps at most this many of its points on the surface; the
    // rest of the "Points" pool (1,000) is kept for the food of dead tails.
    // When the pool is out, a lost part's point takes the place of the oldest
    // timer-placed point, and when only dead-tail food is out, of the oldest
    // of that: the newest deaths always leave their food, and the surface
    // never holds more than the pool.
    static constexpr int kTimerPointsCap = 150;

    static inline engine::Ref<PointsGenerator> Instance;

    // The level object's collider; its world bounds are the target of every surface ray.
    engine::MeshCollider* _collider = nullptr;
    uint32_t _groundMask = 1u;
    // Size of the first burst of food points.
    int initialPointsAmount = 20;
    // The cloud drops the food: no placing routine.
    bool cloudSpawnerMode = false;
    // Preys instead of food points; dropped tails become preys.
    bool genocideMode = false;
    // The food point placed last.
    engine::Ref<engine::GameObject> currentPoint;
    // Radius of the sphere surface rays start from, and their length.
    float radius = 0.f;
    // Seconds between two placements.
    float interval = 0.5f;
    float rangeAroundPlayerToFindPoint = 5.5f;

    // Tries once to place a food point at a random surface place (1, 1.5 or 2
    // times the unit scale with chances 50 %, 35 %, 15 %).
    void PlaceOnePoint();
    // A bouncing food point exactly there (1, 1.5 or 2 with chances 60 %, 32 %,
    // 8 %); a prey in genocide mode.
    void PlacePointOnPosition(const glm::vec3& pos, const glm::quat& rot);
    // A prey at pos/rot (fromDeadPart; immune for its first second) or at a
    // random surface place. Skipped quietly when every prey walks already.
    void PlaceOnePrey(bool fromDeadPart, const glm::vec3& pos, const glm::quat& rot);
    // A random place 0.5 above the surface, turned to its normal; with
    // onStart never closer than 8 units to the player.
    PosRot GetRandomPosRotOnSurface(bool onStart);
    // A random surface point near and ahead of the player (the player's
    // position when the ray misses).
    glm::vec3 GetRandomPointAroundPlayer();
    // A random surface point near somePoint (somePoint when the ray misses).
    glm::vec3 GetRandomPointAroundSomePoint(const glm::vec3& somePoint, float rangeAroundPoint);
    engine::GameObject* GetLatest() const { return currentPoint.get(); }
    // Food points on the surface now, placed by the timer and by lost parts.
    int TimerPointsOut();
    int TailPointsOut();
    // Each coordinate uniform (inclusive) between the box's minimum and maximum, x, then y, then z.
    static glm::vec3 RandomPointInBounds(const engine::Bounds& bounds);

    void Awake() override;
    void Start() override;

private:
    // Points handed out, oldest first, each with its hand-out number: an
    // entry whose point has gone back to the pool (eaten) or was handed out
    // again since is stale and dropped.
    struct Placed {
        engine::Ref<engine::GameObject> point;
        uint64_t serial = 0;
    };
    bool live(const Placed& p) const;
    static void prune(std::deque<Placed>& list, const PointsGenerator& self);
    void note(std::deque<Placed>& list, engine::GameObject* point);
    // A point from the pool for a lost part: a resting one, else the oldest
    // timer-placed point, else the oldest dead-tail point, taken back first.
    bool makeRoomForTailPoint();
    std::deque<Placed> timerPoints_;
    std::deque<Placed> tailPoints_;
    std::unordered_map<const engine::GameObject*, uint64_t> lastSerial_;
    uint64_t serial_ = 0;
    bool recycleLogged_ = false;

    bool SurfaceRay(engine::RaycastHit& hit) const;
    engine::Routine PointRoutine();
    engine::Routine PreyRoutine();
};
