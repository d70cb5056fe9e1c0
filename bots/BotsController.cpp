/*
 * Builds the bots of a match from one template and later closes the level when the list of living
 * bots runs empty. InitBots limits the level's count, spawns and sets up the bots, then gathers
 * the living ones and hands over to the locator and, after a delay, the score routine. RemoveBot
 * works on the list InitBots fills. It shortens aliveBots but leaves spawnedBots alone, so a bot's
 * place there survives its death.
 */
#include "bots/BotsController.h"

#include <algorithm>
#include <string>

#include "bots/Bot.h"
#include "config/CurrentLevel.h"
#include "items/PointsGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

BotsController::BotsController() {
    aliveBots.reserve(7);
}

void BotsController::Awake() {
    Instance = this;
}

void BotsController::OnDestroy() {
    // Clears the shared reference only while it still points here, so a controller that has since
    // taken it over in Awake keeps it.
    if (Instance.get() == this)
        Instance.reset();
}

void BotsController::InitBots() {
    const CurrentLevel* level = CurrentLevel::get();
    botAmount = level ? level->levelSettings().botAmount : 0;
    if (botAmount > Bot::kMaxBots) {
        engine::Log::warning("BotsController: the level asks for " + std::to_string(botAmount) +
                                 " bots; layers 11 to 31 hold at most " + std::to_string(Bot::kMaxBots) +
                                 ", so " + std::to_string(Bot::kMaxBots) + " are spawned",
                             this);
        botAmount = Bot::kMaxBots;
    }
    if (botAmount < 0)
        botAmount = 0;
    if (!botHead.valid() && botAmount > 0) {
        engine::Log::error("BotsController: no bot template; no bot is spawned", this);
        botAmount = 0;
    }

    PointsGenerator* generator = PointsGenerator::Instance.get();
    for (int botIndex = 1; botIndex <= botAmount; ++botIndex) {
        // Without a generator, place keeps its default values and the bot is still spawned.
        PointsGenerator::PosRot place;
        if (generator)
            place = generator->GetRandomPosRotOnSurface(true);
        engine::GameObject* object = botHead.instantiate(place.position, place.rotation, &transform());
        Bot* bot = object ? object->getComponentInChildren<Bot>(true) : nullptr;
        if (!bot) {
            engine::Log::error("BotsController: the bot template has no Bot", this);
            // The number is used up even so: if the second bot fails, the names run Bot1, Bot3.
            continue;
        }
        bot->gameObject().setName("Bot" + std::to_string(botIndex));
        spawnedBots.emplace_back(bot);
        bot->InitNewBot(botIndex, botAmount);
    }

    aliveBots = engine::World::current().findObjectsOfType<Bot>();
    if (links.initLocator)
        links.initLocator();
    // At 0.1 seconds a bot, 7 bots give a wait of 0.7 seconds.
    startRoutine(StartScoresAfter(botAmount * Bot::kInitStagger));
}

engine::Routine BotsController::StartScoresAfter(double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (links.startScores)
        links.startScores();
}

void BotsController::RemoveBot(Bot* bot) {
    const auto it = std::find(aliveBots.begin(), aliveBots.end(), bot);
    // A bot already removed stops here, so a repeated call cannot end the level a second time.
    if (it == aliveBots.end())
        return;
    aliveBots.erase(it);
    if (aliveBots.empty())
        if (CurrentLevel* level = CurrentLevel::get())
            level->endLevel(true, false, false);
}
