/*
 * Checks a camera's mapping from world to viewport and its frustum culling against one fixed view.
 * The fixture sets the screen size before it adds the camera, then places the camera at z = -10,
 * so a point's depth in front of it is its world z plus 10. Both tests query that same camera.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/graphics/Camera.h"

using namespace engine;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::setScreenSize(1280, 720);
        GameObject* g = world.createObject("Main Camera");
        g->setTag("MainCamera");
        cam = g->addComponent<Camera>();
        // At z = -10 looking along +Z toward the origin.
        g->transform().setPosition({0, 0, -10});
    }
    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ViewportPointsOfCentreAndSides) {
    EXPECT_EQ(Camera::main(), cam);
    glm::vec3 centre = cam->worldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4);
    // The camera's right axis is the screen's right.
    glm::vec3 side = cam->worldToViewportPoint(cam->transform().right() * 2.0f);
    EXPECT_GT(side.x, 0.5f);
    glm::vec3 up = cam->worldToViewportPoint({0, 2, 0});
    EXPECT_GT(up.y, 0.5f);
}

TEST_F(CameraTest, FrustumTestKeepsWhatIsInViewAndDropsTheRest) {
    auto planes = cam->frustumPlanes();
    struct Case {
        glm::vec3 centre;
        bool visible;
    };
    // The box at z = 400 is centred 410 units away and must stay, while the nearest face of the
    // one at z = 1000 is 1009.5 away and must go, so the far plane lies between them.
    const Case cases[] = {{{0, 0, 0}, true},
                          {{0, 0, -20}, false},
                          {{100, 0, 0}, false},
                          {{0, 0, 400}, true},
                          {{0, 0, 1000}, false}};
    for (const Case& k : cases) {
        Bounds b{k.centre - glm::vec3(0.5f), k.centre + glm::vec3(0.5f)};
        EXPECT_EQ(Camera::testPlanesAABB(planes, b), k.visible) << k.centre.x << "," << k.centre.z;
    }
}
