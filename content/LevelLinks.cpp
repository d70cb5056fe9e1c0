/*
 * Fills the link tables with small lambdas that forward a call to the part able to answer it. A
 * lambda finds its target when it is called, through an Instance, a component on the object passed
 * in, or a static function, so no pointer to a part is stored here. Filling a table again just
 * replaces the lambdas, which lets each new level run these functions once more. With the target
 * absent, a command does nothing and a query gives a neutral answer: false, null, an empty list
 * or, for the tutorial, "completed".
 */
#include "content/LevelLinks.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/ActorLinks.h"
#include "actors/CameraController.h"
#include "actors/LosePartsFromPlume.h"
#include "actors/Player.h"
#include "actors/PlumeController.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "bots/PreyBot.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "items/BasePowerUp.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "items/PoolObject.h"
#include "items/PowerUpsSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "stats/PlayerTracker.h"
#include "ui/Leaderboard.h"
#include "ui/LevelBoosterController.h"
#include "ui/StartGameButton.h"
#include "ui/TaskWindowController.h"
#include "ui/TutorialController.h"

void linkPlayer() {
    // A null Instance stays null through the cast, so the goal must be ready for having no player.
    LevelGoal::links.player = [] { return static_cast<BaseActor*>(Player::Instance.get()); };
    LevelManager::links.startPlayerShroomEffect = [](float seconds) {
        if (Player* player = Player::Instance.get())
            player->SetupShroomEffectOnTime(seconds);
    };
    // False when there is no player or it is dead, so a wait on this link is only held up by a
    // living worm whose resurrectionInvis is set.
    LevelManager::links.playerAway = [] {
        const Player* player = Player::Instance.get();
        return player && !player->IsDead() && player->resurrectionInvis;
    };
}

void linkPools() {
    ActorLinks& actors = ActorLinks::get();
    // An empty optional means there is no pooler at all. Otherwise the optional holds the pooler's
    // own answer unchanged, so a caller has to test the optional first and the pointer in it
    // second.
    actors.spawnFromPool = [](std::string_view pool, const glm::vec3& position,
                              const glm::quat& rotation) -> std::optional<engine::GameObject*> {
        ObjectPooler* pooler = ObjectPooler::Instance.get();
        if (!pooler)
            return std::nullopt;
        return pooler->SpawnFromPool(pool, position, rotation);
    };
    // Without a pooler the object is left exactly as it was, neither hidden nor destroyed here.
    actors.returnToPool = [](engine::GameObject& object) {
        if (ObjectPooler* pooler = ObjectPooler::Instance.get())
            pooler->ReturnToPool(&object);
    };
    actors.dropFood = [](const glm::vec3& position, const glm::quat& rotation) {
        if (PointsGenerator* generator = PointsGenerator::Instance.get())
            generator->PlacePointOnPosition(position, rotation);
    };
    // The score is credited by the pooled object once its move to the mouth is started here; a
    // point without a PoolObject is ignored and brings nothing.
    actors.swallowPoint = [](engine::GameObject& point, BaseActor& worm, const glm::vec3& mouth, int score) {
        if (PoolObject* pooled = point.getComponent<PoolObject>())
            pooled->MoveToActorThenAddScore(mouth, &worm, score, score);
    };
    // The power-up is returned at once, while its activation is left to the pooled object's move
    // to the mouth. Null tells the worm that the object carries no BasePowerUp.
    actors.takePowerUp = [](engine::GameObject& object, BaseActor& worm,
                            const glm::vec3& mouth) -> HeldPowerUp* {
        BasePowerUp* powerUp = object.getComponent<BasePowerUp>();
        if (PoolObject* pooled = object.getComponent<PoolObject>())
            pooled->MoveToActorThenActivatePowerUp(mouth, &worm, powerUp);
        return powerUp;
    };
}

void linkCamera() {
    LevelGoal::links.followActor = [](engine::Transform& actor) {
        if (CameraController* camera = CameraController::Instance.get())
            camera->ChangeTarget(actor);
    };
}

