/*
 * Settles one scale for the level object and applies it when the component wakes. Awake takes the
 * manager's scale or the editor value, replaces unusable numbers, clamps the rest and hands the
 * result to ApplyScale. ApplyScale then either installs the cached graph or resizes the objects
 * and installs a newly scanned one.
 */
#include "config/LevelScaleController.h"

#include "config/CurrentLevel.h"
#include "config/TuningBounds.h"
#include "platform/services/JsonRecord.h"

#include <cmath>
#include <string>

#include "platform/core/Transform.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgent.h"
#include "platform/services/Log.h"

LevelScaleController* LevelScaleController::Instance() {
    return instance_.get();
}

void LevelScaleController::ResetForNewRun() {
    // Instance() returns null from here until the next Awake sets it.
    instance_.reset();
}

void LevelScaleController::Awake() {
    instance_ = this;

    float scale = levelScale;
    if (!CurrentLevel::createdOnLevel(false)) {
        if (const CurrentLevel* manager = CurrentLevel::get())
            scale = manager->scale();
        else
            engine::Log::warning("LevelScaleController: no level manager; the editor scale is used", this);
    }
    // A scale that is not a positive number would collapse or mirror the
    // level object; such a level plays unscaled.
    if (!std::isfinite(scale) || scale <= 0.f) {
        engine::Log::warning("LevelScaleController: the level scale " + std::to_string(scale) +
                                 " is not a positive number; the level plays unscaled",
                             this);
        scale = 1.f;
    }
    // Only positive finite values get here: 25 becomes 10, and 0.02 becomes 0.1.
    if (scale < kMinLevelScale || scale > kMaxLevelScale) {
        const float bounded = scale < kMinLevelScale ? kMinLevelScale : kMaxLevelScale;
        engine::Log::warning("LevelScaleController: the level scale " + engine::toJsonNumber(scale) +
                                 " is outside [" + engine::toJsonNumber(kMinLevelScale) + ", " +
                                 engine::toJsonNumber(kMaxLevelScale) + "]; " +
                                 engine::toJsonNumber(bounded) + " is used",
                             this);
        scale = bounded;
    }
    // Stored before scaling, so readers going through Instance() get the corrected value, not the
    // raw one.
    levelScale = scale;
    ApplyScale(scale);
}

void LevelScaleController::ApplyScale(float scale) {
    // The exact comparison also catches unusable scales, which Awake has already turned into 1.
    if (scale == 1.f) {
        if (cachedGraph)
            engine::PathAgent::setGraph(cachedGraph);
        return;
    }
    if (!levelGo) {
        engine::Log::warning("LevelScaleController: no level object to scale", this);
        if (cachedGraph)
            engine::PathAgent::setGraph(cachedGraph);
        return;
    }

    // Must come before the resize: the spawn point takes the player's place, is carried along as a
    // child of the level object, and then gives the player the new position. With the level at the
    // origin, x = 3 and scale 2 put both at x = 6.
    if (playerSpawnPoint && player)
        playerSpawnPoint->setPosition(player->position());
    // The cached graph stays as built, for the next unscaled load of the
    // scene; the scaled level walks on a graph of its own.
    auto graph = std::make_shared<engine::NavGraph>();
    const glm::vec3 offset = cachedGraph ? cachedGraph->offset() : levelGo->position();
    if (cachedGraph)
        graph->setRotation(cachedGraph->rotation());

    levelGo->setLocalScale(scale);
    if (invisMesh)
        invisMesh->setLocalScale(levelGo->localScale());
    if (player && playerSpawnPoint)
        player->setPosition(playerSpawnPoint->position());

    if (fixMesh)
        graph->setSource(*fixMesh);
    else if (cachedGraph)
        graph->setSource(cachedGraph->source());
    graph->setScale(scale);
    graph->setOffset(offset);
    // The scan needs the source, rotation, scale and offset set above, and agents receive the
    // graph only once it is done.
    graph->rescan();
    engine::PathAgent::setGraph(graph);
}
