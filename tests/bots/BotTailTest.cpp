// The bot's tail on a real level: its first length, cuts with their score
// change, and the whole tail turning into bouncing food when the bot dies.
#include <cmath>
#include <map>
#include <set>

#include "bots/BotsTestFixture.h"
#include "items/PoolObject.h"

namespace orbit_test {
namespace {

class BotTailTest : public BotsFixture {
protected:
    void startStill(LevelRow row) { startStillMatch(row); }
    // Brings the tail to exactly n parts (a cut below n, or new parts).
    void setParts(BotTail& tail, int n) {
        while (tail.PartsCount() < n)
            tail.AddPart();
        if (tail.PartsCount() > n) {
            tail.SplitAt(n);
            runPhysicsStep();
        }
        ASSERT_EQ(tail.PartsCount(), n);
    }
    // The point lies on the anchor, give or take its bounce along its up.
    static bool onAnchor(engine::GameObject& point, const glm::vec3& anchor) {
        const glm::vec3 offset = point.transform().position() - anchor;
        const glm::vec3 up = point.transform().up();
        const glm::vec3 across = offset - up * glm::dot(offset, up);
        return glm::length(across) < 1e-3f && std::fabs(glm::dot(offset, up)) <= 0.5f;
    }
    // Food points handed out now.
    std::set<engine::GameObject*> foodOut() {
        std::set<engine::GameObject*> out;
        for (engine::GameObject* g : world().findGameObjectsWithTag("Point"))
            if (g->activeInHierarchy())
                out.insert(g);
        return out;
    }
};

TEST_F(BotTailTest, AFreshTailHasFiveToSevenParts) {
    LevelRow row;
    row.botAmount = 21;
    startStill(row);
    std::map<int, int> lengths;
    for (Bot* b : spawned())
        ++lengths[b->tail->PartsCount()];
    for (const auto& [length, count] : lengths) {
        EXPECT_GE(length, 5);
        EXPECT_LE(length, 7);
    }
    // Six is the most likely length (4/9).
    EXPECT_GT(lengths[6], 0);
    for (Bot* b : spawned())
        EXPECT_EQ(b->tail->positions.size(), b->tail->snakeParts.size() + 1);
}

TEST_F(BotTailTest, ACutOfSixPartsToOneLowersTheScoreOnlyWhenItStaysPositive) {
    struct Case {
        eLevelGoal goal;
        int scoreBefore;
        int scoreAfter;
    };
    const Case cases[] = {{eLevelGoal::collectPoints, 4, 4},
                          {eLevelGoal::collectPoints, 10, 5},
                          {eLevelGoal::killAll, 4, 4},
                          {eLevelGoal::killAll, 10, 5}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.goal)) + " from " + std::to_string(c.scoreBefore));
        if (!first)
            restartSession();
        first = false;
        LevelRow row;
        row.goal = c.goal;
        row.goalAmount = 100;
        startStill(row);
        Bot& b = bot(0);
        BotTail& tail = *b.tail;
        setParts(tail, 6);
        b.setLevelGoalScore(c.scoreBefore);
        const std::set<engine::GameObject*> before = foodOut();
        // A sword's cut at the first part keeps the first part.
        b.SplitTail(&tail.snakeParts.front()->gameObject());
        EXPECT_EQ(tail.deadPartIndex, 1);
        EXPECT_EQ(tail.PartsCount(), 6) << "the cut waits for the tail's physics step";
        runPhysicsStep();
        EXPECT_EQ(tail.PartsCount(), 1);
        EXPECT_EQ(tail.positions.size(), 2u);
        EXPECT_EQ(b.levelGoalScore(), c.scoreAfter);
        EXPECT_EQ(tail.deadPartIndex, -1);
        // Five lost parts, five food points where they lay.
        int dropped = 0;
        for (engine::GameObject* g : foodOut())
            dropped += before.count(g) ? 0 : 1;
        EXPECT_GE(dropped, 5);
    }
}

