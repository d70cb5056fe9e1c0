/*
 * Ranks the player and the bots and writes the result into four rows of texts. StartScoresRoutine
 * fixes the goal suffix and starts a coroutine, which on each round rebuilds _namesAndScores
 * through CreateData and, in the game and level-end stages, has FillInGameFields copy it to the
 * screen. Awake must have run before, since it finds the row objects that are hidden as worms die.
 * Fields not set in the editor are skipped.
 */
#include "ui/Leaderboard.h"

#include <algorithm>

#include "actors/Player.h"
#include "config/CurrentLevel.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/MatchSummary.h"
#include "ui/UIDisablerForCreatives.h"

namespace {

void setText(engine::Text* field, const std::string& text) {
    if (field)
        field->text = text;
}

void showObject(engine::Text* field, bool on) {
    if (field)
        field->gameObject().setActive(on);
}

} // namespace

void Leaderboard::Awake() {
    Instance = this;
    sb.reserve(16);
    playerName = kPlayerName;
    inGameFields.clear();
    for (engine::Text* name : {namefield1, namefield2, namefield3, namefield4}) {
        engine::GameObject* row = nullptr;
        if (name && name->gameObject().parent())
            row = name->gameObject().parent()->parent();
        if (!row)
            engine::Log::warning("Leaderboard: a name field without a row object", this);
        // A missing row is stored as null rather than left out, so that index i still belongs to
        // name field i + 1.
        inGameFields.push_back(row);
    }
}

void Leaderboard::OnDestroy() {
    // Another board may already have taken over Instance; clearing it then would lose the new one.
    if (Instance.get() == this)
        Instance.reset();
}

void Leaderboard::StartScoresRoutine() {
    // Prepared before the routine starts because the score texts use it: with a goal of 10, a
    // score of 3 reads "3/10"; for killAll it reads just "3". Without a level the suffix is "/0".
    const CurrentLevel* level = CurrentLevel::get();
    if (level && level->goal() == eLevelGoal::killAll)
        collectToWin.clear();
    else
        collectToWin = "/" + std::to_string(level ? level->goalAmount() : 0);
    // Stops the earlier routine, so that two never refresh the board side by side.
    if (scoresRoutine_.isRunning())
        stopRoutine(scoresRoutine_);
    scoresRoutine_ = startRoutine(ScoresRoutine());
}

engine::Routine Leaderboard::ScoresRoutine() {
    for (;;) {
        if (!_fill)
            co_return;
        if (!UIDisablerForCreatives::UIVisible)
            co_await engine::NextFrame{};
        CreateData();
        const eLevelStage stage = CurrentLevel::stage();
        if (stage == eLevelStage::levelEnd) {
            FillInGameFields();
            // The final ranking stays on screen: after one more wait the loop sees the cleared
            // flag and ends.
            _fill = false;
        } else if (stage == eLevelStage::game) {
            FillInGameFields();
        }
        co_await engine::WaitSeconds{kRefreshInterval};
    }
}

// Builds the ranking as living worms by falling score, then dead bots by falling score. Example:
// You 3, living A 5, dead B 7. Ascending gives You, A, B; moving the dead first gives B, You, A;
// reversing gives A, You, B, so _playerPlace is 1. The reversal also turns ties around: a living
// bot with the player's score ranks above the player.
void Leaderboard::CreateData() {
    _namesAndScores.clear();
    Player* player = Player::Instance.get();
    playerData = Entry(playerName, player ? player->GetScore() : 0);
    _namesAndScores.push_back(playerData);
    if (links.aliveBots)
        for (const Entry& bot : links.aliveBots())
            _namesAndScores.push_back(bot);
    _namesAndScores.insert(_namesAndScores.end(), _deadBotsData.begin(), _deadBotsData.end());

    std::stable_sort(_namesAndScores.begin(), _namesAndScores.end(),
                     [](const Entry& a, const Entry& b) { return a.second < b.second; });
    const auto isDead = [this](const Entry& e) {
        return std::find(_deadBotsData.begin(), _deadBotsData.end(), e) != _deadBotsData.end();
    };
    // Dead first (false < true on "absent from the dead"), each group still ascending.
    std::stable_sort(_namesAndScores.begin(), _namesAndScores.end(),
                     [&](const Entry& a, const Entry& b) { return isDead(a) && !isDead(b); });
    std::reverse(_namesAndScores.begin(), _namesAndScores.end());

    // The search succeeds because playerData was added above; the place counts from 0.
    const auto it = std::find(_namesAndScores.begin(), _namesAndScores.end(), playerData);
    _playerPlace = static_cast<int>(it - _namesAndScores.begin());
}

// Returns a reference to the shared buffer sb, which the next call overwrites, so the text must be
// used before then.
const std::string& Leaderboard::scoreText(int score) {
    sb.clear();
    sb += std::to_string(score);
    sb += collectToWin;
    return sb;
}

