// The camera keeps the player's worm on screen at every moment of a match,
// in landscape and in portrait, on every level (the flying saucer's rim
// above all): inside the picture, in front of the camera, and not hidden
// behind the level object.
#include <gtest/gtest.h>

#include "actors/CameraController.h"
#include "actors/Player.h"
#include "bots/Autopilot.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Random.h"
#include "ui/ScreensFixture.h"

namespace {

class CameraKeepsTheWormTest : public orbit_test::ScreensFixture {
protected:
    void TearDown() override {
        Autopilot::setAutopilot(false);
        engine::Camera::setScreenSize(1080, 1920);
        ScreensFixture::TearDown();
    }
    // Whether the worm is in the picture and not behind the level object.
    bool wormSeen(std::string& why) {
        const engine::Camera* camera = engine::Camera::main();
        const Player* player = Player::Instance.get();
        if (!camera || !player || player->IsDigging())
            return true; // a digging worm is inside the object
        const glm::vec3 at = player->transform().position() + player->transform().up() * 0.25f;
        const glm::vec3 v = camera->worldToViewportPoint(at);
        if (v.z <= 0.f || v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f) {
            why = "off the picture at " + std::to_string(v.x) + ", " + std::to_string(v.y) + " (depth " +
                  std::to_string(v.z) + ")";
            return false;
        }
        const glm::vec3 from = camera->transform().position();
        engine::RaycastHit hit;
        if (engine::Physics::raycast(from, at - from, hit, glm::distance(from, at) - 0.3f,
                                     engine::layerBit(0), false)) {
            why = "behind the level object";
            return false;
        }
        return true;
    }
};

TEST_F(CameraKeepsTheWormTest, OnEveryLevelInBothOrientationsAndLongerOnTheFlyingSaucer) {
    struct Run {
        int index;
        uint64_t seed;
        double seconds;
    };
    std::vector<Run> runs;
    for (int index = 0; index < 10; ++index)
        runs.push_back({index, 3, 12.0});
    runs.push_back({6, 1, 30.0}); // the flying saucer, whose rim lost the worm
    runs.push_back({6, 2, 30.0});
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {720, 1280}}) {
        for (const Run& run : runs) {
            SCOPED_TRACE(testing::Message()
                         << w << "x" << h << " level index " << run.index << " seed " << run.seed);
            restartSession();
            engine::Camera::setScreenSize(w, h);
            engine::Random::seed(run.seed);
            ASSERT_TRUE(bootToLevel(run.index, run.index + 1));
            Autopilot::setAutopilot(true);
            runSeconds(0.5);
            ASSERT_TRUE(press("StartGameButton"));
            press("StartGameButton");
            double unseen = 0, worst = 0;
            std::string why, worstWhy;
            for (int frame = 0; frame < run.seconds * 60 && stage() == eLevelStage::game; ++frame) {
                runFrames(1);
                if (frame < 90 || wormSeen(why)) {
                    unseen = 0;
                    continue;
                }
                unseen += kFrame;
                if (unseen > worst) {
                    worst = unseen;
                    worstWhy = why + " at frame " + std::to_string(frame);
                }
            }
            EXPECT_LT(worst, 0.2) << "the worm was out of sight for " << worst << " s: " << worstWhy;
        }
    }
}

} // namespace
