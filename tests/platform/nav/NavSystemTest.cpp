// The scene's set of graphs: start-up scans, rescans and the nearest point
// over all graphs.
#include "platform/nav/NavSystem.h"

#include "NavTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NavSystem, ScansOnlyWhatWasNeverScannedUnlessToldToRescan) {
    NavGraph apple, duck;
    apple.setSource(buildLevelMesh("Apple_abstract"));
    duck.setSource(buildLevelMesh("Duck_abstract"));
    duck.setOffset(glm::vec3(50, 0, 0));
    ASSERT_TRUE(apple.scan());
    // The system is given plain pointers, so the graphs are declared first and are destroyed after
    // it.
    NavSystem system;
    system.addGraph(&apple);
    system.addGraph(&duck);
    system.addGraph(&apple); // once only
    ASSERT_EQ(system.graphs().size(), 2u);
    EXPECT_EQ(system.mainGraph(), &apple);
    EXPECT_TRUE(system.useCachedStartupGraph());

    // The apple was scanned by hand and stays at one scan; the duck goes from none to one.
    system.scanMissing();
    EXPECT_EQ(apple.scanCount(), 1u);
    EXPECT_EQ(duck.scanCount(), 1u);

    system.setUseCachedStartupGraph(false);
    apple.setScale(1.5f);
    // With the cached start-up graph turned off, both graphs are scanned again, and the apple's
    // new scale takes effect only now.
    system.scanAll();
    EXPECT_EQ(apple.scanCount(), 2u);
    EXPECT_EQ(duck.scanCount(), 2u);
    EXPECT_GT(apple.bounds().size().x, 1.4f * computeBounds(apple.source()).size().x);

    // The main graph is the first one added, so removing it passes the role to the duck.
    system.removeGraph(&apple);
    EXPECT_EQ(system.mainGraph(), &duck);
}

TEST(NavSystem, NearestPointComesFromTheNearestGraph) {
    NavGraph left, right;
    left.setSource(buildLevelMesh("Cola_abstract"));
    right.setSource(buildLevelMesh("Cola_abstract"));
    right.setOffset(glm::vec3(40, 0, 0));
    NavSystem system;
    // With no graphs there is nothing to hit.
    EXPECT_FALSE(system.nearestPoint(glm::vec3(0)).valid());
    system.addGraph(&left);
    system.addGraph(&right);
    system.scanMissing();
    NavGraph* on = nullptr;
    // The query is 7 from the right can's centre and 33 from the left one's.
    const NavHit hit = system.nearestPoint(glm::vec3(33, 0, 0), &on);
    ASSERT_TRUE(hit.valid());
    EXPECT_EQ(on, &right);
    EXPECT_NEAR(hit.point.x, 40.0f - 5.8f, 0.05f); // the can's side
    EXPECT_EQ(system.nearestPoint(glm::vec3(-9, 0, 0), &on).triangle,
              left.nearestPoint(glm::vec3(-9, 0, 0)).triangle);
    EXPECT_EQ(on, &left);
}

} // namespace
} // namespace engine
