// The bots' names: the content's lists, unique names within a match, fresh
// shuffles for the next match, and names when a list runs dry.
#include <set>
#include <string>
#include <vector>

#include "bots/BotNames.h"
#include "bots/BotsTestFixture.h"
#include "content/bots/BotNamesList.h"

namespace orbit_test {
namespace {

// Compares the names worn by the spawned bots, and those drawn straight from BotNames, with the
// content's lists. Names leave a queue as they are handed out, so the tests depend on how many
// bots a match has already named.
class BotNamesTest : public BotsFixture {
protected:
    std::vector<std::string> namesOfTheMatch() {
        std::vector<std::string> out;
        // Keeps the spawn order, which the comparison of two matches relies on.
        for (Bot* b : spawned())
            out.push_back(b->botName);
        return out;
    }
};

TEST_F(BotNamesTest, TheListsHoldAtLeastThirtyDifferentNamesEach) {
    const auto names = botNamesSettings();
    for (const std::vector<std::string>* list : {&names->maleNames, &names->femaleNames}) {
        const std::set<std::string> distinct(list->begin(), list->end());
        EXPECT_EQ(distinct.size(), list->size()) << "no name twice";
        EXPECT_GE(distinct.size(), 30u);
        for (const std::string& n : *list) {
            EXPECT_FALSE(n.empty());
            // size() counts bytes, so a name with accented letters may hold fewer than ten
            // characters.
            EXPECT_LE(n.size(), 10u) << n << " fits a leaderboard row";
        }
    }
}

TEST_F(BotNamesTest, NamesAreUniqueInAMatchAndShuffledAfreshForTheNext) {
    LevelRow row;
    // 21 stays below the minimum of 30 names per list, so the queue does not run dry.
    row.botAmount = 21;
    ASSERT_TRUE(bootMatch(row));
    const std::vector<std::string> first = namesOfTheMatch();
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 21u);
    const std::set<std::string> male(botNamesSettings()->maleNames.begin(),
                                     botNamesSettings()->maleNames.end());
    for (const std::string& n : first)
        EXPECT_TRUE(male.count(n)) << n << " is a male name of the list";

    // The retry reloads the scene: a new shuffle.
    world().loadScene(world().activeScene().name());
    runFrames(3);
    ASSERT_TRUE(startMatch());
    const std::vector<std::string> second = namesOfTheMatch();
    EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 21u);
    // Vectors compare in order: the same names in another sequence count as a new shuffle.
    EXPECT_NE(first, second);
}

TEST_F(BotNamesTest, ARunDryQueueStillHandsOutUniqueNames) {
    LevelRow row;
    // With no bots nothing has been drawn, so both queues are still full.
    row.botAmount = 0;
    ASSERT_TRUE(bootMatch(row));
    BotNames& names = *BotNames::Instance;
    const size_t female = names.female.size();
    std::set<std::string> handed;
    // Draws five more than the queue holds, for example 35 from 30. The set drops repeats, so its
    // size proves the extra names differ from the list's and from each other.
    for (size_t i = 0; i < female + 5; ++i)
        handed.insert(names.GetRandomName(false));
    EXPECT_EQ(handed.size(), female + 5);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "female names are used up"));
    // The male queue is untouched.
    EXPECT_EQ(names.male.size(), botNamesSettings()->maleNames.size());
}

} // namespace
} // namespace orbit_test
