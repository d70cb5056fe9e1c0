/*
 * Builds the display's strings from live game state every frame and hands them to their texts. The
 * string builders take plain numbers and the counters read the static instances of the player, the
 * bots controller and the leaderboard; Update joins the two, then tints the player's row. A
 * missing tail or bots controller counts as 0, so Update can run before those objects exist.
 */
#include "ui/MatchDisplay.h"

#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "bots/BotsController.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/Leaderboard.h"

namespace {

// The player's leaderboard row stands out in gold; the others stay white.
const glm::vec4 kPlayerRowColour{1.f, 0.86f, 0.35f, 1.f};
const glm::vec4 kRowColour{1.f, 1.f, 1.f, 1.f};

// A null text is skipped, so each label may be left unset in the editor.
void write(engine::Text* text, const std::string& value) {
    if (text && text->text != value)
        text->text = value;
}

} // namespace

std::string MatchDisplay::LevelText(int levelNumber) {
    return "LEVEL " + std::to_string(levelNumber);
}

std::string MatchDisplay::LengthText(int tailParts) {
    return "LENGTH " + std::to_string(tailParts);
}

std::string MatchDisplay::GoalText(eLevelGoal goal, int playerScore, int goalAmount, int botsLeft,
                                   int botsAtStart) {
    // Without this case a level with no bots would read BOTS LEFT 0/0.
    if (goal == eLevelGoal::killAll && botsAtStart == 0)
        return std::string();
    if (goal == eLevelGoal::killAll)
        return "BOTS LEFT " + std::to_string(botsLeft) + "/" + std::to_string(botsAtStart);
    return "GOAL " + std::to_string(playerScore) + "/" + std::to_string(goalAmount);
}

int MatchDisplay::PlayerLength() {
    SnakeTail* tail = Player::_tail.get();
    return tail ? tail->PartsCount() : 0;
}

int MatchDisplay::BotsLeft() {
    BotsController* bots = BotsController::Instance.get();
    return bots ? static_cast<int>(bots->aliveBots.size()) : 0;
}

int MatchDisplay::BotsAtStart() {
    BotsController* bots = BotsController::Instance.get();
    return bots ? static_cast<int>(bots->spawnedBots.size()) : 0;
}

void MatchDisplay::Update() {
    write(levelText, LevelText(GameManager::CurrentLevelForSDKAndPlayer()));
    write(lengthText, LengthText(PlayerLength()));
    LevelManager* level = LevelManager::Instance();
    Player* player = Player::Instance.get();
    // Without a level manager the goal text keeps its last value; with one but no player, the
    // score counts as 0.
    if (level) {
        const int score = player ? player->levelGoalScore() : 0;
        write(goalText,
              GoalText(level->currentGoal, score, level->currentGoalAmount, BotsLeft(), BotsAtStart()));
    }
    highlightPlayerRow();
}

void MatchDisplay::highlightPlayerRow() {
    Leaderboard* board = Leaderboard::Instance.get();
    if (!board)
        return;
    engine::Text* names[4] = {board->namefield1, board->namefield2, board->namefield3, board->namefield4};
    for (engine::Text* name : names) {
        if (!name)
            continue;
        // The tinted image sits two parents above the name text: name, box, row. A missing parent
        // or image skips only that row.
        engine::Transform* box = name->transform().parent();
        engine::Transform* row = box ? box->parent() : nullptr;
        engine::Image* image = row ? row->gameObject().getComponent<engine::Image>() : nullptr;
        if (!image)
            continue;
        // The row is found by its shown text, so the tint follows the player as places change. The
        // other rows are set back to white on each pass, or a row the player has left would stay
        // gold.
        image->color = name->text == board->playerName ? kPlayerRowColour : kRowColour;
    }
}
