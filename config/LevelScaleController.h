#pragma once
// Applies the level's scale in the level scene: when the scene starts it
// resizes the level object to the scale of the current level, keeps the
// player on the spawn point and has the walkable surface rebuilt for the
// resized object. A level whose scale is exactly 1 walks on the graph cached
// when the scene was built, without a rescan.
//
// It must be created after the level manager (it reads the manager's scale).
// Other level parts that size things by the level scale read `levelScale`
// through Instance().
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/geometry/Mesh.h"

namespace engine {
class NavGraph;
class Transform;
} // namespace engine

class LevelScaleController : public engine::Component {
public:
    // ---- editor values ----
    // The player's transform (may be none while the level has no player).
    engine::Transform* player = nullptr;
    // The level object.
    engine::Transform* levelGo = nullptr;
    // An optional second object scaled like the level object.
    engine::Transform* invisMesh = nullptr;
    // Where the player stands; a child of the level object, so it moves with the scaling.
    engine::Transform* playerSpawnPoint = nullptr;
    // An optional mesh the rebuilt graph walks on instead of the level mesh.
    std::shared_ptr<const engine::Mesh> fixMesh;
    // The graph built with the scene for the unscaled level object.
    std::shared_ptr<engine::NavGraph> cachedGraph;
    // The scale in use; the editor value serves when the game manager was
    // created on the level.
    float levelScale = 1.f;

    static LevelScaleController* Instance();
    static void ResetForNewRun();

    void Awake() override;

private:
    void ApplyScale(float scale);
    static inline engine::Ref<LevelScaleController> instance_;
};
