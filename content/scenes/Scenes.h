#pragma once
// The build's scenes, built by code: the boot scene first (build index 0),
// then the ten level scenes of the built-in level order, then the extra
// level scenes ("Island_abstract", a cloud level, and "Stump_abstract", a
// prey level) that only a remote level order plays.
#include <string>
#include <vector>

namespace engine {
class World;
}

inline constexpr const char* kBootSceneName = "Boot";

// The level scene names in build order.
const std::vector<std::string>& levelSceneNames();

// Registers the boot scene and the level scenes with the world, in build order.
void registerScenes(engine::World& world);
