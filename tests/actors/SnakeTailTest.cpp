// The player's tail in a booted level scene: the trail, the placement of the
// segments, growth from the pool and the losses carried out at the next update.
#include "actors/ActorTailPart.h"
#include "actors/PlayerLevelFixture.h"
#include "flow/LevelGoal.h"
#include "items/PoolObject.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"

using namespace orbit_test;

// Moves the head by hand, one frame at a time, and checks how the trail of positions and the
// segments follow, grow and get lost. SplitAt and KillLastPart only leave a request in
// deadPartIndex; the next frame carries it out, so a test runs a frame before it looks at the
// result. A living tail of n segments holds n + 1 samples, the newest at the front. Losses are
// counted both on the tail and in the food points that appear, one for each lost segment.
class SnakeTailTest : public PlayerLevelFixture {
protected:
    // The level in its menu stage with the head held still by hand.
    void bootWithHeadInHand() {
        // Switching off the ai leaves the test as the one that moves the head, which the exact
        // position checks depend on.
        ASSERT_TRUE(bootLevel());
        player().ai->setEnabled(false);
    }
    engine::Transform& head() { return player().transform(); }
    int segmentsOut() { return pool().spawnedCount(ObjectPooler::kBodyParts); }
    // A tail of exactly n segments, its trail re-seeded where the head stands.
    void regrowTail(int n) {
        // The old tail goes only in the frame that follows, and losing all of it sets dead.
        // AddPart does nothing while dead is set, so the flag has to be cleared before growing.
        // The first new segment restarts the trail at the head.
        tail().SplitAt(0);
        runFrames(1);
        tail().dead = false;
        for (int i = 0; i < n; ++i)
            tail().AddPart();
        ASSERT_EQ(tail().PartsCount(), n);
    }
    // Each frame moves the head by one diameter and so adds one sample. New segments all start on
    // the head, so a tail of n needs more than n frames to lie stretched out.
    void spreadTail(int frames) {
        for (int f = 0; f < frames; ++f) {
            head().setPosition(head().position() + head().forward() * tail().bodyPartDiametr);
            runFrames(1);
        }
    }
};

TEST_F(SnakeTailTest, ANewTailHasThreeSegmentsOnTheHeadWithTheHeadsLook) {
    bootWithHeadInHand();
    ASSERT_EQ(tail().PartsCount(), 3);
    // One sample for the head and one for each of the three segments.
    EXPECT_EQ(tail().positions.size(), 4u);
    EXPECT_EQ(segmentsOut(), 3);
    for (engine::Transform* segment : tail().snakeParts) {
        EXPECT_EQ(segment->gameObject().layer(), 9);
        EXPECT_EQ(segment->gameObject().tag(), "PlayerTail");
        EXPECT_EQ(segment->localScale(), head().lossyScale());
        ActorTailPart* part = segment->gameObject().getComponent<ActorTailPart>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->thisActor.get(), &player());
        EXPECT_EQ(part->renderersToSwapMaterial.front()->sharedMaterials.front(), player().chosenMaterial);
    }
}

TEST_F(SnakeTailTest, AStillHeadAddsNoSampleAndTheSegmentsStay) {
    bootWithHeadInHand();
    const std::vector<glm::vec3> trail = tail().positions;
    std::vector<glm::vec3> placed;
    for (engine::Transform* s : tail().snakeParts)
        placed.push_back(s->position());
    runFrames(30);
    EXPECT_EQ(tail().positions, trail);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(tail().snakeParts[i]->position(), placed[i]);
}

TEST_F(SnakeTailTest, AHeadMovingExactlyOneDiameterAFrameAddsOneSampleAFrameAndSegmentsSitOnTheOlderSample) {
    bootWithHeadInHand();
    tail().bodyPartDiametr = 0.25f; // exact in binary, so the steps are exact
    // Set before the tail is regrown, so that the new trail starts at this place and the first
    // step is exactly one diameter long.
    head().setPosition(glm::vec3(0.f, 8.f, 0.f));
    regrowTail(4);
    ASSERT_EQ(tail().positions.size(), 5u);
    for (int k = 1; k <= 6; ++k) {
        head().setPosition(glm::vec3(0.25f * float(k), 8.f, 0.f));
        runFrames(1);
        // A step of exactly one diameter already counts: a sample enters at the front and the
        // oldest leaves, so the size stays at five.
        ASSERT_EQ(tail().positions.size(), 5u);
        EXPECT_EQ(tail().positions[0], glm::vec3(0.25f * float(k), 8.f, 0.f)) << k;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tail().snakeParts[i]->position(), tail().positions[i + 1]) << k;
    }
    // After six steps the segments lie one diameter apart behind the head.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tail().snakeParts[i]->position(), glm::vec3(1.5f - 0.25f * (i + 1), 8.f, 0.f));
}

