/*
 * Picks the goal and its amount from play counts, and looks up a scene's bot progression together
 * with how often that scene was played. Both histories are static, so all records share them, and
 * each is kept in the store as one JSON text. Goal choice and scene lookup reread their history
 * first, whereas the amount calculation and the two methods that count a play load it only if this
 * run has not done so yet. Counting a play changes the copy in memory and then writes the whole
 * history back.
 */
#include "config/GoalAndProgressionSettings.h"

#include <algorithm>
#include <cstdint>

#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace {

// The texts must equal goalName in the document exactly, since CalculateGoalAmount searches by
// them. A goal without a name here, such as killAll, has no amount and yields 0 there.
const char* progressionNameOf(eLevelGoal goal) {
    switch (goal) {
    case eLevelGoal::collectPoints:
        return "points";
    case eLevelGoal::collectShrooms:
        return "shrooms";
    case eLevelGoal::collectDigs:
        return "dig";
    case eLevelGoal::collectSwords:
        return "swords";
    default:
        return nullptr;
    }
}

// Returns a pointer into the counter, so the caller can raise the count in place. A value that
// matches no case gives null.
LevelGoalWithPlayedTimes* counterOf(PlayedGoalsCounter& counter, eLevelGoal goal) {
    switch (goal) {
    case eLevelGoal::collectPoints:
        return &counter.points;
    case eLevelGoal::collectShrooms:
        return &counter.shrooms;
    case eLevelGoal::collectDigs:
        return &counter.dig;
    case eLevelGoal::collectSwords:
        return &counter.swords;
    case eLevelGoal::killAll:
        return &counter.killAll;
    }
    return nullptr;
}

// The record stored under key, when there is one and it decodes; stored text
// that does not decode is logged and reported as absent.
template <class R> bool loadStored(const char* key, R& out) {
    engine::Store& store = engine::Store::shared();
    if (!store.hasKey(key))
        return false;
    bool decoded = false;
    // Decoding goes into a local record, so out keeps its earlier contents on failure.
    // LoadSavedGoalsData relies on this: its fresh counter stays fresh.
    R stored = engine::fromJson<R>(store.getString(key), &decoded);
    if (!decoded) {
        engine::Log::error(std::string("GOALS_AND_SCENES: the stored \"") + key +
                           "\" does not decode; the history starts again from fresh values");
        return false;
    }
    out = std::move(stored);
    return true;
}

template <class R> void store(const char* key, const R& record) {
    engine::Store& store = engine::Store::shared();
    store.setString(key, engine::toJson(record));
    store.flush();
}

} // namespace

void GoalAndProgressionSettings::ForgetLoadedHistory() {
    playedTimesSave = PlayedTimesSave{};
    playedGoals = PlayedGoalsCounter{};
    playedGoalsLoaded = false;
    playedTimesLoaded = false;
}

// ---------------------------------------------------------------- goals

void GoalAndProgressionSettings::LoadSavedGoalsData() {
    // loadStored returns false both for a missing key and for undecodable text. Asking for the key
    // separately tells them apart, so a missing key causes no write here.
    const bool stored = engine::Store::shared().hasKey(kPlayedGoalsKey);
    PlayedGoalsCounter loaded;
    const bool decoded = loadStored(kPlayedGoalsKey, loaded);
    playedGoals = loaded;
    playedGoalsLoaded = true;
    // Stored text that does not decode is replaced by the fresh counter, so it
    // is reported once.
    if (stored && !decoded)
        SavePlayedGoal();
}

void GoalAndProgressionSettings::SavePlayedGoal() {
    store(kPlayedGoalsKey, playedGoals);
}

int GoalAndProgressionSettings::GetNextGoal() {
    LoadSavedGoalsData();
    // These pointers refer to the static playedGoals, so it must not be reloaded or reassigned
    // before the result is read.
    std::vector<const LevelGoalWithPlayedTimes*> candidates;
    if (points)
        candidates.push_back(&playedGoals.points);
    if (shrooms)
        candidates.push_back(&playedGoals.shrooms);
    if (dig)
        candidates.push_back(&playedGoals.dig);
    if (swords)
        candidates.push_back(&playedGoals.swords);
    if (killAll)
        candidates.push_back(&playedGoals.killAll);
    if (candidates.empty()) {
        engine::Log::warning(
            "GOALS_AND_SCENES: no goal is enabled past the tuned levels; the goal is killAll");
        return static_cast<int>(eLevelGoal::killAll);
    }
    // The order of the pushes above decides ties, which is why the sort must be stable. With
    // points played 2 times and shrooms and dig once each, shrooms is chosen.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LevelGoalWithPlayedTimes* a, const LevelGoalWithPlayedTimes* b) {
                         return a->playedTimes < b->playedTimes;
                     });
    // The result is the type held in the entry, which is part of the stored record, and not a
    // value derived from the flag.
    return static_cast<int>(candidates.front()->type);
}