void linkBots() {
    LevelManager::links.spawnBots = [] {
        if (BotsController* controller = BotsController::Instance.get())
            controller->InitBots();
    };
    // Builds a new list on each call, so the caller can walk it while aliveBots changes. The
    // pointers are not owned and should not be kept beyond the moment.
    LevelGoal::links.aliveBots = [] {
        std::vector<BaseActor*> out;
        if (BotsController* controller = BotsController::Instance.get())
            for (Bot* bot : controller->aliveBots)
                out.push_back(bot);
        return out;
    };
    BotsController::links.startScores = [] {
        if (Leaderboard* board = Leaderboard::Instance.get())
            board->StartScoresRoutine();
    };
    // Takes the name and score instead of the bot, so the entry does not depend on a bot that is
    // going away. Nothing here filters repeats: two calls make two entries.
    BotsController::links.botDied = [](const std::string& name, int score) {
        if (Leaderboard* board = Leaderboard::Instance.get())
            board->_deadBotsData.emplace_back(name, score);
    };
    ActorLinks::get().makePreyImmune = [](engine::GameObject& prey, double seconds) {
        if (PreyBot* bot = prey.getComponent<PreyBot>())
            bot->SetImmuneFor(seconds);
    };
    // Entries come in the order of aliveBots, not by score, and the player is not among them.
    // Scores are those of the moment of the call.
    Leaderboard::links.aliveBots = [] {
        std::vector<Leaderboard::Entry> out;
        if (BotsController* controller = BotsController::Instance.get())
            for (Bot* bot : controller->aliveBots)
                out.emplace_back(bot->botName, bot->GetScore());
        return out;
    };
}

void linkPowerUps() {
    // Until the spawner's first frame the actors decode the tuning themselves.
    ActorLinks::get().powerUpSettings = []() -> const PowerUpsSO* {
        // The address points into the spawner itself, so it is good only while that spawner lives;
        // ask again instead of storing it.
        PowerUpsSpawner* spawner = PowerUpsSpawner::Instance.get();
        return spawner && spawner->settingsDecoded ? &spawner->powerUpSettings : nullptr;
    };
    // Plume mode for the player: its ribbon and its loss of segments.
    ActorLinks::get().createPlayerPlume = [](Player& player, const glm::vec4& color) {
        PlumeController::CreateFor(player, color);
        LosePartsFromPlume::AddTo(player);
    };
}

void linkStartButton() {
    // The level manager subscribes to the start button when it is enabled,
    // before any screen component wakes.
    LevelManager::links.subscribeStartButton = [](std::function<void()> start) {
        // A level manager that has gone (a world torn down without its callbacks) is skipped.
        engine::Ref<LevelManager> owner(LevelManager::Instance());
        // The id returned here is what unsubscribeStartButton expects, so the subscriber must keep
        // it. The handler holds the level manager that was current at subscription and tests it at
        // each press; a later level manager does not revive an old handler.
        return StartGameButton::onGameStartButton.add([owner, start] {
            if (owner)
                start();
        });
    };
    LevelManager::links.unsubscribeStartButton = [](int id) {
        StartGameButton::onGameStartButton.remove(id);
    };
}

void linkLevelControllers() {
    ActorLinks::get().boosterActive = [](eBoosterType booster) {
        return LevelBoosterController::IsActive(booster);
    };
    // A level without a tutorial counts as having completed it; answering false would leave such a
    // level waiting for something that cannot happen.
    LevelManager::links.tutorialCompleted = [] {
        const TutorialController* tutorial = TutorialController::Instance.get();
        return !tutorial || tutorial->tutorialCompleted;
    };
    LevelManager::links.startTutorial = [] {
        if (TutorialController* tutorial = TutorialController::Instance.get())
            tutorial->StartTutorial();
    };
    LevelManager::links.fillTaskWindow = [](eLevelGoal goal, int amount) {
        if (TaskWindowController* controller = TaskWindowController::Instance.get())
            controller->FillCorrectWindow(goal, amount);
    };
}

void linkLevelStats() {
    // Needs no Instance check, since the reset is a static call that works with no tracker in the
    // scene.
    LevelManager::links.resetLevelStats = [] { PlayerTracker::ResetAllLevelStats(); };
}
