#pragma once
// Spawns the level's bots when the match starts, keeps the list of bots
// still alive, and ends the level as a win when the last of them dies.
//
// Bots are placed at random surface places at least 8 units from the player;
// bot k runs its set-up k × 0.1 seconds after the spawn, and the
// leaderboard's score routine starts with the last of them. A level row
// asking for more than 21 bots gets 21 (layers 11 to 31 hold one bot each).
//
// The off-screen locator is reached through `links` (set by it when it
// exists); the leaderboard through Leaderboard::Instance.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

class Bot;

class BotsController : public engine::Component {
public:
    struct Links {
        // The off-screen locator's Init (LocatorManager), once the bots exist.
        std::function<void()> initLocator;
        // The leaderboard (Leaderboard.Instance): starts its score refreshes
        // once the bots exist, and keeps a dead bot's name and score.
        std::function<void()> startScores;
        std::function<void(const std::string& name, int score)> botDied;
    };
    static inline Links links;

    static inline engine::Ref<BotsController> Instance;

    // The bot template (a Bot somewhere in its hierarchy).
    engine::Template botHead;
    // Bots spawned in this match.
    int botAmount = 0;
    // The bots still alive, in spawn order.
    std::vector<Bot*> aliveBots;
    // Every bot of the match in spawn order, dead ones included.
    std::vector<engine::Ref<Bot>> spawnedBots;

    BotsController();

    // Called by the level manager when the match starts.
    void InitBots();
    // Called by a dying bot; the last one ends the level as a win.
    void RemoveBot(Bot* bot);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine StartScoresAfter(double seconds);
};
