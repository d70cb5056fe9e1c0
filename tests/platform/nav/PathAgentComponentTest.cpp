/*
 * Runs a world with one walking object and checks that its path-following component carries it
 * from the top of a sphere to the bottom along the surface. The graph is set for the component
 * class as a whole, before the component is added, and is cleared at the end so that later tests
 * do not inherit it. Stepping the world moves the object, and its transform is read back to judge
 * the result.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Icosphere.h"

using namespace engine;

TEST(PathAgentComponent, WalksItsObjectOverTheSurfaceToTheFarSide) {
    World world;
    auto graph = std::make_shared<NavGraph>();
    graph->setSource(buildIcosphere(4, 8.0f));
    ASSERT_TRUE(graph->scan());
    PathAgent::setGraph(graph);

    GameObject* worm = world.createObject("worm");
    worm->transform().setPosition({0, 8, 0});
    auto* agent = worm->addComponent<PathAgent>();
    agent->setMaxSpeed(6.0f);
    agent->setDestination({0, -8, 0});
    float worst = 0;
    // Half the way round is about 25 units, so at speed 6 the walk needs some 4.2 of the 10
    // seconds allowed.
    for (int i = 0; i < 60 * 10 && !agent->reachedDestination(); ++i) {
        world.step(1.0 / 60);
        float offSurface = std::abs(glm::length(worm->transform().position()) - 8.0f);
        worst = std::max(worst, offSurface);
    }
    EXPECT_TRUE(agent->reachedDestination());
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_LT(worm->transform().position().y, -7.8f);
    EXPECT_LT(worst, 0.1f) << "stays on the surface (icosphere facets sit inside the sphere)";
    glm::vec3 up = worm->transform().up();
    EXPECT_LT(up.y, -0.8f) << "its up follows the surface normal";

    // Stopped agents stay put; the engine's level end relies on it.
    agent->setCanMove(false);
    agent->setDestination({8, 0, 0});
    glm::vec3 before = worm->transform().position();
    world.runFrames(30);
    EXPECT_LT(glm::distance(before, worm->transform().position()), 1e-4f);
    PathAgent::setGraph(nullptr);
}
