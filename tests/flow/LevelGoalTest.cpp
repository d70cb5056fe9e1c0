// The level goal in a real level scene: counted and dropped score changes,
// the leader and its crown, and the end of a collection level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/BaseActor.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "support/GameFixture.h"

using orbit_test::GameFixture;
using orbit_test::LevelLinksRecorder;

namespace {

// The least worm the level goal can work with.
class TestActor : public BaseActor {
public:
    // Holds the argument of the latest EnableCrown call.
    bool crown = false;
    // Counts EnableCrown calls, including repeats with the same value, so a test can tell a crown
    // that stayed put from one that was set again.
    int crownChanges = 0;

    float actorSpeed() const override { return 0.f; }
    void setActorSpeed(float) override {}
    bool IsDigging() const override { return false; }
    void setIsDigging(bool) override {}
    bool IsDead() const override { return false; }
    void setIsDead(bool) override {}
    // Reads the same field as GetScore, so the goal score and the general score of this actor
    // cannot differ.
    int levelGoalScore() const override { return score_; }
    void setLevelGoalScore(int value) override { score_ = value; }
    float detectCollisionsRange() const override { return 0.f; }
    void setDetectCollisionsRange(float) override {}
    int GetScore() override { return score_; }
    void SetScale(float) override {}
    void Die() override {}
    void AddScoreAndTail(int, int) override {}
    void SplitTail(engine::GameObject*) override {}
    void KillLastTailPart() override {}
    void StartColorBlending(float) override {}
    void EnableSpeedFX(bool) override {}
    void EnableCrown(bool enable) override {
        crown = enable;
        ++crownChanges;
    }
    void Dig() override {}
    void ChangeSkin(int) override {}
    void ActivateEatAnim() override {}

private:
    int score_ = 0;
};

// A table of one tuned row (level number 2) with the given goal.
std::string tableWithGoal(eLevelGoal goal, int amount) {
    nlohmann::json row = {
        {"number", 2}, {"botAmount", 2}, {"goal", static_cast<int>(goal)}, {"goalAmount", amount}};
    // The braces matter to the JSON library: {row} holds an object and becomes a one-element
    // array, while {{"number", 0}} holds a key and value pair and becomes an object.
    return nlohmann::json{{"settingsList", {row}}, {"defaultForOtherLevelLaps", {{"number", 0}}}}.dump();
}

// Each test starts a level through startLevelWithGoal, feeds it score changes through change() and
// reads the result from goal(), the actors and the level stage.
class LevelGoalTest : public GameFixture {
protected:
    // Boots into level number 2 with that goal, two bots and the player.
    void startLevelWithGoal(eLevelGoal goal, int amount) {
        // The table has to be in place before the boot, because the level manager picks its row
        // while the scene loads.
        setRemoteDocument("settingsByNumber", tableWithGoal(goal, amount));
        // Index 1 selects the scene; number 2 matches the single row of the table. A failing
        // ASSERT returns from this helper only, which is also why the helper has to return void.
        ASSERT_TRUE(bootToLevel(1, 2)) << logText();
        bot1 = engine::GameObject::create("Bot1")->addComponent<TestActor>();
        bot2 = engine::GameObject::create("Bot2")->addComponent<TestActor>();
        player = engine::GameObject::create("Player")->addComponent<TestActor>();
        // The lambda captures the fixture, not the list, so a test can assign aliveBots later and
        // the next score change sees the new list.
        LevelGoal::links.aliveBots = [this] { return aliveBots; };
        // The cast makes the lambda return BaseActor* instead of TestActor*.
        LevelGoal::links.player = [this] { return static_cast<BaseActor*>(player); };
        LevelGoal::links.followActor = [this](engine::Transform& t) { followed.push_back(&t); };
        // The order decides ties: of two bots with equal scores, bot1 comes first.
        aliveBots = {bot1, bot2};
        runFrames(1);
        levelManager()->StartLevel();
        // Score changes count only in the game stage, so every test relies on this stage before
        // its first change.
        ASSERT_EQ(levelManager()->LevelStage(), eLevelStage::game);
    }
    // Dereferences the goal of the current level, so it may be called only after
    // startLevelWithGoal has booted one.
    LevelGoal& goal() { return *levelManager()->LevelGoal; }
    void change(TestActor* actor, eLevelGoal type, int amount) {
        goal().ChangeGoalPointsOfActor(actor, type, amount);
    }