void Leaderboard::FillInGameFields() {
    // The 1 added is the player, who is counted even when no bots are linked.
    const int alive = (links.aliveBots ? static_cast<int>(links.aliveBots().size()) : 0) + 1;
    const int count = static_cast<int>(_namesAndScores.size());
    engine::Text* names[] = {namefield1, namefield2, namefield3};
    engine::Text* scores[] = {scoreField1, scoreField2, scoreField3};

    for (int row = 0; row < 3; ++row) {
        // A row beyond the number of living worms keeps its last text. With two alive, rows 0 and
        // 1 are written and row 2 is left alone, then hidden below. Row 0 is always filled from
        // the leader.
        if (row > 0 && alive < row + 1)
            continue;
        if (row >= count)
            continue;
        setText(names[row], _namesAndScores[row].first);
    }
    if (showScore) {
        for (int row = 0; row < 3; ++row) {
            if ((row > 0 && alive < row + 1) || row >= count)
                continue;
            setText(scores[row], scoreText(_namesAndScores[row].second));
        }
    } else {
        for (engine::Text* score : scores)
            showObject(score, false);
    }

    // Outside the first three, the player takes row 4 with the real place: index 5 is labelled as
    // place 6. Otherwise that row shows whoever is fourth.
    if (_playerPlace > 2 && _playerPlace < count) {
        const Entry& mine = _namesAndScores[_playerPlace];
        setText(namefield4, mine.first);
        if (showScore)
            setText(scoreField4, scoreText(mine.second));
        else
            showObject(scoreField4, false);
        setText(lastPlaceNumText1, MatchSummary::Ordinal(_playerPlace + 1));
    } else {
        if (alive > 3 && count > 3)
            setText(namefield4, _namesAndScores[3].first);
        if (!showScore)
            showObject(scoreField4, false);
        else if (alive > 3 && count > 3)
            setText(scoreField4, scoreText(_namesAndScores[3].second));
        setText(lastPlaceNumText1, "4th");
    }

    // Hides rows from the bottom up: with two alive, rows 3 and 2 go. Nothing in this method shows
    // them again; EnableInGameFields does that.
    if (alive <= 3)
        for (int row = static_cast<int>(inGameFields.size()) - 1; row >= alive; --row)
            if (engine::GameObject* field = inGameFields[row])
                field->setActive(false);
}

void Leaderboard::SetupInGameIcons(eTaskType levelTaskType) {
    engine::Image* icons[] = {icon1, icon2, icon3, icon4};
    if (levelTaskType == eTaskType::killAll) {
        for (engine::Image* icon : icons)
            if (icon)
                icon->setEnabled(false);
        return;
    }
    // Stays null for goal types not listed below, and the icons are then left as they are.
    const std::string* sprite = nullptr;
    switch (levelTaskType) {
    case eTaskType::berry:
        sprite = &berry;
        break;
    case eTaskType::watermellon:
        sprite = &mellon;
        break;
    case eTaskType::pumpkin:
        sprite = &pumpkin;
        break;
    case eTaskType::sphere:
        sprite = &sphere;
        break;
    case eTaskType::shroom:
        sprite = &shroom;
        break;
    case eTaskType::dig:
        sprite = &dig;
        break;
    case eTaskType::sword:
        sprite = &pepper;
        break;
    default:
        break;
    }
    if (!sprite)
        return;
    for (engine::Image* icon : icons)
        if (icon) {
            icon->sprite = *sprite;
            // Needed because an earlier killAll setup may have switched the icons off.
            icon->setEnabled(true);
        }
}

void Leaderboard::EnableInGameFields(bool enable) {
    // Asking for the rows while the interface is hidden hides them instead.
    for (engine::GameObject* field : inGameFields)
        if (field)
            field->setActive(enable && UIDisablerForCreatives::UIVisible);
}

std::vector<Leaderboard::ShownRow> Leaderboard::shownRows() const {
    std::vector<ShownRow> rows;
    const engine::Text* names[] = {namefield1, namefield2, namefield3, namefield4};
    const engine::Text* scores[] = {scoreField1, scoreField2, scoreField3, scoreField4};
    for (std::size_t i = 0; i < inGameFields.size() && i < 4; ++i) {
        // Hidden rows are left out, so a position in the result need not be the row's number on
        // the board.
        if (!inGameFields[i] || !inGameFields[i]->activeInHierarchy())
            continue;
        ShownRow row;
        if (names[i])
            row.name = names[i]->text;
        // A switched-off score object still holds its old text; leaving the score empty tells the
        // two cases apart.
        if (scores[i] && scores[i]->gameObject().activeInHierarchy())
            row.score = scores[i]->text;
        if (i == 3 && lastPlaceNumText1)
            row.place = lastPlaceNumText1->text;
        rows.push_back(std::move(row));
    }
    return rows;
}
