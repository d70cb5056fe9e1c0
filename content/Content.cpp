#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "platform/core/World.h"

void registerContent(engine::World& world) {
    if (world.sceneCount() > 0)
        return;
    registerScenes(world);
    // Scenes and templates join here as their parts land.
}