int GoalAndProgressionSettings::CalculateGoalAmount(eLevelGoal goalType) const {
    const char* name = progressionNameOf(goalType);
    if (!name)
        return 0;
    // A const method can load here because the history is static and not part of this record.
    if (!playedGoalsLoaded)
        LoadSavedGoalsData();
    auto progression = std::find_if(goalProgressions.begin(), goalProgressions.end(),
                                    [&](const GoalProgression& p) { return p.goalName == name; });
    if (progression == goalProgressions.end()) {
        engine::Log::error(std::string("GOALS_AND_SCENES: no goal progression named \"") + name +
                           "\"; the goal amount is 0");
        return 0;
    }
    // No null check is needed: each goal that progressionNameOf names also has a counter.
    const int played = counterOf(playedGoals, goalType)->playedTimes;
    // 64-bit, so that large remote values cannot overflow before the clamp.
    const int64_t amount = static_cast<int64_t>(progression->initialAmountToCollect) +
                           static_cast<int64_t>(progression->progressionPerLevel) * played;
    // With initial 10, step 5 and maximum 20, one play gives 15, while three plays give 25, cut to
    // 20. A negative step never lowers the amount below the initial one, because this test comes
    // first. Past both tests the value lies between two ints, so the cast back is exact.
    if (amount < progression->initialAmountToCollect)
        return progression->initialAmountToCollect;
    if (amount > progression->maxProgress)
        return progression->maxProgress;
    return static_cast<int>(amount);
}

void GoalAndProgressionSettings::SavePlayedGoal(eLevelGoal goalType) {
    if (!playedGoalsLoaded)
        LoadSavedGoalsData();
    // A goal value without a counter raises nothing, but the history is still written.
    if (LevelGoalWithPlayedTimes* entry = counterOf(playedGoals, goalType))
        ++entry->playedTimes;
    SavePlayedGoal();
}

// ---------------------------------------------------------------- scenes

void GoalAndProgressionSettings::LoadPlayedTimesSave() {
    PlayedTimesSave loaded;
    playedTimesLoaded = true;
    if (loadStored(kPlayedTimesKey, loaded)) {
        playedTimesSave = std::move(loaded);
        // The loaded list must already be in playedTimesSave, because CheckForUpdates works on
        // that member. It also saves, so each successful load writes the store once.
        CheckForUpdates();
        return;
    }
    playedTimesSave = PlayedTimesSave{};
    // A scene listed twice gets two entries here. SavePlayedLevel raises both, so the first one,
    // which the lookup reads, has the full count.
    for (const LevelProgression& progression : progressions)
        playedTimesSave.nameAndPlayedTimes.push_back({progression.sceneName, 0});
    SavePlayedTimesSave();
}

void GoalAndProgressionSettings::CheckForUpdates() {
    auto& entries = playedTimesSave.nameAndPlayedTimes;
    for (const LevelProgression& progression : progressions) {
        // The search covers entries appended earlier in this loop, so a scene listed twice is
        // added once. Entries already present keep their counts.
        const bool stored =
            std::any_of(entries.begin(), entries.end(),
                        [&](const SceneNameAndPlayedTimes& e) { return e.name == progression.sceneName; });
        if (!stored)
            entries.push_back({progression.sceneName, 0});
    }
    SavePlayedTimesSave();
}

void GoalAndProgressionSettings::SavePlayedTimesSave() {
    store(kPlayedTimesKey, playedTimesSave);
}

std::pair<LevelProgression, int>
GoalAndProgressionSettings::GetProgressionSettingsAndPlayedTimes(const std::string& sceneName) {
    LoadPlayedTimesSave();
    auto progression = std::find_if(progressions.begin(), progressions.end(),
                                    [&](const LevelProgression& p) { return p.sceneName == sceneName; });
    if (progression == progressions.end()) {
        engine::Log::error("Progression not found by name");
        // front() on an empty vector is undefined, so the empty list is answered before the
        // fallback to the first entry.
        if (progressions.empty()) {
            engine::Log::warning("GOALS_AND_SCENES: the progressions list is empty; the bots of \"" +
                                 sceneName + "\" use the built-in progression");
            return {LevelProgression{}, 0};
        }
        return {progressions.front(), 0};
    }
    const auto& entries = playedTimesSave.nameAndPlayedTimes;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const SceneNameAndPlayedTimes& e) { return e.name == sceneName; });
    // Both parts are returned as copies, so later reloads do not affect the caller. Loading has
    // given every listed scene an entry, so the 0 only guards against reading past the end.
    return {*progression, entry == entries.end() ? 0 : entry->playedTimes};
}

void GoalAndProgressionSettings::SavePlayedLevel(const std::string& sceneName) {
    // The list loaded at this level's start; loaded now if this run has none
    // yet, so that a save never replaces the stored history by an empty list.
    if (!playedTimesLoaded)
        LoadPlayedTimesSave();
    // There is no break, because duplicate entries of a scene must rise together. A scene without
    // an entry is not added here; that happens only on loading.
    for (SceneNameAndPlayedTimes& entry : playedTimesSave.nameAndPlayedTimes)
        if (entry.name == sceneName)
            ++entry.playedTimes;
    SavePlayedTimesSave();
}
