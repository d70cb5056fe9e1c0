#pragma once
// The in-match display's own texts, top right under the clock: the level
// number ("LEVEL 3"), the player's length in tail parts ("LENGTH 12") and the
// goal's progress: the player's goal score against the amount ("GOAL 7/20"),
// or on a kill-every-bot level the bots still alive against those the match
// started with ("BOTS LEFT 2/5"). It also tints the leaderboard row that
// shows the player. Texts are written only when they change. It reads the
// game and never changes a rule.
#include <string>

#include "config/SharedTypes.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
}

class MatchDisplay : public engine::Component {
public:
    // ---- editor values ----
    engine::Text* levelText = nullptr;
    engine::Text* lengthText = nullptr;
    engine::Text* goalText = nullptr;

    static std::string LevelText(int levelNumber);
    static std::string LengthText(int tailParts);
    // botsLeft and botsAtStart are read on a killAll level only; a killAll
    // level without bots (the first, a tutorial) shows no goal text.
    static std::string GoalText(eLevelGoal goal, int playerScore, int goalAmount, int botsLeft,
                                int botsAtStart);

    // The player's tail parts now (0 without a player or tail).
    static int PlayerLength();
    // Bots alive now, and bots spawned for this match.
    static int BotsLeft();
    static int BotsAtStart();

    void Update() override;

private:
    void highlightPlayerRow();
};
