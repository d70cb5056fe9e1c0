#pragma once
// Everything a scene editor would hold: the build's scenes (the boot scene,
// then the level scenes in build order) and the templates they instantiate.
namespace engine {
class World;
}

// Registers the build's scenes with the world and every template with the
// template registry. Safe to call more than once per world.
void registerContent(engine::World& world);
