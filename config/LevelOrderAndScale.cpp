/*
 * Decides which scene and scale belong to a level index, using an order that is loaded on the
 * first query and then held in static state for the rest of the run. Loading takes the stored
 * order and merges it with the remote one, or starts from the remote one when nothing usable is
 * stored, and saves the result either way. Only scenes found in the current world, other than the
 * boot scene, can be in the order. The world's scenes and bootScene must therefore be set before
 * the first query, as later changes to them are not picked up.
 */
#include "config/LevelOrderAndScale.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/core/World.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The entries of `levels` whose scene is in the build, in their order.
std::vector<LevelNameAndScale> inBuild(const std::vector<LevelNameAndScale>& levels,
                                       const std::vector<std::string>& sceneNames) {
    std::vector<LevelNameAndScale> kept;
    for (const LevelNameAndScale& level : levels)
        if (!level.name.empty() && level.name != LevelOrderAndScale::bootScene &&
            contains(sceneNames, level.name))
            kept.push_back(level);
    return kept;
}

// currentLevel when it indexes the order, else 0 (with an error line).
std::size_t checkedIndex(int currentLevel, std::size_t count, const char* query) {
    if (currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < count)
        return static_cast<std::size_t>(currentLevel);
    engine::Log::error(std::string("LEVEL_ORDER: ") + query + ": level index " +
                       std::to_string(currentLevel) + " is outside the level order of " +
                       std::to_string(count) + " levels; answering for index 0");
    // Index 0 exists because both callers deal with an empty order before they ask.
    return 0;
}

} // namespace

std::vector<std::string> LevelOrderAndScale::BuildSceneNames() {
    std::vector<std::string> names;
    // Without a current world the list is empty, so no level passes the build filter and an order
    // loaded at that moment becomes empty.
    engine::World* world = engine::World::currentOrNull();
    if (!world)
        return names;
    for (int i = 0; i < world->sceneCount(); ++i) {
        const std::string path = world->scenePathByBuildIndex(i);
        // A path such as "Scenes/Level3.unity" gives "Level3", the form that level entries are
        // compared with. A scene without a path is listed under its own name.
        names.push_back(path.empty() ? world->sceneNameByBuildIndex(i)
                                     : std::filesystem::path(path).stem().string());
    }
    return names;
}

std::vector<LevelNameAndScale>
LevelOrderAndScale::PlayableLevels(const std::vector<LevelNameAndScale>& levels) {
    return inBuild(levels, BuildSceneNames());
}

void LevelOrderAndScale::ForgetLoadedOrder() {
    inited = false;
    openedLevels = OpenedLevels{};
}

std::string LevelOrderAndScale::GetCurrentSceneName(int currentLevel) {
    LoadOpenedLevelsData();
    const auto& levels = openedLevels.openedLevels;
    if (levels.empty()) {
        engine::World* world = engine::World::currentOrNull();
        return world ? world->activeScene().name() : std::string();
    }
    return levels[checkedIndex(currentLevel, levels.size(), "GetCurrentSceneName")].name;
}

float LevelOrderAndScale::GetCurrentSceneScale(int currentLevel, bool isCreatedOnLevel) {
    // Loading comes before the early return, so the order is reconciled and saved even when the
    // level plays unscaled.
    LoadOpenedLevelsData();
    if (isCreatedOnLevel)
        return 1.f;
    const auto& levels = openedLevels.openedLevels;
    if (levels.empty()) {
        engine::Log::warning(
            "LEVEL_ORDER: GetCurrentSceneScale: the level order is empty; the level plays unscaled");
        return 1.f;
    }
    return levels[checkedIndex(currentLevel, levels.size(), "GetCurrentSceneScale")].scale;
}

int LevelOrderAndScale::GetMaximumLevels() {
    LoadOpenedLevelsData();
    // The cast comes before the subtraction: an empty order gives -1, where an unsigned size would
    // wrap around.
    return static_cast<int>(openedLevels.openedLevels.size()) - 1;
}

void LevelOrderAndScale::LoadOpenedLevelsData() {
    if (inited)
        return;
    // Set before any work, so the load is attempted once per run, even if the stored text does not
    // decode.
    inited = true;
    const std::vector<std::string> sceneNames = BuildSceneNames();
    engine::Store& store = engine::Store::shared();
    if (store.hasKey(kOpenedLevelsKey)) {
        bool decoded = false;
        OpenedLevels stored = engine::fromJson<OpenedLevels>(store.getString(kOpenedLevelsKey), &decoded);
        if (decoded) {
            openedLevels = std::move(stored);
            CheckForUpdatesLevels();
            return;
        }
        engine::Log::error(std::string("LEVEL_ORDER: the stored \"") + kOpenedLevelsKey +
                           "\" does not decode; the level order starts again from the remote order");
    }
    openedLevels.openedLevels = inBuild(defaultLevels, sceneNames);
    SaveOpenedLevels();
}

void LevelOrderAndScale::CheckForUpdatesLevels() {
    const std::vector<std::string> sceneNames = BuildSceneNames();
    const std::vector<LevelNameAndScale> remote = inBuild(defaultLevels, sceneNames);
    std::vector<LevelNameAndScale>& opened = openedLevels.openedLevels;

    // Entries are compared by name and scale together, so a changed scale counts as a new entry.
    // If A at scale 1 is stored and the remote order has A at scale 2, this loop appends the new A
    // and the erase below removes the old one.
    for (const LevelNameAndScale& level : remote)
        if (std::find(opened.begin(), opened.end(), level) == opened.end())
            opened.push_back(level);

    // Runs before the sort, so every remaining entry has a place in the remote order and the
    // search there always succeeds.
    std::erase_if(opened, [&](const LevelNameAndScale& level) {
        return std::find(remote.begin(), remote.end(), level) == remote.end() ||
               !contains(sceneNames, level.name) || level.name.empty() || level.name == bootScene;
    });

    // Play order follows the remote order: each entry sorts at the place of
    // the first remote entry of its scene; equal places keep their order.
    auto placeInRemote = [&](const LevelNameAndScale& level) {
        return std::find_if(remote.begin(), remote.end(),
                            [&](const LevelNameAndScale& r) { return r.name == level.name; }) -
               remote.begin();
    };
    // Appended entries are still at the end at this point. With B and C stored and a remote order
    // of A, B, C, the list is B, C, A before the sort and A, B, C after it.
    std::stable_sort(opened.begin(), opened.end(),
                     [&](const LevelNameAndScale& a, const LevelNameAndScale& b) {
                         return placeInRemote(a) < placeInRemote(b);
                     });

    SaveOpenedLevels();
}

void LevelOrderAndScale::SaveOpenedLevels() {
    engine::Store& store = engine::Store::shared();
    store.setString(kOpenedLevelsKey, engine::toJson(openedLevels));
    store.flush();
}