TEST_F(BotTailTest, ADyingBotOfSevenPartsLeavesSevenBouncingPoints) {
    LevelRow row;
    startStill(row);
    Bot& b = bot(0);
    BotTail& tail = *b.tail;
    setParts(tail, 7);
    const std::vector<glm::vec3> anchors(tail.positions.begin(), tail.positions.begin() + 7);
    const std::set<engine::GameObject*> before = foodOut();
    b.setLevelGoalScore(3);
    b.Die();
    runPhysicsStep();
    EXPECT_TRUE(tail.dead);
    EXPECT_TRUE(tail.snakeParts.empty());
    EXPECT_TRUE(tail.positions.empty());
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kBotParts), [&] {
        int n = 0;
        for (Bot* other : spawned())
            n += other->tail->PartsCount();
        return n;
    }());
    std::vector<engine::GameObject*> dropped;
    for (engine::GameObject* g : foodOut())
        if (!before.count(g))
            dropped.push_back(g);
    // Other food may have been placed meanwhile; the tail's lie on its anchors.
    int onAnchors = 0;
    for (const glm::vec3& anchor : anchors)
        for (engine::GameObject* g : dropped)
            if (onAnchor(*g, anchor)) {
                ++onAnchors;
                EXPECT_TRUE(g->getComponent<PoolObject>()->mySequence.isPlaying())
                    << "a dropped point bounces";
                break;
            }
    EXPECT_EQ(onAnchors, 7);
    // The dead bot keeps its score; the tail does nothing more.
    EXPECT_EQ(b.GetScore(), 3);
    tail.AddPart();
    EXPECT_EQ(tail.PartsCount(), 0);
}

TEST_F(BotTailTest, OnlyTheLastCutOfAStepIsApplied) {
    LevelRow row;
    startStill(row);
    BotTail& tail = *bot(0).tail;
    setParts(tail, 6);
    tail.SplitAt(2);
    tail.SplitAt(4);
    runPhysicsStep();
    EXPECT_EQ(tail.PartsCount(), 4);
}

TEST_F(BotTailTest, CutsThatCutNothing) {
    LevelRow row;
    startStill(row);
    Bot& b = bot(0);
    BotTail& tail = *b.tail;
    setParts(tail, 5);
    // A part of another tail is not in this one.
    tail.SplitAt(&bot(1).tail->snakeParts.front()->gameObject());
    EXPECT_EQ(tail.deadPartIndex, -1);
    // A cut at or beyond the end drops nothing.
    tail.SplitAt(5);
    runPhysicsStep();
    EXPECT_EQ(tail.PartsCount(), 5);
    // Losing the last part stops at two parts.
    setParts(tail, 3);
    b.KillLastTailPart();
    runPhysicsStep();
    EXPECT_EQ(tail.PartsCount(), 2);
    b.KillLastTailPart();
    EXPECT_EQ(tail.deadPartIndex, -1);
    runPhysicsStep();
    EXPECT_EQ(tail.PartsCount(), 2);
}

TEST_F(BotTailTest, TheTailFollowsTheHeadsTrail) {
    LevelRow row;
    ASSERT_TRUE(bootMatch(row)) << logText();
    freezePlayer();
    Bot& b = bot(0);
    for (Bot* other : spawned())
        if (other != &b)
            freeze(*other);
    b.setDetectCollisionsRange(-1.f);
    runSeconds(3.0);
    BotTail& tail = *b.tail;
    ASSERT_FALSE(b.IsDead());
    // Parts stay in order behind the head, about one spacing apart.
    glm::vec3 previous = b.transform().position();
    for (engine::Transform* part : tail.snakeParts) {
        const float gap = glm::distance(previous, part->position());
        EXPECT_LT(gap, 0.8f);
        previous = part->position();
    }
    EXPECT_GT(glm::distance(b.transform().position(), tail.snakeParts.back()->position()), 0.5f);
}

} // namespace
} // namespace orbit_test
