#include "content/scenes/LevelScene.h"

#include <map>

#include "config/LevelScaleController.h"
#include "content/meshes/LevelMeshes.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavGraph.h"
#include "platform/physics/Colliders.h"

namespace {

// Building a level mesh takes tens of milliseconds and scanning its graph
// more: each is made once per run and shared by every load of its scene.
std::map<std::string, std::shared_ptr<const engine::Mesh>>& meshCache() {
    static std::map<std::string, std::shared_ptr<const engine::Mesh>> cache;
    return cache;
}

std::map<std::string, std::shared_ptr<engine::NavGraph>>& graphCache() {
    static std::map<std::string, std::shared_ptr<engine::NavGraph>> cache;
    return cache;
}

// The highest vertex of the mesh: a point on the top of the object.
glm::vec3 topOf(const engine::Mesh& mesh) {
    glm::vec3 top(0.0f);
    bool first = true;
    for (const glm::vec3& v : mesh.vertices)
        if (first || v.y > top.y) {
            top = v;
            first = false;
        }
    return top;
}

} // namespace

std::shared_ptr<const engine::Mesh> levelMeshFor(const std::string& sceneName) {
    auto& cache = meshCache();
    auto it = cache.find(sceneName);
    if (it != cache.end())
        return it->second;
    auto mesh = std::make_shared<const engine::Mesh>(buildLevelMesh(sceneName));
    cache.emplace(sceneName, mesh);
    return mesh;
}

std::shared_ptr<engine::NavGraph> levelGraphFor(const std::string& sceneName) {
    auto& cache = graphCache();
    auto it = cache.find(sceneName);
    if (it != cache.end())
        return it->second;
    auto graph = std::make_shared<engine::NavGraph>();
    graph->setSource(*levelMeshFor(sceneName));
    graph->scan();
    cache.emplace(sceneName, graph);
    return graph;
}

LevelSceneObjects buildLevelScene(const std::string& sceneName) {
    LevelSceneObjects parts;
    const std::shared_ptr<const engine::Mesh> mesh = levelMeshFor(sceneName);

    // The level manager comes first: every other level part reads it when created.
    engine::GameObject* managerObject = engine::GameObject::create("LevelManager");
    parts.levelManager = managerObject->addComponent<LevelManager>();
    parts.levelManager->flatLocation = isFlatLevelMesh(sceneName);

    // The level object.
    parts.level = engine::GameObject::create("Level");
    parts.level->setLayer(0);
    auto* collider = parts.level->addComponent<engine::MeshCollider>();
    collider->setMesh(mesh);
    auto* renderer = parts.level->addComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->lookRole = engine::LookRole::Ground;
    renderer->setSharedMaterial(engine::Material::make(sceneName + "_Main", levelMeshColorRGBA(sceneName)));

    parts.spawnPoint = engine::GameObject::create("PlayerSpawnPoint", parts.level);
    parts.spawnPoint->transform().setLocalPosition(topOf(*mesh));

    // The scale controller, after the level manager.
    engine::GameObject* scaleObject = engine::GameObject::create("LevelScaleController");
    parts.scaleController = scaleObject->addComponent<LevelScaleController>();
    parts.scaleController->levelGo = &parts.level->transform();
    parts.scaleController->playerSpawnPoint = &parts.spawnPoint->transform();
    parts.scaleController->cachedGraph = levelGraphFor(sceneName);
    parts.scaleController->levelScale = 1.f;

    // The main camera, looking at the object from above and behind.
    engine::GameObject* cameraObject = engine::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    parts.camera = cameraObject->addComponent<engine::Camera>();
    cameraObject->transform().setPosition(glm::vec3(0.0f, 25.0f, -40.0f));
    cameraObject->transform().lookAt(glm::vec3(0.0f));

    return parts;
}
