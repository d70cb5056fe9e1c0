#pragma once
// The special kinds of level as content: which level scenes are cloud
// levels (the food comes from a cloud) and which are prey levels (wandering
// preys instead of food), the cloud and prey templates, and the part of a
// level scene that sets the points generator's mode and adds the cloud or
// the "Preys" pool.
#include <string>
#include <vector>

struct LevelSceneObjects;
struct LevelActorObjects;
class CloudBot;

// Template names.
inline constexpr const char* kCloudTemplate = "FoodCloud";
inline constexpr const char* kPreyTemplate = "Prey";

enum class LevelKind { plain, cloud, prey };

// The kind of the level scene of that name (plain for any other name).
LevelKind levelKindOf(const std::string& sceneName);
// The cloud level scenes and the prey level scenes, in build order.
const std::vector<std::string>& cloudLevelSceneNames();
const std::vector<std::string>& preyLevelSceneNames();

// Registers the templates above (once; later calls do nothing).
void registerLevelModeTemplates();

// Sets the level's points generator to its mode and adds the cloud (cloud
// levels) or the "Preys" pool (prey levels). Call it from the level scene's
// builder after addBotsToLevel. Returns the cloud, or nullptr.
CloudBot* addLevelModeToLevel(const LevelSceneObjects& level, const LevelActorObjects& actors,
                              const std::string& sceneName);
