/*
 * Hands out worm names from two shuffled queues and makes numbered ones once a queue is empty.
 * Enabling fills the queues from the asset and disabling empties them, while the asset's lists
 * stay filled and serve as the source of the numbered names.
 */
#include "bots/BotNames.h"

#include "foundation/ListExtention.h"
#include "platform/services/Log.h"

void BotNames::Awake() {
    Instance = this;
}

void BotNames::OnDestroy() {
    // Clears the shared reference only if it still points here, so a newer pool that has taken
    // over is kept.
    if (Instance.get() == this)
        Instance.reset();
}

void BotNames::OnEnable() {
    male.clear();
    female.clear();
    extraNames_ = 0;
    if (!namesSettings) {
        engine::Log::warning("BotNames: no names asset; the bots get numbered names", this);
        return;
    }
    // Shuffles the asset's own lists in place and then copies them, so taking names from a queue
    // removes nothing from the asset. Enabling again refills both queues, and earlier names can
    // come back.
    ListExtention::Shuffle(namesSettings->maleNames);
    ListExtention::Shuffle(namesSettings->femaleNames);
    male.assign(namesSettings->maleNames.begin(), namesSettings->maleNames.end());
    female.assign(namesSettings->femaleNames.begin(), namesSettings->femaleNames.end());
}

void BotNames::OnDisable() {
    male.clear();
    female.clear();
}

std::string BotNames::GetRandomName(bool isMale) {
    std::deque<std::string>& queue = isMale ? male : female;
    if (!queue.empty()) {
        std::string name = queue.front();
        queue.pop_front();
        return name;
    }
    ++extraNames_;
    const std::vector<std::string>* list =
        namesSettings ? (isMale ? &namesSettings->maleNames : &namesSettings->femaleNames) : nullptr;
    std::string name;
    if (list && !list->empty()) {
        // With three names, extras 1 to 3 give each name with 2, and extra 4 gives i = 3, the
        // first name with 3. The counter is shared by both lists, so mixed requests skip entries
        // but never repeat an index.
        const size_t i = static_cast<size_t>(extraNames_ - 1);
        // "Name 2", "Name 3" ...: the list's names again, numbered by round.
        name = (*list)[i % list->size()] + " " + std::to_string(2 + static_cast<int>(i / list->size()));
    } else {
        name = "Worm " + std::to_string(extraNames_);
    }
    engine::Log::warning("BotNames: the " + std::string(isMale ? "male" : "female") +
                             " names are used up; handing out \"" + name + "\"",
                         this);
    return name;
}
