#pragma once
// Every call a level part makes into a part built apart from it goes through
// one of five link tables: LevelManager::links, LevelGoal::links,
// BotsController::links, Leaderboard::links and ActorLinks. The parts below
// the level flow (worms, power-ups, bots) do not know the parts that answer
// them, so the links are filled here, by the scene builders, right after they
// add the part that answers (where that part's first moment once filled them).
// Each link reaches its part through the part's Instance, so a link filled
// before its part exists, or after it has gone, answers as an empty one.
//
// The screens' own links (the screen switcher's, the off-screen arrows') are
// filled by those screen parts, which sit above the level flow.

// After the player's worm is added: the goal's player, the timed pause's wait
// for a worm out of play, the shroom effect on resuming.
void linkPlayer();
// After the object pool is added: the tail's segments from the pool and back,
// the food dropped where a tail part was lost, the player's swallowing of
// food and power-ups.
void linkPools();
// After the camera rig is added: the goal's camera that follows a winning bot.
void linkCamera();
// After the bots controller is added: spawning the bots, the living bots for
// the goal and the leaderboard, the leaderboard's scores and dead bots, a
// dropped prey's immunity.
void linkBots();
// After the power-up spawner is added: the power-up tuning the worms read and
// the player's plume.
void linkPowerUps();
// Before the screens are added: the level manager's subscription to the
// start button.
void linkStartButton();
// After the level's controllers (boosters, tutorial, task windows) are added.
void linkLevelControllers();
// At the end of a level scene's build: the per-match statistics reset.
void linkLevelStats();
