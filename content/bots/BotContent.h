#pragma once
// The bots and the power-ups as content: the templates their controllers and
// pools instantiate, and the part of every level scene that holds the bots
// controller, the name pool, the power-up spawner and their pools.
struct LevelSceneObjects;
struct LevelActorObjects;
class BotNames;
class BotsController;
class PowerUpsSpawner;

// Template names.
inline constexpr const char* kBotWormTemplate = "BotWorm";
inline constexpr const char* kBotPartTemplate = "BotPart";
inline constexpr const char* kSwordTemplate = "Sword";
inline constexpr const char* kShroomTemplate = "Shroom";
inline constexpr const char* kDigTemplate = "Dig";

// Registers the templates above (once; later calls do nothing).
void registerBotTemplates();

struct LevelBotObjects {
    BotsController* controller = nullptr;
    BotNames* names = nullptr;
    PowerUpsSpawner* powerUps = nullptr;
};

// Adds the bots' side of a level scene: the bots controller, the name pool,
// the power-up spawner, the pools "BotParts", "Swords", "Shrooms" and "Dig",
// and plume mode for the player. Call it from the level scene's builder
// right after addPlayerToLevel.
LevelBotObjects addBotsToLevel(const LevelSceneObjects& level, const LevelActorObjects& actors);
