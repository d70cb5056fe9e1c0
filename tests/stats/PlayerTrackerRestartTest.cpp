/*
 * Checks that a player's counts survive a restart, by running each game in a child process against
 * one data folder. A run hands back a single string with what it saw in memory, and the parent
 * compares that with the values it reads from the stored files. The tests follow totals from one
 * run into the next, the moment at which each key first appears in the store, and what remains
 * when a run ends without an orderly quit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "foundation/FoundationTestKit.h"
#include "stats/PlayerTracker.h"

using namespace engine;
using foundation_test::fileValue;
using foundation_test::runInChildProcess;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

// Lists worms, food, swords, mushrooms and digs in that order, which the expected strings below
// rely on. It is not a neutral look at total stats: reading a count that has no key yet stores its
// default.
std::string describe(IPlayerStats& s) {
    std::ostringstream out;
    out << s.WormsKilled() << "," << s.CollectedFood() << "," << s.CollectedSword() << ","
        << s.CollectedMushrooms() << "," << s.CollectedDig();
    return out.str();
}

// Each run of the game is a process of its own: a fresh World, the store
// opened on the data folder, the "PLAYER" tracker, some play, an orderly quit.
class PlayerTrackerRestartTest : public ::testing::Test {
protected:
    // Returns play's report from the child process; changes that play makes to captured variables
    // should not be counted on in the parent. The store is opened before the tracker is fetched,
    // so stored totals are there to be read, and world.quit() comes after play so that its changes
    // reach the files.
    template <class Play> std::string runGame(Play play) {
        return runInChildProcess([&] {
            LogCapture quiet;
            foundation_test::resetFoundationState();
            World world;
            Store::shared().open(dir.path());
            PlayerTracker& player = PlayerTracker::GetTracker("PLAYER");
            std::string report = play(player);
            world.quit();
            return report;
        });
    }

    // GoogleTest builds a new fixture for each test, so runs within one test share this folder
    // while separate tests do not.
    foundation_test::TempDir dir;
};

TEST_F(PlayerTrackerRestartTest, TotalsContinueFromTheStoredValuesAfterARestart) {
    std::string first = runGame([](PlayerTracker& player) {
        for (int i = 0; i < 3; ++i)
            player.TrackAction(EActionType::WormKilled);
        player.TrackAction(EActionType::FoodCollected);
        player.TrackAction(EActionType::FoodCollected);
        player.TrackAction(EActionType::SwordCollected);
        player.TrackAction(EActionType::MushroomsCollected);
        return describe(player.TotalStats());
    });
    EXPECT_EQ(first, "3,2,1,1,0");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TWK"), "int:3");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TFC"), "int:2");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TSC"), "int:1");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TMC"), "int:1");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TDC"), "int:0")
        << "read at the end of the run, so stored with its default";

    std::string second = runGame([](PlayerTracker& player) {
        // Taken before any action, so the totals can come from nowhere but the first run's files,
        // while the level counts start again at zero.
        std::string atStart = describe(player.TotalStats()) + "|" + describe(player.LevelStats());
        player.TrackAction(EActionType::WormKilled);
        player.TrackAction(EActionType::DigCollected);
        return atStart + "|" + describe(player.TotalStats());
    });
    // Worms go from 3 to 4 and digs from 0 to 1; the other totals stay as loaded.
    EXPECT_EQ(second, "3,2,1,1,0|0,0,0,0,0|4,2,1,1,1");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TWK"), "int:4");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TFC"), "int:2");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TSC"), "int:1");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TMC"), "int:1");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TDC"), "int:1");
}

TEST_F(PlayerTrackerRestartTest, KeysEnterTheStoreAtTheFirstUseOfTheirCounts) {
    std::string report = runGame([&](PlayerTracker& player) {
        // The tracker already exists here, so "empty" also shows that fetching it adds no keys.
        std::string before = Store::shared().keys().empty() ? "empty" : "keys";
        player.TrackAction(EActionType::SwordCollected);
        std::string after;
        // One digit per key in the listed order; the sword key _TSC is third, hence 00100.
        for (const char* suffix : {"_TWK", "_TFC", "_TSC", "_TMC", "_TDC"})
            after += Store::shared().hasKey(std::string("PLAYER") + suffix) ? "1" : "0";
        return before + " " + after;
    });
    // The sword count is read (its default 0 stored) and then raised; the
    // others stay out of the store until first used.
    EXPECT_EQ(report, "empty 00100");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TSC"), "int:1");
    // No value at all, unlike the "int:0" that a mere read would have left.
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TWK"), std::nullopt);
}

TEST_F(PlayerTrackerRestartTest, ChangesSinceTheLastPauseAreLostWhenTheProgramIsKilled) {
    // Spelled out instead of using runGame, because that ends with world.quit(), and here the last
    // change must not be saved.
    std::string report = runInChildProcess([&] {
        LogCapture quiet;
        foundation_test::resetFoundationState();
        World world;
        Store::shared().open(dir.path());
        PlayerTracker& player = PlayerTracker::GetTracker("PLAYER");
        player.TrackAction(EActionType::WormKilled);
        world.setApplicationPaused(true); // saved and committed here
        world.setApplicationPaused(false);
        player.TrackAction(EActionType::WormKilled); // killed before the next pause: only in memory
        return describe(player.TotalStats());
    });
    // Memory holds both kills, but the file keeps the 1 committed at the pause.
    EXPECT_EQ(report, "2,0,0,0,0");
    EXPECT_EQ(fileValue(dir.path(), "PLAYER_TWK"), "int:1");
}

} // namespace
