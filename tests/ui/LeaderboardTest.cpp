// The in-match leaderboard on the real match screen: the ranking, the rows,
// the place label, the score suffix and the icons; and the player-name input.
#include <gtest/gtest.h>

#include "actors/Player.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/InputPlayerName.h"
#include "ui/Leaderboard.h"
#include "ui/ScreensFixture.h"
#include "ui/TaskWindowController.h"

namespace orbit_test {
namespace {

using Row = std::pair<std::string, std::string>; // name, score text

// Feeds the leaderboard a made-up field of bots and compares the rows it shows with the expected
// ranking. match() boots the level, enters the game stage, supplies living and dead bots and the
// player's score, and starts the board last, so the first fill already sees them. That fill
// happens at once, which is why tests read the rows without running frames. Later score changes
// appear with the next timed refresh.
class LeaderboardTest : public ScreensFixture {
protected:
    // Level number 2 in the game stage, with these living bots (name, score)
    // and dead bots, and the player's score. The bots are given to the board
    // as the bots controller would; none is spawned.
    void match(int playerScore, std::vector<Leaderboard::Entry> alive,
               std::vector<Leaderboard::Entry> dead = {}) {
        ASSERT_TRUE(bootToLevel(1, 2));
        runFrames(1);
        // The board fills no row in the menu stage, so the stage must be set before the routine
        // starts.
        levelManager()->setLevelStage(eLevelStage::game);
        screens().EnableInGameScreen();
        aliveBots = std::move(alive);
        // The board gets its living bots through this link. The function reads the fixture's
        // member when called, so that vector must stay valid for as long as the board refreshes.
        Leaderboard::links.aliveBots = [this] { return aliveBots; };
        board().Instance->_deadBotsData = std::move(dead);
        ASSERT_NE(Player::Instance.get(), nullptr);
        Player::Instance->setLevelGoalScore(playerScore);
        board().StartScoresRoutine();
    }
    Leaderboard& board() { return *Leaderboard::Instance.get(); }
    std::vector<Row> rows() {
        std::vector<Row> out;
        for (const Leaderboard::ShownRow& r : board().shownRows())
            out.emplace_back(r.name, r.score);
        return out;
    }
    // This is the label beside row four and gives the place of whoever stands there. With the
    // player third and Cid fourth it reads 4th, and when the player is moved down into row four it
    // shows the player's own place, such as 6th.
    std::string place() { return board().lastPlaceNumText1->text; }

