#include "content/scenes/Scenes.h"

#include "content/LevelLinks.h"
#include "content/actors/ActorContent.h"
#include "content/bots/BotContent.h"
#include "content/bots/LevelModeContent.h"
#include "content/meshes/LevelMeshes.h"
#include "content/scenes/LevelScene.h"
#include "content/screens/DisplayWidgets.h"
#include "content/screens/LevelScreens.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

void buildBootScene(engine::Scene&) {
    engine::GameObject* object = engine::GameObject::create("GameManager");
    GameManager* manager = object->addComponent<GameManager>();
    manager->useUIDisabler = false;

    // The analytics and advertisement bridge.
    addEventsSenderToBoot();
}

} // namespace

const std::vector<std::string>& levelSceneNames() {
    return allLevelMeshNames();
}

void registerScenes(engine::World& world) {
    world.registerScene(kBootSceneName, std::string("Scenes/") + kBootSceneName + ".scene", buildBootScene);
    for (const std::string& name : levelSceneNames())
        world.registerScene(name, "Scenes/Levels/" + name + ".scene", [name](engine::Scene&) {
            const LevelSceneObjects level = buildLevelScene(name);
            const LevelActorObjects actors = addPlayerToLevel(level, name);
            // The bots, the power-ups and plume mode.
            addBotsToLevel(level, actors);
            // A cloud level's food cloud, a prey level's preys.
            addLevelModeToLevel(level, actors, name);
            // The screens canvas and the level's screen-side controllers.
            const LevelScreensObjects screens = addScreensToLevel(level, name);
            // The off-screen arrows, praise, clock, recording switch and finish effects.
            addDisplayWidgetsToLevel(level, actors, screens);
            // Each match starts its per-match statistics afresh.
            linkLevelStats();
        });
}
