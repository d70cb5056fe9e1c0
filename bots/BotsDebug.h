#pragma once
// Debug operations for the control protocol: kill a bot, give an item to a
// worm as a real pick-up, and the state of the bots and of the power-ups on
// the surface. Bots are numbered 0, 1, ... in spawn order (dead ones keep
// their number). Failures are reported through the error text, never thrown.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

class BaseActor;
class Bot;

struct BotDebugState {
    std::string name;
    bool alive = false;
    // GetScore(): the goal score, or the score at death.
    int score = 0;
    // Tail parts.
    int tail = 0;
    glm::vec3 position{0.f};
};

struct PowerUpCounts {
    int sword = 0;
    int shroom = 0;
    int dig = 0;
};

class BotsDebug {
public:
    // Bots spawned in this match (0 outside a match).
    static int BotCount();
    // The bot of that spawn number, or nullptr.
    static Bot* BotAt(int index);
    // The bot dies as by a contact (its Die). False (with the reason) for a
    // number out of range or a bot already dead.
    static bool KillBot(int index, std::string* error = nullptr);
    // Gives an item to a worm through the real pick-up: the item is placed
    // inside the worm's eating trigger just ahead of its mouth, so that at
    // the next physics step the worm's own contact takes it, and it flies to
    // the worm and is credited (and counted in the statistics) as anything
    // eaten or taken. (A worm digging through the object, or the player
    // between a fake death and its resurrection, takes nothing.) item: "food1", "food2", "food3"
    // (food of 1, 1.5 and 2 times the unit size, worth 1, 2 and 3), "sword",
    // "shroom", "dig", "prey" (a prey placed on the surface just ahead of
    // the head, eaten by its own touch at the next physics step). A pool
    // with none left (or a level without preys) lends a fresh one that is
    // removed once it is used.
    static bool GiveItem(BaseActor& actor, const std::string& item, std::string* error = nullptr);
    static bool GivePrey(BaseActor& actor, std::string* error = nullptr);
    // The prey template's name.
    static constexpr const char* kPreyTemplateName = "Prey";
    static bool GiveItemToBot(int index, const std::string& item, std::string* error = nullptr);
    // Every bot of the match in spawn order.
    static std::vector<BotDebugState> BotsState();
    // Swords, shrooms and digs lying on the surface (not taken by a worm).
    static PowerUpCounts PowerUpsOnSurface();
};
