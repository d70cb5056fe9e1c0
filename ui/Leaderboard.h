#pragma once
// The in-match leaderboard: four rows with the leading worms and their goal
// scores, and the player's own place in row 4 when the player is not among
// the first three. Twice a second during the game (and once more at the end
// of the level) it ranks the player, the living bots and the bots that died
// in this match, and fills the rows.
//
// The bots come from the bots controller through `links` (set by it when it
// exists); without it the board ranks the player and the dead bots only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/SharedTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class Leaderboard : public engine::Component {
public:
    using Entry = std::pair<std::string, int>;

    struct Links {
        // (name, GetScore()) of every living bot, in the bots controller's order.
        std::function<std::vector<Entry>()> aliveBots;
    };
    static inline Links links;

    static constexpr double kRefreshInterval = 0.5;
    static constexpr const char* kPlayerName = "You";

    // The board of the loaded level.
    static inline engine::Ref<Leaderboard> Instance;

    // ---- editor values ----
    // Goal icons (picture names).
    std::string berry, pepper, shroom, dig, sphere, mellon, pumpkin;
    engine::Text* namefield1 = nullptr;
    engine::Text* namefield2 = nullptr;
    engine::Text* namefield3 = nullptr;
    engine::Text* namefield4 = nullptr;
    engine::Text* scoreField1 = nullptr;
    engine::Text* scoreField2 = nullptr;
    engine::Text* scoreField3 = nullptr;
    engine::Text* scoreField4 = nullptr;
    engine::Image* icon1 = nullptr;
    engine::Image* icon2 = nullptr;
    engine::Image* icon3 = nullptr;
    engine::Image* icon4 = nullptr;
    // The place label of row 4.
    engine::Text* lastPlaceNumText1 = nullptr;

    // ---- run time ----
    // The row objects: for each name field, the parent of its parent.
    std::vector<engine::GameObject*> inGameFields;
    // Reused for the score texts.
    std::string sb;
    std::string playerName = kPlayerName;
    Entry playerData;
    // (name, score at death) of every bot that died in this match, in order of death.
    std::vector<Entry> _deadBotsData;
    // The ranking of the last rebuild.
    std::vector<Entry> _namesAndScores;
    // "/" and the goal amount, or empty for killAll.
    std::string collectToWin;
    int _playerPlace = 0;
    bool _fill = true;
    // Editor value: show the score texts.
    bool showScore = true;

    // Starts the periodic update (the bots controller, once its bots exist).
    void StartScoresRoutine();
    void SetupInGameIcons(eTaskType levelTaskType);
    // Shows or hides all four rows (shown only while the display is visible).
    void EnableInGameFields(bool enable);
    void CreateData();
    void FillInGameFields();

    // A shown row as the player sees it.
    struct ShownRow {
        std::string name;
        std::string score; // empty when the score text is hidden
        std::string place; // the place label (row 4 only)
    };
    std::vector<ShownRow> shownRows() const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ScoresRoutine();
    const std::string& scoreText(int score);
    engine::RoutineHandle scoresRoutine_;
};
