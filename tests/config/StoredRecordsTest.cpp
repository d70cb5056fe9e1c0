// Stored JSON that does not decode, under each of the three record keys:
// logged, treated as absent, and written again from fresh values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ConfigTestSupport.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"

using engine::LogLevel;

namespace {

// The loaded lists outlive a single record, so the test below has to reset them between passes.
class StoredRecordsTest : public orbit_test::ConfigTest {};

struct StoredKey {
    const char* key;
    // Reads the stored record as a level start does and returns what it answers.
    std::function<std::string()> use;
    // The text stored afterwards.
    const char* rewritten;
};

TEST_F(StoredRecordsTest, GarbageUnderARecordKeyIsTreatedAsAbsent) {
    addScenes({"Apple_abstract", "Banana_abstract"});
    LevelOrderAndScale order;
    order.defaultLevels = {{"Apple_abstract", 1.f}, {"Banana_abstract", 1.5f}};
    // Two goals are switched on, points and swords, so the next goal is a real choice between
    // them.
    GoalAndProgressionSettings settings;
    settings.progressions = {LevelProgression{}, LevelProgression{}};
    settings.progressions[0].sceneName = "Apple_abstract";
    settings.progressions[1].sceneName = "Banana_abstract";
    settings.points = settings.swords = true;

    // The lambdas hold order and settings by reference and are called again for every garbage
    // text, so both records must stay alive and unchanged until the loops end.
    const StoredKey keys[] = {
        {"OPENED_LEVELS_DATA",
         [&] { return order.GetCurrentSceneName(1) + " " + std::to_string(order.GetMaximumLevels()); },
         R"({"openedLevels":[{"name":"Apple_abstract","scale":1.0},{"name":"Banana_abstract","scale":1.5}]})"},
        {"PLAYED_TIMES_DATA",
         [&] {
             // Asking for Banana alone is enough to write the whole record: the text expected
             // below lists Apple as well.
             return std::to_string(settings.GetProgressionSettingsAndPlayedTimes("Banana_abstract").second);
         },
         R"({"nameAndPlayedTimes":[{"name":"Apple_abstract","playedTimes":0},)"
         R"({"name":"Banana_abstract","playedTimes":0}]})"},
        {"PLAYED_GOALS_DATA", [&] { return std::to_string(settings.GetNextGoal()); },
         R"({"points":{"playedTimes":0,"type":1},"shrooms":{"playedTimes":0,"type":2},)"
         R"("dig":{"playedTimes":0,"type":3},"swords":{"playedTimes":0,"type":4},)"
         R"("killAll":{"playedTimes":0,"type":5}})"},
    };
    // In the order of keys. Index 1 is Banana and also the highest index of two levels; Banana has
    // been played 0 times; with no goal played yet, points comes first, whose type is 1.
    const std::string answers[] = {"Banana_abstract 1", "0", "1"};
    // The first three are not complete JSON. The other four are valid JSON but not an object,
    // which has to fail in the same way and not pass as a record of defaults.
    const char* garbage[] = {"", "not json", "{\"openedLevels\":[", "[1,2,3]", "42", "null", "\"text\""};

    for (std::size_t k = 0; k < std::size(keys); ++k) {
        for (const char* text : garbage) {
            SCOPED_TRACE(std::string(keys[k].key) + " holding " + text);
            store().openInMemory();
            freshRun();
            // The text must be in place after the reset and before use(), because the first query
            // is what reads the store.
            store().setString(keys[k].key, text);
            // Clearing here keeps an error from an earlier pass from satisfying the check below.
            log.clear();
            EXPECT_EQ(keys[k].use(), answers[k]);
            EXPECT_TRUE(log.contains(LogLevel::Error,
                                     std::string("the stored \"") + keys[k].key + "\" does not decode"));
            EXPECT_EQ(store().getString(keys[k].key), keys[k].rewritten);
        }
        SCOPED_TRACE(std::string(keys[k].key) + " holding an integer");
        store().openInMemory();
        freshRun();
        // The key now holds a value of another type, not a bad text. It takes the same path: an
        // error is logged, and the integer gives way to the rewritten string.
        store().setInt(keys[k].key, 7);
        log.clear();
        EXPECT_EQ(keys[k].use(), answers[k]);
        EXPECT_TRUE(log.contains(LogLevel::Error, "does not decode"));
        EXPECT_EQ(store().getString(keys[k].key), keys[k].rewritten);
    }
}

} // namespace
