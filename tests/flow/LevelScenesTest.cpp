// The build's scenes as registered: their order and what every level scene
// holds when it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/LevelScaleController.h"
#include "content/scenes/Scenes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Colliders.h"
#include "support/GameFixture.h"

using orbit_test::GameFixture;

namespace {

const std::vector<std::string> kDefaultOrder = {
    "Apple_abstract", "Banana_abstract", "Cola_abstract",     "Duck_abstract",      "Egypt_abstract",
    "Head_abstract",  "UFO_abstract",    "Clock_abstract",    "PizzaFlat_abstract", "EarthFlat_abstract",
};

class LevelScenesTest : public GameFixture {};

TEST_F(LevelScenesTest, BuildListIsTheBootSceneThenTheDefaultOrder) {
    ASSERT_EQ(world().sceneCount(), 11);
    EXPECT_EQ(world().sceneNameByBuildIndex(0), kBootSceneName);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(world().sceneNameByBuildIndex(i + 1), kDefaultOrder[i]);
        // The level order knows scenes by their paths' file names.
        EXPECT_EQ(std::filesystem::path(world().scenePathByBuildIndex(i + 1)).stem().string(), kDefaultOrder[i]);
    }
}

TEST_F(LevelScenesTest, BootSceneHoldsTheGameManager) {
    world().loadSceneNow(kBootSceneName);
    const auto managers = world().findObjectsOfType<GameManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_FALSE(managers[0]->isCreatedOnLevel);
    EXPECT_EQ(GameManager::InstanceOrNull(), managers[0]);
}

TEST_F(LevelScenesTest, EveryLevelSceneHoldsTheCommonLevelParts) {
    ASSERT_TRUE(boot());
    for (int index = 0; index < 10; ++index) {
        const std::string& name = kDefaultOrder[index];
        SCOPED_TRACE(name);
        world().loadScene(name);
        finishFrame();
        ASSERT_EQ(activeScene(), name);

        LevelManager* manager = levelManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(world().findObjectsOfType<LevelManager>().size(), 1u);
        EXPECT_EQ(manager->flatLocation, name == "PizzaFlat_abstract" || name == "EarthFlat_abstract");
        EXPECT_EQ(manager->LevelStage(), eLevelStage::menu);

        LevelScaleController* scale = LevelScaleController::Instance();
        ASSERT_NE(scale, nullptr);
        ASSERT_NE(scale->levelGo, nullptr);
        engine::GameObject& level = scale->levelGo->gameObject();
        EXPECT_EQ(level.layer(), 0);
        auto* collider = level.getComponent<engine::MeshCollider>();
        auto* renderer = level.getComponent<engine::MeshRenderer>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(collider->mesh, nullptr);
        EXPECT_GT(collider->mesh->triangleCount(), 100u);
        EXPECT_EQ(renderer->mesh, collider->mesh);
        ASSERT_NE(renderer->sharedMaterial(), nullptr);
        ASSERT_NE(scale->playerSpawnPoint, nullptr);
        EXPECT_EQ(scale->playerSpawnPoint->parent(), scale->levelGo) << "the spawn point moves with the level object";

        // The spawn point lies on the surface: a ray down onto it hits the level object.
        engine::RaycastHit hit;
        const glm::vec3 spawn = scale->playerSpawnPoint->position();
        runFrames(1);
        ASSERT_TRUE(engine::Physics::raycast(spawn + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit, 10.f,
                                             engine::layerBit(0)));
        EXPECT_EQ(hit.gameObject(), &level);
        EXPECT_NEAR(hit.point.y, spawn.y, 0.05f);

        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->gameObject().compareTag("MainCamera"));
    }
}

// Every load of a level scene adds its mesh to the collision world; leaving
// the scene must take it out again, or each retry keeps megabytes of search
// structures alive.
TEST_F(LevelScenesTest, ReloadingALevelKeepsOneMeshInTheCollisionWorld) {
    ASSERT_TRUE(boot());
    engine::CollisionWorld& collision = engine::Physics::get().collisionWorld();
    const std::size_t afterBoot = collision.meshCount();
    ASSERT_GE(afterBoot, 1u);
    for (int retry = 0; retry < 12; ++retry) {
        world().loadScene(kDefaultOrder[static_cast<std::size_t>(retry) % 3]);
        finishFrame();
        ASSERT_EQ(collision.meshCount(), afterBoot) << "after load " << retry + 1;
    }
}

} // namespace
