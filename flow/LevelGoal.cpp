/*
 * Applies goal score changes, re-elects the leader after each one and ends the level once an actor
 * has enough points. A change counts only in the manager's game stage, and EndLevel leaves that
 * stage, so no score moves afterwards. Bots, player and camera are reached through the shared
 * links, each tested before use because it may be unset.
 */
#include "flow/LevelGoal.h"

#include <algorithm>

#include "actors/BaseActor.h"
#include "flow/LevelManager.h"
#include "platform/services/Log.h"

LevelGoal::LevelGoal(eLevelGoal goalType_, int goalAmount_) : goalType(goalType_), goalAmount(goalAmount_) {
    aliveActors.reserve(8);
}

bool LevelGoal::isPlayer(const BaseActor* actor) {
    return actor && links.player && links.player() == actor;
}

void LevelGoal::ChangeGoalPointsOfActor(BaseActor* actor, eLevelGoal eGoalType, int amount) {
    if (eGoalType != goalType)
        return;
    LevelManager* manager = LevelManager::Instance();
    if (!manager || manager->LevelStage() != eLevelStage::game)
        return;
    if (!actor || !actor->isAlive()) {
        engine::Log::warning("LevelGoal: a goal score change without a live actor is ignored");
        return;
    }

    actor->setLevelGoalScore(actor->levelGoalScore() + amount);
    // Comes before the end check, so the crown already matches the final score when EndLevel runs.
    UpdateLeader();

    // With goalAmount 10, a score of 8 raised by 3 becomes 11 and ends the level.
    if (actor->levelGoalScore() >= goalAmount && goalType != eLevelGoal::killAll) {
        const bool won = isPlayer(actor);
        if (!won && links.followActor)
            links.followActor(actor->transform());
        manager->EndLevel(won, false, false);
    }
}

void LevelGoal::UpdateLeader() {
    aliveActors.clear();
    if (links.aliveBots)
        for (BaseActor* bot : links.aliveBots())
            if (bot && bot->isAlive())
                aliveActors.push_back(bot);
    if (links.player)
        if (BaseActor* player = links.player(); player && player->isAlive())
            aliveActors.push_back(player);
    if (aliveActors.empty())
        return;

    // Highest score first; on equal scores bots keep their order and the
    // player, listed last, comes after them.
    std::stable_sort(aliveActors.begin(), aliveActors.end(), [](const BaseActor* a, const BaseActor* b) {
        return a->levelGoalScore() > b->levelGoalScore();
    });

    BaseActor* first = aliveActors.front();
    // An unchanged leader keeps the crown without it being switched off and on.
    if (leader.get() == first)
        return;
    if (BaseActor* old = leader.get())
        old->EnableCrown(false);
    leader = first;
    first->EnableCrown(true);
}