    std::vector<Leaderboard::Entry> aliveBots;
};

TEST_F(LeaderboardTest, PlayerBelowTheTopThreeSitsInRowFourWithThePlace) {
    match(5, {{"Ann", 7}, {"Bob", 5}, {"Cid", 3}});
    EXPECT_EQ(rows(), (std::vector<Row>{{"Ann", "7"}, {"Bob", "5"}, {"You", "5"}, {"Cid", "3"}}))
        << "a living bot with the player's score ranks above the player";
    // The place is zero-based: 2 means third, behind Ann and Bob.
    EXPECT_EQ(board()._playerPlace, 2);
    EXPECT_EQ(place(), "4th");
}

TEST_F(LeaderboardTest, SixthOfEightLivingWormsShowsThePlayerInRowFour) {
    // Five bots score more than 2, so the player is sixth. Row four goes to the player, and B4 and
    // B5, though ranked higher, are left out.
    match(2, {{"B1", 9}, {"B2", 8}, {"B3", 7}, {"B4", 6}, {"B5", 5}, {"B6", 1}, {"B7", 0}});
    EXPECT_EQ(rows(), (std::vector<Row>{{"B1", "9"}, {"B2", "8"}, {"B3", "7"}, {"You", "2"}}));
    EXPECT_EQ(place(), "6th");
}

TEST_F(LeaderboardTest, PlacesPastTwentyReadAsOrdinals) {
    // Twenty-one bots: the player is 21st behind twenty of them, 22nd behind all.
    for (int behind : {20, 21}) {
        SCOPED_TRACE(behind);
        std::vector<Leaderboard::Entry> bots;
        // Bots with an index below the loop value score 50 - i, at least 30, and the others 0.
        // With 20 ahead, the last bot has 0 against the player's 1, which gives 21st. With 21
        // ahead the player is last at 22nd.
        for (int i = 0; i < 21; ++i)
            bots.push_back({"B" + std::to_string(i), i < behind ? 50 - i : 0});
        match(1, bots);
        EXPECT_EQ(place(), behind == 20 ? "21st" : "22nd");
    }
}

TEST_F(LeaderboardTest, LaterOfTwoTiedBotsRanksHigher) {
    // Equal scores reverse the order of the list: Second comes later in it and is placed above
    // First.
    match(0, {{"First", 4}, {"Second", 4}});
    EXPECT_EQ(rows(), (std::vector<Row>{{"Second", "4"}, {"First", "4"}, {"You", "0"}}));
}

TEST_F(LeaderboardTest, ScoreSuffixAndIconsFollowTheGoal) {
    struct Case {
        eLevelGoal goal;
        int amount;
        const char* scoreText;
        bool iconsShown;
    };
    for (const Case& c :
         {Case{eLevelGoal::collectPoints, 30, "12/30", true}, Case{eLevelGoal::killAll, 0, "12", false}}) {
        SCOPED_TRACE(toString(c.goal));
        restartSession();
        // Must come before match(), which boots the level with this goal.
        setLevelGoal(2, c.goal, c.amount);
        match(12, {{"Bot", 1}});
        ASSERT_FALSE(rows().empty());
        EXPECT_EQ(rows()[0], (Row{"You", c.scoreText}));
        EXPECT_EQ(board().icon1->enabled(), c.iconsShown);
        // Only two worms are alive here, yet the icon of the unused fourth row follows the goal as
        // well.
        EXPECT_EQ(board().icon4->enabled(), c.iconsShown);
        if (c.iconsShown) {
            EXPECT_EQ(board().icon2->sprite, "icon_sphere") << "the built-in documents' food kind";
        }
    }
}

TEST_F(LeaderboardTest, RowsHiddenForTooFewLivingWormsStayHidden) {
    match(3, {{"Alive", 6}}, {{"DeadA", 9}, {"DeadB", 4}, {"DeadC", 1}});
    EXPECT_EQ(rows(), (std::vector<Row>{{"Alive", "6"}, {"You", "3"}})) << "dead bots rank after the living";
    // The ranked data keeps the dead bots behind the living ones even with a higher score, 9
    // against 6 here. The visible rows end after the two living worms.
    EXPECT_EQ(board()._namesAndScores[2], (Leaderboard::Entry{"DeadA", 9}));

    Player::Instance->setLevelGoalScore(8);
    runSeconds(Leaderboard::kRefreshInterval + 0.1);
    EXPECT_EQ(rows(), (std::vector<Row>{{"You", "8"}, {"Alive", "6"}}));
    // Checked after a timed refresh, since a refresh could bring back the rows that the first fill
    // had hidden.
    EXPECT_FALSE(board().inGameFields[2]->activeSelf());
    EXPECT_FALSE(board().inGameFields[3]->activeSelf());
}

TEST_F(LeaderboardTest, BoardRefreshesTwiceASecondAndOnceMoreAtTheLevelEnd) {
    match(1, {{"Bot", 0}});
    EXPECT_EQ(rows()[0], (Row{"You", "1"}));
    Player::Instance->setLevelGoalScore(2);
    runSeconds(0.3);
    EXPECT_EQ(rows()[0], (Row{"You", "1"})) << "not before the half second";
    // Together with the 0.3 s above this makes 0.55 s, just past the half-second interval.
    runSeconds(0.25);
    EXPECT_EQ(rows()[0], (Row{"You", "2"}));

    Player::Instance->setLevelGoalScore(3);
    levelManager()->EndLevel(true, false, false);
    runSeconds(0.55);
    // One more interval after the end is enough for a last refresh, which takes in the score of 3
    // and then stops the routine.
    EXPECT_FALSE(board()._fill) << "stopped after the level-end refresh";
    EXPECT_EQ(board()._namesAndScores[0], (Leaderboard::Entry{"You", 3}));
}

TEST_F(LeaderboardTest, BoardShowsNothingBeforeTheGame) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    board().StartScoresRoutine();
    runSeconds(0.6);
    EXPECT_EQ(board().namefield1->text, "") << "the menu stage fills no row";
}

TEST_F(LeaderboardTest, HiddenScoreTextsStayHidden) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    // Set before the routine starts, so the first fill already leaves the scores out. match()
    // cannot be used here because it boots the scene and starts the board in one go.
    board().showScore = false;
    levelManager()->setLevelStage(eLevelStage::game);
    screens().EnableInGameScreen();
    aliveBots = {{"A", 4}, {"B", 3}, {"C", 2}, {"D", 1}};
    Leaderboard::links.aliveBots = [this] { return aliveBots; };
    board().StartScoresRoutine();
    const std::vector<Leaderboard::ShownRow> shown = board().shownRows();
    ASSERT_EQ(shown.size(), 4u);
    for (const auto& row : shown)
        EXPECT_EQ(row.score, "") << row.name;
}

// ---------------------------------------------------------------- player name

class InputPlayerNameTest : public ScreensFixture {
protected:
    engine::InputField& field() {
        return *engine::World::current().findObjectOfType<InputPlayerName>()->_inputField;
    }
};

TEST_F(InputPlayerNameTest, EveryChangeIsStoredAndBlankNamesBecomePlayer) {
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    struct Case {
        const char* typed;
        const char* stored;
    };
    // A name of blanks or no characters becomes Player. Any other text is stored as typed, so the
    // spaces around Jo are kept.
    for (const Case& c :
         {Case{"Kim", "Kim"}, Case{"   ", "Player"}, Case{"", "Player"}, Case{" Jo ", " Jo "}}) {
        SCOPED_TRACE(c.typed);
        field().setText(c.typed);
        field().endEdit();
        EXPECT_EQ(engine::Store::shared().getString(InputPlayerName::kPlayerNameKey), c.stored);
        EXPECT_EQ(engine::Store::shared().pendingChanges(), 0u) << "saved at once";
    }
}

TEST_F(InputPlayerNameTest, StoredNameFillsTheFieldAndTheBoardStillSaysYou) {
    // Stored before the boot, because the field takes its text from the store when the scene comes
    // up.
    engine::Store::shared().setString(InputPlayerName::kPlayerNameKey, "Robin");
    ASSERT_TRUE(bootToLevel(1, 2));
    runFrames(1);
    EXPECT_EQ(field().text(), "Robin");
    EXPECT_EQ(Leaderboard::Instance->playerName, "You");
}

} // namespace
} // namespace orbit_test
