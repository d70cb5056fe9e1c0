/*
 * Picks the player or a point ahead as the next goal, by the bot's place among the living and the
 * brain's age.
 */
#include "bots/SuicideBrain.h"

#include <algorithm>

#include "actors/Player.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"

SuicideBrain::SuicideBrain(engine::PathAgent* ai_, Bot* bot_) : BaseMovementBrain(ai_, bot_) {
    switchDirectionCooldown *= 0.25f;
    startTime = Now();
}

void SuicideBrain::ControlChoosingPoints() {
    ControlChoosingPointsWith(switchDirectionCooldown, 0.7f);
}

void SuicideBrain::ChooseNewPointToTravel(bool) {
    // Stays -1 without a controller or a list entry, which rules out the chase. The place is
    // looked up at each choice: at index 2 the chase starts after 6 s, and moving up to index 1
    // cuts that to 3 s.
    int place = -1;
    if (BotsController* controller = BotsController::Instance.get()) {
        const auto& alive = controller->aliveBots;
        const auto it = std::find(alive.begin(), alive.end(), bot);
        if (it != alive.end())
            place = static_cast<int>(it - alive.begin());
    }
    const bool holdsNothing = bot && bot->ActivePowerUps.empty();
    const Player* player = Player::Instance.get();
    if (place >= 0 && player && holdsNothing && place * kSecondsPerPlace < Now() - startTime)
        TravelTo(GetPoint(player->transform().position(), 1.f));
    else
        TravelTo(GetFrontPoint());
}
