#pragma once
// The player's worm, its tail, the food and the worm colours as content: the
// templates the level scene and the pools instantiate, and the part of every
// level scene that holds the player, its tail, the camera rig, the pools, the
// food generator, the skins controller and the worm colours.
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Material.h"

struct LevelSceneObjects;
class ActorMaterialsController;
class CameraController;
class ObjectPooler;
class Player;
class PointsGenerator;
class SkinsController;
class SnakeTail;
class WormsMaterialsSO;

namespace engine {
class GameObject;
}

// Template names.
inline constexpr const char* kPlayerWormTemplate = "PlayerWorm";
inline constexpr const char* kBodyPartTemplate = "BodyPart";
inline constexpr const char* kDigOutFxTemplate = "DigOutFx";
// The food templates, by the names the general settings' pointsPrefabName uses.
inline constexpr const char* kFoodTemplateNames[] = {"spherePoint", "berry", "pumpkin", "watermelon"};

// Registers the templates above (once; later calls do nothing).
void registerActorTemplates();

// The worm colours: at least twelve clearly different materials, shared by
// every level of the run.
std::shared_ptr<WormsMaterialsSO> wormColours();
// The colour each worm colour material has in the content, in the palette the
// settings choose.
std::vector<glm::vec4> wormColourDefaults();
// The sixteen worm colours of a palette (safe: the colour-blind-safe one), in
// the order of the materials.
std::vector<glm::vec4> wormPalette(bool safe);
// The colour each of these materials has in a palette, in their order (a
// material that is no worm colour keeps its colour; the list is shuffled in play).
std::vector<glm::vec4> wormColoursFor(const std::vector<engine::MaterialPtr>& materials, bool safe);
// The colour of the default food.
glm::vec4 foodColour();
// The colour of the food template of that name (one of kFoodTemplateNames);
// the default food's for another name.
glm::vec4 foodColourOf(const std::string& foodName);
// The colour of the preys of a prey level.
glm::vec4 preyColour();
// Recolours the worm colour materials (and the level's restorer) for the
// palette the settings choose.
void applyWormPalette(bool safe);

struct LevelActorObjects {
    Player* player = nullptr;
    SnakeTail* tail = nullptr;
    CameraController* cameraController = nullptr;
    // Level parts built later add their PoolInfo entries to it before the
    // scene's construction ends (it is also ObjectPooler::Instance from here on).
    ObjectPooler* pool = nullptr;
    PointsGenerator* pointsGenerator = nullptr;
    SkinsController* skins = nullptr;
    ActorMaterialsController* colours = nullptr;
};

// Adds the player's side of a level scene to the common level contents. Call
// it from the level scene's builder right after buildLevelScene.
LevelActorObjects addPlayerToLevel(const LevelSceneObjects& level, const std::string& sceneName);
