// The surface-following agent: walking to the far side of every level
// object, stopping, re-planning and turning.
#include "platform/nav/PathAgentCore.h"

#include "NavTestSupport.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using navtest::levelGraph;

constexpr float kDt = 1.0f / 60.0f;

glm::vec3 upOf(const glm::quat& q) {
    return q * glm::vec3(0, 1, 0);
}
glm::vec3 forwardOf(const glm::quat& q) {
    return q * glm::vec3(0, 0, 1);
}

// One frame as an owner runs it: compute, then apply what was computed.
void step(PathAgentCore& agent, float dt = kDt) {
    glm::vec3 p;
    glm::quat q;
    agent.movementUpdate(dt, p, q);
    agent.finalizeMovement(p, q);
}

class AgentOnLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(AgentOnLevel, CrawlsToTheFarSideOverTheSurface) {
    const NavGraph& g = levelGraph(GetParam());
    const NavHit top = navtest::topPoint(g), bottom = navtest::bottomPoint(g);
    PathAgentCore agent(&g);
    agent.setMaxSpeed(8.0f);
    agent.setRotationSpeed(360.0f);
    agent.teleport(top.point, rotations::lookRotation(glm::vec3(1, 0, 0), top.normal));
    agent.setDestination(bottom.point);

    float travelled = 0.0f;
    int steps = 0;
    for (; steps < 60 * 30 && !agent.reachedDestination(); ++steps) {
        const glm::vec3 before = agent.position();
        glm::vec3 p;
        glm::quat q;
        agent.movementUpdate(kDt, p, q);
        const NavHit under = g.nearestPoint(p);
        ASSERT_LT(under.distance, 0.05f) << "step " << steps;
        // No jumps through the object: at most maxSpeed * dt per step.
        ASSERT_LE(glm::length(p - before), 8.0f * kDt + 1e-3f) << "step " << steps;
        // Upright on the surface.
        ASSERT_GT(glm::dot(upOf(q), under.normal), 0.98f) << "step " << steps;
        agent.finalizeMovement(p, q);
        travelled += glm::length(p - before);
    }
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_TRUE(agent.reachedEndOfPath());
    EXPECT_LE(agent.remainingDistance(), agent.endReachedDistance());
    EXPECT_LT(glm::length(agent.position() - bottom.point), agent.endReachedDistance() + 1e-3f);
    // It went around, not through: at least as far as the straight line.
    EXPECT_GT(travelled, glm::length(top.point - bottom.point));
    EXPECT_LT(glm::length(agent.lastGroundHit().point - agent.position()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, AgentOnLevel, ::testing::ValuesIn(levelMeshNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class AgentTest : public ::testing::Test {
protected:
    const NavGraph& g = levelGraph("Apple_abstract");
    NavHit top = navtest::topPoint(g);
    NavHit bottom = navtest::bottomPoint(g);
    PathAgentCore agent{&g};

    void SetUp() override {
        // Start on the apple's side rather than on its stalk.
        top = g.nearestPoint(glm::vec3(12, 4, 0));
        agent.setMaxSpeed(5.0f);
        agent.teleport(top.point, rotations::lookRotation(glm::vec3(0, 1, 0), top.normal));
    }
};

TEST_F(AgentTest, DoesNotMoveWhileItCannot) {
    agent.setDestination(bottom.point);
    agent.setCanMove(false);
    const glm::vec3 start = agent.position();
    for (int i = 0; i < 30; ++i)
        step(agent);
    EXPECT_EQ(agent.position(), start);
    EXPECT_TRUE(agent.hasPath()); // it still knows the way
    EXPECT_GT(agent.remainingDistance(), 10.0f);
    EXPECT_FALSE(agent.reachedDestination());

    agent.setCanMove(true);
    step(agent);
    EXPECT_NEAR(glm::length(agent.position() - start), 5.0f * kDt, 1e-3f);
}

TEST_F(AgentTest, StandsStillAtZeroSpeedAndWhenDisabled) {
    agent.setDestination(bottom.point);
    agent.setMaxSpeed(0.0f);
    const glm::vec3 start = agent.position();
    for (int i = 0; i < 10; ++i)
        step(agent);
    EXPECT_LT(glm::length(agent.position() - start), 1e-5f);

    agent.setMaxSpeed(5.0f);
    agent.setEnabled(false);
    glm::vec3 p;
    glm::quat q;
    agent.movementUpdate(kDt, p, q);
    EXPECT_EQ(p, agent.position());
    EXPECT_EQ(q, agent.rotation());
}

TEST_F(AgentTest, ReplansWhenTheDestinationMoves) {
    agent.setDestination(bottom.point);
    for (int i = 0; i < 600 && !agent.reachedDestination(); ++i)
        step(agent);
    ASSERT_TRUE(agent.reachedDestination());

    const NavHit other = g.nearestPoint(glm::vec3(-20, 0, 0));
    agent.setDestination(other.point);
    EXPECT_FALSE(agent.reachedDestination()); // cleared at once
    EXPECT_FALSE(agent.reachedEndOfPath());
    step(agent);
    ASSERT_TRUE(agent.hasPath());
    EXPECT_LT(glm::length(agent.path().back() - other.point), 1e-4f);
    EXPECT_GT(agent.remainingDistance(), 5.0f);
    for (int i = 0; i < 600 && !agent.reachedDestination(); ++i)
        step(agent);
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_LT(glm::length(agent.position() - other.point), agent.endReachedDistance() + 1e-3f);
}

TEST_F(AgentTest, SteeringAFewUnitsAheadEveryFrameKeepsItGoing) {
    // As the player steers: each frame the destination is a point in the air
    // three units ahead of the worm.
    glm::vec3 p;
    glm::quat q;
    float travelled = 0.0f;
    const int frames = 240;
    for (int i = 0; i < frames; ++i) {
        agent.setDestination(agent.position() + forwardOf(agent.rotation()) * 3.0f);
        const glm::vec3 before = agent.position();
        agent.movementUpdate(kDt, p, q);
        ASSERT_LT(g.nearestPoint(p).distance, 0.05f);
        agent.finalizeMovement(p, q);
        travelled += glm::length(p - before);
    }
    EXPECT_GT(travelled, 0.9f * 5.0f * kDt * frames);
    // Going straight ahead on a round apple brings it round to the far side.
    EXPECT_GT(glm::length(agent.position() - top.point), 8.0f);
}

TEST_F(AgentTest, TurnsTowardItsHeadingAtTheRotationSpeed) {
    agent.setMaxSpeed(1.0f);
    agent.setRotationSpeed(90.0f);
    agent.setDestination(bottom.point);
    agent.setCanMove(false);
    step(agent); // plans without moving
    ASSERT_TRUE(agent.hasPath());
    const glm::vec3 n = agent.lastGroundHit().normal;
    glm::vec3 along = agent.path()[1] - agent.path()[0];
    along -= n * glm::dot(along, n);
    // Facing back along the way it has to go.
    agent.teleport(agent.position(), rotations::lookRotation(-along, n));
    agent.setCanMove(true);

    glm::vec3 moving(0.0f);
    for (int i = 0; i < 25; ++i) {
        const glm::quat turnedFrom = agent.rotation();
        const glm::vec3 from = agent.position();
        step(agent, 0.1f);
        // At most 9 degrees of turn per tenth of a second, plus the little
        // the curved surface adds to keep it upright.
        EXPECT_LE(rotations::angle(turnedFrom, agent.rotation()), 9.0f + 1.5f) << "step " << i;
        moving = glm::normalize(agent.position() - from);
    }
    // Half a turn at 90 degrees a second takes two seconds; after two and a
    // half it looks where it goes.
    EXPECT_GT(glm::dot(forwardOf(agent.rotation()), moving), std::cos(glm::radians(10.0f)));
}

TEST_F(AgentTest, CarriesOnFromWhereItWasPutDown) {
    // A burrow ends on the far side, a little above the surface.
    agent.setDestination(top.point + glm::vec3(0, 3, 0));
    step(agent);
    const glm::vec3 farSide = bottom.point + bottom.normal * 0.3f;
    agent.setCanMove(false);
    agent.setLastGroundHit(bottom.point, bottom.normal * 2.0f);
    step(agent);
    EXPECT_LT(glm::length(agent.lastGroundHit().normal - bottom.normal), 1e-5f); // kept while it cannot move
    agent.finalizeMovement(farSide, agent.rotation());
    agent.setDestination(g.nearestPoint(bottom.point + glm::vec3(3, 0, 0)).point);
    agent.setCanMove(true);
    glm::vec3 p;
    glm::quat q;
    agent.movementUpdate(kDt, p, q);
    EXPECT_LT(g.nearestPoint(p).distance, 1e-4f);
    EXPECT_LT(glm::length(p - bottom.point), 0.3f + 5.0f * kDt + 1e-3f);
    ASSERT_TRUE(agent.hasPath());
    EXPECT_LT(glm::length(agent.path().front() - bottom.point), 1e-3f);
}

TEST(PathAgentCore, ReplansAfterTheGraphIsRescanned) {
    NavGraph g;
    g.setSource(buildLevelMesh("Egypt_abstract"));
    ASSERT_TRUE(g.scan());
    PathAgentCore agent(&g);
    agent.setMaxSpeed(4.0f);
    const NavHit start = navtest::topPoint(g);
    agent.teleport(start.point, glm::quat(1, 0, 0, 0));
    agent.setDestination(glm::vec3(0, -100, 0));
    step(agent);
    const float before = agent.remainingDistance();

    g.setScale(1.5f);
    ASSERT_TRUE(g.rescan());
    agent.teleport(navtest::topPoint(g).point, agent.rotation());
    step(agent);
    ASSERT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), 1.5f * before, 0.05f * before);
    EXPECT_LT(glm::length(agent.path().back() - navtest::bottomPoint(g).point), 1e-3f);
}

TEST(PathAgentCore, WithoutAGraphOrDestinationItStaysPut) {
    PathAgentCore agent;
    agent.teleport(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    agent.setDestination(glm::vec3(5, 5, 5));
    glm::vec3 p;
    glm::quat q;
    agent.movementUpdate(kDt, p, q);
    EXPECT_EQ(p, glm::vec3(1, 2, 3));
    EXPECT_FALSE(agent.hasPath());

    agent.setGraph(&levelGraph("Apple_abstract"));
    agent.clearDestination();
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    step(agent);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.reachedDestination());
}

} // namespace
} // namespace engine
