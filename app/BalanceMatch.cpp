#include "app/BalanceMatch.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "bots/BotsDebug.h"
#include "config/SharedTypes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Store.h"
#include "platform/ui/ButtonLookup.h"
#include "stats/PlayerTracker.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxBootSeconds = 30.0;
int wantedLevelNumber = 1;

eLevelStage currentStage() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->LevelStage() : eLevelStage::none;
}

// The name a player would read for this worm: the leaderboard's bot name,
// "You" for the player.
nlohmann::ordered_json shownName(BaseActor* actor) {
    if (!actor)
        return nullptr;
    if (actor == Player::Instance.get())
        return "You";
    if (Bot* bot = dynamic_cast<Bot*>(actor))
        return bot->botName;
    return nullptr;
}

} // namespace

void prepareBalanceMatch(int levelNumber) {
    wantedLevelNumber = levelNumber;
    engine::Store& store = engine::Store::shared();
    store.setInt(GameManager::kCurrentLevelKey, levelNumber - 1);
    store.setInt(GameManager::kLevelNumberKey, levelNumber);
    store.flush();
}

int runBalanceMatch(engine::World& world, const Options& options, volatile std::sig_atomic_t& stop) {
    auto stepOnce = [&] { world.step(kFrame); };
    double bootStart = world.time().time();
    while (!stop && currentStage() == eLevelStage::none && world.time().time() - bootStart < kMaxBootSeconds)
        stepOnce();
    GameManager* gm = GameManager::InstanceOrNull();
    if (currentStage() == eLevelStage::none || !gm) {
        std::fprintf(stderr, "orbit: the balance match did not reach a level\n");
        return 1;
    }
    // Past the end of the level order the index starts over: level number N
    // plays the scene at index (N - 1) modulo the order's length.
    const int levels = gm->levelOrderAndScale.GetMaximumLevels() + 1;
    const int wantedIndex = levels > 0 ? (wantedLevelNumber - 1) % levels : 0;
    if (GameManager::currentLevel != wantedIndex) {
        engine::Store::shared().setInt(GameManager::kCurrentLevelKey, wantedIndex);
        gm->SetLevel(0);
        const double waitStart = world.time().time();
        stepOnce();
        while (!stop && currentStage() != eLevelStage::menu && world.time().time() - waitStart < 5.0)
            stepOnce();
    }

    LevelManager* lm = LevelManager::Instance();
    if (!lm)
        return 1;
    bool ended = false, won = false;
    const int endToken = LevelManager::onLevelEnd.add([&](int, bool isComplete) {
        ended = true;
        won = isComplete;
    });

    for (int i = 0; i < 30 && !stop; ++i)
        stepOnce();
    for (int tries = 0; tries < 120 && !stop && currentStage() == eLevelStage::menu; ++tries) {
        engine::pressButton("StartGameButton");
        stepOnce();
    }
    if (currentStage() == eLevelStage::menu)
        lm->StartLevel();

    int playerLength = 0;
    bool declinedSecondChance = false;
    const double start = world.time().time();
    double endedAt = -1;
    // The end screen comes a moment after the level has ended: the match is
    // over when the stage turns to levelEnd, and the loop waits for the end
    // notification only to be sure of the result.
    while (!stop && !ended && world.time().time() - start < kMaxMatchSeconds) {
        if (world.time().frameCount() % 15 == 0) {
            for (const char* name :
                 {"CloseFirstTutorialButton", "CloseSecondTutorialButton", "NoThanksOnTimeUIButton"})
                engine::pressButton(name);
            if (currentStage() == eLevelStage::game && engine::pressButton("NoThanksSecondChanceButton"))
                declinedSecondChance = true;
        }
        stepOnce();
        if (endedAt < 0 && currentStage() == eLevelStage::levelEnd)
            endedAt = world.time().time();
        Player* player = Player::Instance.get();
        SnakeTail* tail = Player::_tail.get();
        if (player && !player->IsDead() && tail && endedAt < 0)
            playerLength = tail->PartsCount();
    }
    LevelManager::onLevelEnd.remove(endToken);
    const double seconds = (endedAt >= 0 ? endedAt : world.time().time()) - start;

    Player* player = Player::Instance.get();
    const bool playerDead = player && player->IsDead();
    int aliveBots = 0;
    if (BotsController* bots = BotsController::Instance.get())
        for (Bot* bot : bots->aliveBots)
            if (bot && !bot->IsDead())
                ++aliveBots;

    std::string end = "unfinished";
    nlohmann::ordered_json killer = nullptr;
    // A win with every bot dead is the bots controller's; any other win is
    // the player's goal score.
    if (ended && won)
        end = aliveBots == 0 ? "allBotsDead" : "goal";
    if (ended && !won) {
        // The player lost its life (for good, or it declined the second
        // chance), or a bot reached a collection goal first.
        const bool killed = playerDead || declinedSecondChance;
        end = killed ? "playerKilled" : "botGoal";
        if (killed && player)
            killer = shownName(player->killedBy.get());
    }

    nlohmann::ordered_json line;
    line["level"] = GameManager::CurrentLevelForSDKAndPlayer();
    line["seed"] = options.seed ? *options.seed : 0;
    line["scene"] = world.activeScene().name();
    line["goal"] = toString(lm->currentGoal);
    line["goalAmount"] = lm->currentGoalAmount;
    line["result"] = !ended ? "unfinished" : won ? "win" : "loss";
    line["end"] = end;
    line["killer"] = killer;
    line["seconds"] = nlohmann::ordered_json::parse(engine::toJsonNumber(static_cast<float>(seconds)));
    line["playerLength"] = playerLength;
    line["botsKilled"] = PlayerTracker::GetTracker("PLAYER").LevelStats().WormsKilled();
    line["bots"] = BotsDebug::BotCount();
    std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return 0;
}