    // These pointers own nothing. startLevelWithGoal sets them anew for each session, and one
    // becomes invalid once its object is destroyed.
    TestActor* bot1 = nullptr;
    TestActor* bot2 = nullptr;
    TestActor* player = nullptr;
    std::vector<BaseActor*> aliveBots;
    // Collects the targets the camera was sent to. Nothing in the fixture clears it, so entries
    // carry over from one case to the next within a test.
    std::vector<engine::Transform*> followed;
};

TEST_F(LevelGoalTest, OnlyChangesOfTheLevelsGoalTypeCount) {
    startLevelWithGoal(eLevelGoal::collectSwords, 3);
    // Five is more than the goal of three, so a change of the wrong type that slipped through
    // would show in the score and could end the level.
    change(player, eLevelGoal::collectPoints, 5);
    change(player, eLevelGoal::killAll, 5);
    EXPECT_EQ(player->levelGoalScore(), 0);
    EXPECT_EQ(goal().leader.get(), nullptr) << "no leader before the first counted change";
    change(player, eLevelGoal::collectSwords, 1);
    EXPECT_EQ(player->levelGoalScore(), 1);
}

// Every case gives bot1 two points in the game stage, switches the stage, and then checks that
// further changes alter neither the scores nor the leader.
TEST_F(LevelGoalTest, ScoreChangesOutsideTheGameStageAreDropped) {
    struct Case {
        const char* name;
        eLevelStage stage;
    };
    for (const Case c : {Case{"menu", eLevelStage::menu}, Case{"pause", eLevelStage::pause},
                         Case{"levelEnd", eLevelStage::levelEnd}}) {
        SCOPED_TRACE(c.name);
        restartSession();
        // The goal of 50 is far above all the points given here, so the level cannot end by score
        // and only the stage is under test.
        startLevelWithGoal(eLevelGoal::collectPoints, 50);
        change(bot1, eLevelGoal::collectPoints, 2);
        // Sets the stage directly, without the side effects of a real pause or level end.
        levelManager()->setLevelStage(c.stage);
        change(bot1, eLevelGoal::collectPoints, 5);
        change(player, eLevelGoal::collectPoints, 9);
        EXPECT_EQ(bot1->levelGoalScore(), 2);
        EXPECT_EQ(player->levelGoalScore(), 0);
        // The player's nine points would have beaten bot1's two had they been counted.
        EXPECT_EQ(goal().leader.get(), bot1);
    }
}

// Scores add up from step to step. The highest score leads; on a tie a bot goes before the player,
// and an earlier bot goes before a later one.
TEST_F(LevelGoalTest, LeaderIsTheHighestScoreAndABotKeepsTheCrownOnATie) {
    startLevelWithGoal(eLevelGoal::killAll, 0);
    change(player, eLevelGoal::killAll, 3);
    EXPECT_EQ(goal().leader.get(), player);
    EXPECT_TRUE(player->crown);

    change(bot2, eLevelGoal::killAll, 3); // tie: the bot holds the crown
    EXPECT_EQ(goal().leader.get(), bot2);
    EXPECT_TRUE(bot2->crown);
    EXPECT_FALSE(player->crown);

    change(bot1, eLevelGoal::killAll, 3); // three-way tie: the first bot in the controller's order
    EXPECT_EQ(goal().leader.get(), bot1);
    EXPECT_FALSE(bot2->crown);
    EXPECT_TRUE(bot1->crown);

    // bot1 falls from 3 to 1, leaving bot2 and the player tied at 3, and the tie again goes to the
    // bot.
    change(bot1, eLevelGoal::killAll, -2); // a loss drops the leader below the others
    EXPECT_EQ(goal().leader.get(), bot2);
    EXPECT_FALSE(bot1->crown);
    EXPECT_TRUE(bot2->crown);

    // Remembers the call count, because the crown flag alone would not show a needless second
    // EnableCrown(true).
    const int changes = bot2->crownChanges;
    change(bot2, eLevelGoal::killAll, 1); // still leading: the crown stays put
    EXPECT_EQ(bot2->crownChanges, changes);

    // The player goes from 3 to 103 while the goal amount is 0, so reaching the amount has no
    // effect under killAll.
    change(player, eLevelGoal::killAll, 100);
    EXPECT_EQ(goal().leader.get(), player);
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game) << "no score ends a killAll level";
}

