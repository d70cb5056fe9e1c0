#pragma once
// The common contents of every level scene, built from code as a scene
// editor would have laid them out. buildLevelScene makes them in the order
// the level parts need (the level manager first, then the level object, the
// scale controller and the camera) and returns the objects, so that later
// parts of a level scene are added in one place, after these.
#include <memory>
#include <string>

#include "platform/geometry/Mesh.h"

namespace engine {
class Camera;
class GameObject;
class NavGraph;
} // namespace engine

class LevelManager;
class LevelScaleController;

struct LevelSceneObjects {
    LevelManager* levelManager = nullptr;
    // The object the worms crawl on (layer 0), with its collider and renderer.
    engine::GameObject* level = nullptr;
    // Where the player starts: a child of the level object on its top.
    engine::GameObject* spawnPoint = nullptr;
    LevelScaleController* scaleController = nullptr;
    engine::Camera* camera = nullptr;
};

// The level object's mesh by scene name, built once per run and shared.
std::shared_ptr<const engine::Mesh> levelMeshFor(const std::string& sceneName);
// The walkable surface of the unscaled level object, built once per run.
std::shared_ptr<engine::NavGraph> levelGraphFor(const std::string& sceneName);

// Builds the common level scene of that name into the active scene. Call it
// from the scene's builder (inside the scene load's construction scope).
LevelSceneObjects buildLevelScene(const std::string& sceneName);
