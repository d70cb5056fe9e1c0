/*
 * Follows one match from its first frame to its end screen, then turns the result into lines of
 * text. Update notes the start time, the player and the last living length, stops the clock at the
 * level's end, and calls freeze once a win or lose screen is active. freeze fills a Summary from
 * the leaderboard, the tracker, the store and these noted values, and Lines formats it. The
 * running, stopped and shown flags are set once and not cleared here, so one component covers one
 * match.
 */
#include "ui/MatchSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Player.h"
#include "bots/Bot.h"
#include "config/CurrentLevel.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Store.h"
#include "platform/ui/Text.h"
#include "stats/PlayerTracker.h"
#include "ui/CanvasController.h"
#include "ui/Leaderboard.h"
#include "ui/MatchDisplay.h"

namespace {

// The name a worm goes by on the leaderboard.
std::string shownName(BaseActor* actor) {
    if (!actor)
        return {};
    // The player and the bots have names of their own; another kind of actor falls back to its
    // object's name, and a null actor gives an empty one.
    if (dynamic_cast<Player*>(actor))
        return Leaderboard::kPlayerName;
    if (auto* bot = dynamic_cast<Bot*>(actor))
        return bot->botName;
    return actor->gameObject().name();
}

bool shownNow(engine::GameObject* screen) {
    return screen && screen->activeInHierarchy();
}

} // namespace

std::string MatchSummary::Ordinal(int place) {
    // The last two digits are tested first because 11, 12 and 13 take "th": 112 gives lastTwo 12
    // and stays "112th", while 21 gives last 1 and becomes "21st".
    const int lastTwo = place % 100, last = place % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

std::string MatchSummary::Clock(double seconds) {
    // Adding a half before the floor rounds to the nearest second: 59.5 becomes 60 and shows as
    // "1:00". A negative time is clamped to 0.
    const long whole = static_cast<long>(std::floor(std::max(0.0, seconds) + 0.5));
    char text[24];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::vector<std::string> MatchSummary::Lines(const Summary& s) {
    std::vector<std::string> lines;
    lines.push_back(s.place > 0 ? Ordinal(s.place) + " PLACE" : std::string("NO PLACE"));
    lines.push_back("LENGTH " + std::to_string(s.length) +
                    (s.newBest ? "  NEW BEST!" : "  BEST " + std::to_string(s.bestLength)));
    lines.push_back("KILLS " + std::to_string(s.kills) + "   FOOD " + std::to_string(s.food) + "   TIME " +
                    Clock(s.seconds));
    // A killer's tail or a crash is worded as a predicate and gets "Your worm" in front; the other
    // causes are whole sentences and stand alone. A win has three lines, a loss four.
    if (!s.won)
        lines.push_back(s.killedBy.empty() && s.cause != "crashed" ? s.cause : "Your worm " + s.cause);
    return lines;
}

void MatchSummary::Awake() {
    Instance = this;
}

void MatchSummary::OnDestroy() {
    // Cleared only while it still points here, so an instance that has taken over in the meantime
    // is kept.
    if (Instance.get() == this)
        Instance = nullptr;
}

void MatchSummary::Update() {
    LevelManager* level = LevelManager::Instance();
    if (!level)
        return;
    const double now = engine::World::current().time().time();
    const eLevelStage stage = level->LevelStage();
    // A pause counts as part of the match, so a match first seen while paused still starts its
    // clock.
    if (stage == eLevelStage::game || stage == eLevelStage::pause) {
        if (!clockRunning_) {
            clockRunning_ = true;
            start_ = now;
        }
        // The player is kept after its object goes inactive at death, for its killer.
        if (Player* player = Player::Instance.get())
            player_ = player;
        Player* player = player_.get();
        // The length is left alone while the worm is dead or waiting on a second chance, since the
        // tail count may then no longer be that of the living worm.
        if (player && !player->IsDead() && !player->resurrectionInvis)
            lastLength_ = MatchDisplay::PlayerLength();
    }
    // The clock stops before the end screens are checked below, so the time is ready even when the
    // screen shows in the same frame.
    if (stage == eLevelStage::levelEnd && clockRunning_ && !clockStopped_) {
        clockStopped_ = true;
        end_ = now;
    }
    CanvasController* screens = CanvasController::Instance.get();
    if (!shown_ && screens && (shownNow(screens->winScreenUI) || shownNow(screens->loseScreenUI)))
        freeze();
}

// Runs once, from Update, which has already checked that the canvas controller exists.
void MatchSummary::freeze() {
    shown_ = true;
    CanvasController* screens = CanvasController::Instance.get();
    Summary s;
    s.won = shownNow(screens->winScreenUI);
    // The leaderboard's place counts from 0; without a board the place stays 0 and the line reads
    // NO PLACE.
    if (Leaderboard* board = Leaderboard::Instance.get())
        s.place = board->_playerPlace + 1;
    s.length = lastLength_;
    IPlayerStats& stats = PlayerTracker::GetTracker("PLAYER").LevelStats();
    s.kills = stats.WormsKilled();
    s.food = stats.CollectedFood();
    s.seconds = clockStopped_ ? end_ - start_ : 0.0;

    engine::Store& store = engine::Store::shared();
    // The old best is read before the new one is stored. Equalling it is no new best: 12 against a
    // stored 12 shows "BEST 12" and writes nothing.
    const int best = store.getInt(kBestLengthKey, 0);
    s.newBest = s.length > best;
    s.bestLength = std::max(best, s.length);
    if (s.newBest)
        store.setInt(kBestLengthKey, s.length);

    if (!s.won) {
        Player* player = player_.get();
        // Dead for good, or lying dead while a second chance was turned down.
        const bool died =
            player && (player->IsDead() || player->resurrectionInvis || !player->gameObject().activeSelf());
        // A killer counts only if the player is dead at the end; otherwise the loss is put down to
        // the goal or the match's end.
        BaseActor* killer = died ? player->killedBy.get() : nullptr;
        const CurrentLevel* level = CurrentLevel::get();
        // The leader is blamed only when the player did not die and someone else leads.
        BaseActor* leader = level ? level->goalLeader() : nullptr;
        if (killer) {
            s.killedBy = shownName(killer);
            s.cause = "ran into " + s.killedBy + "'s tail";
        } else if (died) {
            s.cause = "crashed";
        } else if (leader && leader != player) {
            s.cause = shownName(leader) + " reached the goal first";
        } else {
            s.cause = "The match is over";
        }
    }
    summary_ = s;

    const std::vector<std::string> lines = Lines(s);
    // Texts beyond the last line are emptied, and lines beyond the last text are dropped.
    const std::vector<engine::Text*>& texts = s.won ? winLines : loseLines;
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            texts[i]->text = i < lines.size() ? lines[i] : std::string();
}