TEST_F(LevelGoalTest, DeadBotsLeaveTheRace) {
    startLevelWithGoal(eLevelGoal::killAll, 0);
    change(bot1, eLevelGoal::killAll, 5);
    EXPECT_EQ(goal().leader.get(), bot1);
    // Only the list shrinks; bot1's object still exists, so its crown can be checked below.
    aliveBots = {bot2};
    // The leader is worked out again on a score change. Among those left the player has 1 and bot2
    // has 0; bot1's 5 no longer takes part.
    change(player, eLevelGoal::killAll, 1);
    EXPECT_EQ(goal().leader.get(), player);
    EXPECT_FALSE(bot1->crown);
}

TEST_F(LevelGoalTest, ReachingACollectionGoalEndsTheLevel) {
    struct Case {
        const char* name;
        bool playerReaches;
        const char* screen;
        double delay;
    };
    // The player's case has to run first: it expects no followed target, and the bot's case adds
    // one.
    for (const Case c : {Case{"the player's third sword", true, "win", 1.5},
                         Case{"a bot's third sword", false, "lose", 3.0}}) {
        SCOPED_TRACE(c.name);
        restartSession();
        startLevelWithGoal(eLevelGoal::collectSwords, 3);
        // The recorder has to exist before the goal is reached, or the end screen would go
        // unrecorded.
        LevelLinksRecorder links;
        TestActor* actor = c.playerReaches ? player : bot2;
        change(actor, eLevelGoal::collectSwords, 1);
        change(actor, eLevelGoal::collectSwords, 1);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
        // Taken before the third sword, because the delay of the end screen runs from that change.
        const double at = now();
        change(actor, eLevelGoal::collectSwords, 1);
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::levelEnd) << "at once";
        if (c.playerReaches)
            EXPECT_TRUE(followed.empty());
        else
            EXPECT_EQ(followed, (std::vector<engine::Transform*>{&bot2->transform()}))
                << "the camera goes to the bot";
        // Further pick-ups end nothing more and count nothing.
        change(player, eLevelGoal::collectSwords, 5);
        // The player has 3 in the first case and 0 in the second. Counting the extra five would
        // give 8 or 5, so both cases would fail this check.
        EXPECT_LT(player->levelGoalScore(), 5);
        // Runs past the longer of the two delays, 3 seconds.
        runSeconds(4.0);
        // An ASSERT, since timesOf(...)[0] below needs at least one recorded call.
        ASSERT_EQ(links.count(c.screen), 1);
        EXPECT_EQ(links.count(c.playerReaches ? "lose" : "win"), 0);
        EXPECT_NEAR(links.timesOf(c.screen)[0] - at, c.delay, 1.5 * kFrame);
    }
}

TEST_F(LevelGoalTest, ActorsThatAreGoneAreIgnored) {
    startLevelWithGoal(eLevelGoal::collectPoints, 10);
    // A null actor must produce a warning and no crash.
    change(nullptr, eLevelGoal::collectPoints, 3);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "without a live actor"));
    change(bot1, eLevelGoal::collectPoints, 4);
    ASSERT_EQ(goal().leader.get(), bot1);
    // The bots controller drops a dying bot from its list; the object goes at the end of the frame.
    aliveBots = {bot2};
    // The object is still there after this call and goes with the frame that runs next; from then
    // on bot1 must not be dereferenced.
    engine::destroy(&bot1->gameObject());
    runFrames(1);
    // The leader is gone: the next change crowns someone alive.
    change(player, eLevelGoal::collectPoints, 1);
    // The player leads with 1 point although bot1 had 4, so the score of a destroyed leader is no
    // longer compared.
    EXPECT_EQ(goal().leader.get(), player);
}

} // namespace
