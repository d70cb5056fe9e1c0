// The in-match display's level, length and goal texts and the end screens'
// match summary, in real level scenes: the summary's numbers are the match's
// own statistics, the killer is named, and the best length survives a
// restart of the store.
#include <gtest/gtest.h>

#include "actors/Player.h"
#include "bots/Bot.h"
#include "bots/BotsDebug.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "stats/PlayerTracker.h"
#include "ui/Leaderboard.h"
#include "ui/MatchDisplay.h"
#include "ui/MatchSummary.h"
#include "ui/ScreensFixture.h"

namespace orbit_test {
namespace {

// Plays short matches and compares the texts on screen with the game's own counters. Tests set the
// goal before starting the level, change length and score by handing the player items, and end the
// match by a death or a direct call to end the level. The summary is read only after the end
// screen shows and one more frame has run. The first test fixes the wording through the static
// text functions, so the others can compare the screen's lines with the output of those same
// functions.
class MatchSummaryTest : public ScreensFixture {
protected:
    // Level number 2 (no booster offer before the match), in play.
    void startMatch(int number = 2) {
        // For level number 2 the call gets 1 and 2. A failed ASSERT here leaves only this helper
        // and not the calling test.
        ASSERT_TRUE(bootToLevel(number - 1, number));
        runFrames(1);
        levelManager()->StartLevel();
        runFrames(2);
    }
    // Searched for on each call, so it finds the current scene's display after a level change too.
    // It needs a loaded level, as the result isn't checked.
    MatchDisplay& display() { return *world().findObjectOfType<MatchDisplay>(true); }
    MatchSummary& summary() { return *MatchSummary::Instance.get(); }
    static const IPlayerStats& stats() { return PlayerTracker::GetTracker("PLAYER").LevelStats(); }
    void give(const std::string& item) {
        ASSERT_TRUE(BotsDebug::GiveItem(*Player::Instance, item));
        // Gives the item time to act on the worm and the texts before the test reads them.
        runSeconds(0.5);
    }
    // Runs until the lose screen shows (and one frame more, which its summary
    // is written in), turning down a second chance.
    bool reachLoseScreen() {
        // The condition also acts: on each check it presses the decline button while that screen
        // is up, so a press that comes too early is simply repeated.
        const bool reached = runUntil(
            [&] {
                if (shown("secondChanceUI"))
                    press("NoThanksSecondChanceButton");
                return shown("loseScreenUI");
            },
            15.0);
        runFrames(1);
        return reached;
    }
    static std::vector<std::string> texts(const std::vector<engine::Text*>& lines) {
        std::vector<std::string> out;
        // A missing text becomes a visible placeholder, so the comparison fails with a readable
        // difference instead of a crash.
        for (const engine::Text* t : lines)
            out.push_back(t ? t->text : "<none>");
        return out;
    }
};

TEST_F(MatchSummaryTest, TextsOfTheDisplayAndTheSummaryRead) {
    struct GoalCase {
        eLevelGoal goal;
        int score, amount, left, atStart;
        const char* text;
    };
    // Collection goals use score and amount and must ignore the bot counts; killAll does the
    // reverse. With no bots at the start there is nothing to count down, and the text is empty.
    const GoalCase goals[] = {
        {eLevelGoal::collectPoints, 7, 20, 9, 9, "GOAL 7/20"},
        {eLevelGoal::collectSwords, 0, 3, 1, 4, "GOAL 0/3"},
        {eLevelGoal::killAll, 12, 0, 2, 5, "BOTS LEFT 2/5"},
        {eLevelGoal::killAll, 0, 0, 0, 3, "BOTS LEFT 0/3"},
        {eLevelGoal::killAll, 5, 0, 0, 0, ""},
    };
    for (const GoalCase& c : goals)
        EXPECT_EQ(MatchDisplay::GoalText(c.goal, c.score, c.amount, c.left, c.atStart), c.text);
    EXPECT_EQ(MatchDisplay::LevelText(12), "LEVEL 12");
    EXPECT_EQ(MatchDisplay::LengthText(0), "LENGTH 0");

    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 and 102 go by their last
    // digit again.
    const std::pair<int, const char*> places[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                  {4, "4th"},   {11, "11th"}, {12, "12th"},
                                                  {13, "13th"}, {21, "21st"}, {102, "102nd"}};
    for (const auto& [place, text] : places)
        EXPECT_EQ(MatchSummary::Ordinal(place), text);
    // A value just below a whole second counts as that second, but 83.2 still reads 1:23, and
    // negative times show as zero.
    EXPECT_EQ(MatchSummary::Clock(0.0), "0:00");
    EXPECT_EQ(MatchSummary::Clock(5.9999), "0:06") << "frame sums land just under a whole second";
    EXPECT_EQ(MatchSummary::Clock(83.2), "1:23");
    EXPECT_EQ(MatchSummary::Clock(-3.0), "0:00");

    MatchSummary::Summary lost;
    lost.place = 3;
    lost.length = 14;
    lost.bestLength = 20;
    lost.kills = 2;
    lost.food = 31;
    lost.seconds = 65;
    lost.killedBy = "Oscar";
    lost.cause = "ran into Oscar's tail";
    EXPECT_EQ(MatchSummary::Lines(lost),
              (std::vector<std::string>{"3rd PLACE", "LENGTH 14  BEST 20", "KILLS 2   FOOD 31   TIME 1:05",
                                        "Your worm ran into Oscar's tail"}));
    // The copy keeps the killer and the cause, so the missing fourth line shows that a win leaves
    // the cause out even when one is set.
    MatchSummary::Summary won = lost;
    won.won = true;
    won.newBest = true;
    EXPECT_EQ(MatchSummary::Lines(won), (std::vector<std::string>{"3rd PLACE", "LENGTH 14  NEW BEST!",
                                                                  "KILLS 2   FOOD 31   TIME 1:05"}));
}

// The goal is set before startMatch, so that the level starts with it.
TEST_F(MatchSummaryTest, DisplayFollowsTheLevelTheLengthAndTheGoal) {
    setLevelGoal(2, eLevelGoal::killAll, 0);
    startMatch();
    ASSERT_EQ(levelManager()->currentGoal, eLevelGoal::killAll);
    const int bots = BotsDebug::BotCount();
    // With at least two bots, one can be killed and the count still stays above zero.
    ASSERT_GE(bots, 2);
    EXPECT_EQ(display().levelText->text, "LEVEL 2");
    EXPECT_EQ(display().lengthText->text, "LENGTH " + std::to_string(MatchDisplay::PlayerLength()));
    EXPECT_EQ(display().goalText->text, "BOTS LEFT " + std::to_string(bots) + "/" + std::to_string(bots));

    const int before = MatchDisplay::PlayerLength();
    give("food3");
    give("food3");
    // Proves that the worm really grew; otherwise the next check could pass with a text that was
    // never updated.
    EXPECT_GT(MatchDisplay::PlayerLength(), before);
    EXPECT_EQ(display().lengthText->text, "LENGTH " + std::to_string(MatchDisplay::PlayerLength()));

    ASSERT_TRUE(BotsDebug::KillBot(0));
    runFrames(2);
    EXPECT_EQ(display().goalText->text, "BOTS LEFT " + std::to_string(bots - 1) + "/" + std::to_string(bots));
}

// The expected text uses the player's live score, and the check that it is above zero rules out a
// display stuck at its starting value.
TEST_F(MatchSummaryTest, CollectionGoalShowsThePlayersScoreAgainstTheAmount) {
    setLevelGoal(2, eLevelGoal::collectPoints, 40);
    startMatch();
    ASSERT_EQ(levelManager()->currentGoal, eLevelGoal::collectPoints);
    give("food3");
    const int score = Player::Instance->levelGoalScore();
    EXPECT_GT(score, 0);
    EXPECT_EQ(display().goalText->text, "GOAL " + std::to_string(score) + "/40");
}

// Ends the match by a bot's tail after some food and one kill, then checks the summary's fields
// against the statistics and against values saved before the death.
TEST_F(MatchSummaryTest, LoseSummaryIsTheMatchsStatisticsAndNamesTheKiller) {
    setLevelGoal(2, eLevelGoal::killAll, 0);
    startMatch();
    const double start = now();
    give("food1");
    give("food3");
    give("shroom");
    Bot* victim = BotsDebug::BotAt(1);
    ASSERT_NE(victim, nullptr);
    // As the player's raging head's contact does.
    PlayerTracker::GetTracker("PLAYER").TrackAction(EActionType::WormKilled);
    victim->DieBy(Player::Instance.get());
    runSeconds(1.0);
    // Length, name and time are saved before the player dies, as the summary has to show the state
    // at that moment and not a later one.
    const int length = MatchDisplay::PlayerLength();
    Bot* killer = BotsDebug::BotAt(0);
    ASSERT_NE(killer, nullptr);
    const std::string killerName = killer->botName;
    const double died = now();
    Player::Instance->DieBy(killer); // as the contact with the bot's tail does
    ASSERT_TRUE(reachLoseScreen()) << logText();
    ASSERT_TRUE(summary().shown());

    const MatchSummary::Summary& s = summary().summary();
    EXPECT_FALSE(s.won);
    EXPECT_EQ(s.kills, stats().WormsKilled());
    EXPECT_EQ(s.kills, 1);
    EXPECT_EQ(s.food, stats().CollectedFood());
    EXPECT_GE(s.food, 2);
    // The leaderboard counts places from zero and the summary from one.
    EXPECT_EQ(s.place, Leaderboard::Instance->_playerPlace + 1);
    EXPECT_EQ(s.length, length) << "the length the worm had when it died";
    EXPECT_EQ(s.killedBy, killerName);
    EXPECT_EQ(s.cause, "ran into " + killerName + "'s tail");
    // The level ends when the declined second chance does: its screen takes
    // presses from 0.3 s after it shows.
    EXPECT_NEAR(s.seconds, died - start, 0.5) << "from the match's start to the death";
    EXPECT_EQ(texts(summary().loseLines), MatchSummary::Lines(s)) << "the screen shows the summary";
    EXPECT_EQ(summary().loseLines.back()->text, "Your worm ran into " + killerName + "'s tail");
}

// Wins one match to set a best length, reopens the store, then loses a shorter match to show that
// the stored best is kept.
TEST_F(MatchSummaryTest, WinSummaryHasNoCauseAndTheBestLengthSurvivesARestart) {
    startMatch();
    give("food3");
    give("food3");
    runFrames(1);
    const int length = MatchDisplay::PlayerLength();
    levelManager()->EndLevel(true, false, true);
    ASSERT_TRUE(runUntil([&] { return shown("winScreenUI"); }, 5.0));
    runFrames(1);
    ASSERT_TRUE(summary().shown());
    const MatchSummary::Summary& s = summary().summary();
    EXPECT_TRUE(s.won);
    EXPECT_TRUE(s.cause.empty());
    EXPECT_EQ(s.length, length);
    // Holds only if the store has no longer best from before this match.
    EXPECT_TRUE(s.newBest);
    EXPECT_EQ(s.bestLength, length);
    EXPECT_EQ(texts(summary().winLines), MatchSummary::Lines(s));

    // The store is flushed and read back from its file, as a new start of the program does.
    engine::Store::shared().flush();
    ASSERT_TRUE(engine::Store::shared().open(dataDir()));
    EXPECT_EQ(engine::Store::shared().getInt(MatchSummary::kBestLengthKey), length);

    // A shorter match after the restart keeps the best and says so.
    ASSERT_TRUE(press("NextLevelButton"));
    finishFrame();
    runFrames(1);
    levelManager()->StartLevel();
    runFrames(2);
    // The rest depends on this: the new worm gets no food, so it can't set a new best.
    ASSERT_LT(MatchDisplay::PlayerLength(), length);
    // Dying without a killer gives the plain cause "crashed", checked below.
    Player::Instance->Die();
    ASSERT_TRUE(reachLoseScreen()) << logText();
    // Fetched again, as the earlier reference belongs to the first match's summary.
    const MatchSummary::Summary& next = summary().summary();
    EXPECT_FALSE(next.newBest);
    EXPECT_EQ(next.bestLength, length);
    EXPECT_EQ(next.cause, "crashed");
    EXPECT_EQ(engine::Store::shared().getInt(MatchSummary::kBestLengthKey), length);
}

} // namespace
} // namespace orbit_test