TEST_F(SnakeTailTest, SplittingAtTheFirstSegmentKeepsItAndDropsTheRestAsBouncingFood) {
    bootWithHeadInHand();
    regrowTail(5);
    spreadTail(8);
    const int pointsBefore = pointsOut();
    // Copied before the split, because the frame that carries it out cuts the trail down to two
    // samples.
    std::vector<glm::vec3> lostAt(tail().positions.begin() + 1, tail().positions.begin() + 5);
    tail().SplitAt(&tail().snakeParts[0]->gameObject());
    // Naming the first segment gives index 1, not 0, so one segment stays; SplitAt(0) is the call
    // that takes the whole tail.
    EXPECT_EQ(tail().deadPartIndex, 1);
    runFrames(1);
    EXPECT_EQ(tail().PartsCount(), 1);
    EXPECT_EQ(tail().positions.size(), 2u);
    EXPECT_EQ(tail().deadPartIndex, -1);
    EXPECT_EQ(segmentsOut(), 1);
    EXPECT_EQ(pointsOut(), pointsBefore + 4);
    // The last point dropped lies where the last lost segment's sample was, and bounces.
    engine::GameObject* point = points().GetLatest();
    ASSERT_NE(point, nullptr);
    EXPECT_LT(glm::distance(point->transform().position(), lostAt.back()), 0.6f);
    EXPECT_TRUE(point->getComponent<PoolObject>()->mySequence.isPlaying());
}

TEST_F(SnakeTailTest, KillLastPartAndPendingLossesByTailLength) {
    bootWithHeadInHand();
    struct Case {
        const char* what;
        int length;
        // The index is the first segment to go and also the number kept: 3 on a tail of five keeps
        // 0 to 2 and loses two. An index at or past the end loses nothing, and KillLastPart stops
        // at two segments.
        int request; // -1: KillLastPart, otherwise SplitAt(request)
        int expectedLength;
    };
    const Case cases[] = {
        {"KillLastPart on two segments does nothing", 2, -1, 2},
        {"KillLastPart on three leaves two", 3, -1, 2},
        {"KillLastPart on six leaves five", 6, -1, 5},
        {"a loss from index 3 on a tail of two loses nothing", 2, 3, 2},
        {"a loss from index 3 on a tail of three loses nothing", 3, 3, 3},
        {"a loss from index 3 on a tail of five leaves three", 5, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        regrowTail(c.length);
        spreadTail(c.length + 2);
        const int pointsBefore = pointsOut();
        if (c.request < 0)
            tail().KillLastPart();
        else
            tail().SplitAt(c.request);
        runFrames(1);
        EXPECT_EQ(tail().PartsCount(), c.expectedLength);
        EXPECT_EQ(tail().positions.size(), size_t(c.expectedLength) + 1);
        EXPECT_EQ(tail().deadPartIndex, -1) << "the request is cleared either way";
        // Expects one point for each lost segment, so none where the length stays: five down to
        // three gives two.
        EXPECT_EQ(pointsOut(), pointsBefore + (c.length - c.expectedLength));
    }
}

TEST_F(SnakeTailTest, TwoLossesAskedForInOneFrameCarryOutTheLargerOne) {
    bootWithHeadInHand();
    regrowTail(6);
    spreadTail(8);
    // A split by segment takes that segment and those behind it, so segments 0 and 1 stay. The
    // later request from index 5 must not replace this lower index.
    tail().SplitAt(&tail().snakeParts[2]->gameObject());
    tail().KillLastPart(); // would keep five
    runFrames(1);
    EXPECT_EQ(tail().PartsCount(), 2);
}

TEST_F(SnakeTailTest, LosingTheWholeTailLeavesOneFoodPointPerSegmentAndStopsGrowthUntilCleared) {
    bootWithHeadInHand();
    regrowTail(7);
    spreadTail(9);
    const int pointsBefore = pointsOut();
    // Asks for every segment, including the first, which a split by segment would keep.
    tail().SplitAt(0);
    runFrames(1);
    EXPECT_TRUE(tail().dead);
    EXPECT_EQ(tail().PartsCount(), 0);
    EXPECT_TRUE(tail().positions.empty());
    EXPECT_EQ(segmentsOut(), 0);
    EXPECT_EQ(pointsOut(), pointsBefore + 7);

    tail().AddPart();
    EXPECT_EQ(tail().PartsCount(), 0) << "a dead tail does not grow";
    // Nothing in the tail clears the flag in this test; whoever wants it to grow again has to do
    // so first.
    tail().dead = false;
    tail().AddPart();
    ASSERT_EQ(tail().PartsCount(), 1);
    EXPECT_EQ(tail().positions.front(), head().position()) << "the trail restarts at the head";
}

TEST_F(SnakeTailTest, LostSegmentsLowerThePlayersGoalScore) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    LevelGoal& goal = *levelManager()->LevelGoal;
    ASSERT_EQ(goal.goalType, eLevelGoal::killAll);
    player().eatTrigger->setEnabled(false); // no food on the way
    // Gives the score room to fall, so that the loss can be read off it.
    goal.ChangeGoalPointsOfActor(&player(), eLevelGoal::killAll, 10);
    regrowTail(6);
    runSeconds(1.0);
    // Segments 2 to 5 go, four in all, which brings the ten points down to six.
    tail().SplitAt(2);
    runFrames(1);
    EXPECT_EQ(tail().PartsCount(), 2);
    EXPECT_EQ(player().levelGoalScore(), 6);
}
