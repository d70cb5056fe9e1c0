// The build's scenes as registered: their order and what every level scene
// holds when it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bots/CloudBot.h"
#include "config/LevelScaleController.h"
#include "content/bots/LevelModeContent.h"
#include "content/scenes/Scenes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Colliders.h"
#include "support/GameFixture.h"

using orbit_test::GameFixture;

namespace {

// The order is part of what is tested: entry i must have build index i + 1, the first three
// entries must be plain levels, and the reload test cycles through those same three.
const std::vector<std::string> kDefaultOrder = {
    "Apple_abstract", "Banana_abstract", "Cola_abstract",  "Duck_abstract",      "Egypt_abstract",
    "Head_abstract",  "UFO_abstract",    "Clock_abstract", "PizzaFlat_abstract", "EarthFlat_abstract",
};

// The extra scenes after the ten: a cloud level and a prey level.
const std::vector<std::string> kExtraScenes = {"Island_abstract", "Stump_abstract"};

// Ten default scenes followed by two extra ones give twelve names, in build order, starting right
// after the boot scene.
std::vector<std::string> allLevelScenes() {
    std::vector<std::string> all = kDefaultOrder;
    all.insert(all.end(), kExtraScenes.begin(), kExtraScenes.end());
    return all;
}

class LevelScenesTest : public GameFixture {};

TEST_F(LevelScenesTest, BuildListIsTheBootSceneThenTheDefaultOrder) {
    const std::vector<std::string> levels = allLevelScenes();
    // One boot scene plus twelve levels make 13. This is an ASSERT because the loop below asks for
    // build indices up to 12 and would make no sense on a shorter list.
    ASSERT_EQ(world().sceneCount(), 13);
    EXPECT_EQ(world().sceneNameByBuildIndex(0), kBootSceneName);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        // Index 0 belongs to the boot scene, so levels[0], Apple_abstract, is expected at build
        // index 1 and levels[11], Stump_abstract, at 12.
        EXPECT_EQ(world().sceneNameByBuildIndex(i + 1), levels[i]);
        // The level order knows scenes by their paths' file names.
        EXPECT_EQ(std::filesystem::path(world().scenePathByBuildIndex(i + 1)).stem().string(), levels[i]);
    }
}

TEST_F(LevelScenesTest, BootSceneHoldsTheGameManager) {
    world().loadSceneNow(kBootSceneName);
    const auto managers = world().findObjectsOfType<GameManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_FALSE(managers[0]->isCreatedOnLevel);
    // The instance reached through the class must be the very object the scene holds, not a second
    // one made on demand.
    EXPECT_EQ(GameManager::InstanceOrNull(), managers[0]);
}

TEST_F(LevelScenesTest, EveryLevelSceneHoldsTheCommonLevelParts) {
    ASSERT_TRUE(boot());
    for (const std::string& name : allLevelScenes()) {
        // Adds the scene's name to each failure in this pass. A failed ASSERT ends the whole test,
        // so the scenes after it in the list are then not visited.
        SCOPED_TRACE(name);
        world().loadScene(name);
        // The load is only requested above; the scene is expected to be the active one once the
        // frame has finished, and everything below reads from it.
        finishFrame();
        ASSERT_EQ(activeScene(), name);

        LevelManager* manager = levelManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(world().findObjectsOfType<LevelManager>().size(), 1u);
        // Exactly two of the twelve names expect true here, so a new flat level has to be added to
        // this condition.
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
        ASSERT_NE(collider->mesh(), nullptr);
        EXPECT_GT(collider->mesh()->triangleCount(), 100u);
        // Drawing and collision share one mesh object, so the surface that is seen is also the one
        // that rays hit.
        EXPECT_EQ(renderer->mesh, collider->mesh());
        ASSERT_NE(renderer->sharedMaterial(), nullptr);
        ASSERT_NE(scale->playerSpawnPoint, nullptr);
        EXPECT_EQ(scale->playerSpawnPoint->parent(), scale->levelGo)
            << "the spawn point moves with the level object";

        // The spawn point lies on the surface: a ray down onto it hits the level object.
        engine::RaycastHit hit;
        const glm::vec3 spawn = scale->playerSpawnPoint->position();
        runFrames(1);
        // The ray starts 5 above the spawn point and is 10 long, so it ends 5 below it. With a
        // spawn height of 2 it runs from 7 down to -3, and the hit must lie between 1.95 and 2.05.
        // The mask admits layer 0 only, the layer the level object was checked to be on above.
        ASSERT_TRUE(engine::Physics::raycast(spawn + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), hit, 10.f,
                                             engine::layerBit(0)));
        EXPECT_EQ(hit.gameObject(), &level);
        EXPECT_NEAR(hit.point.y, spawn.y, 0.05f);

        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->gameObject().compareTag("MainCamera"));

        // The level's kind: a food cloud, preys, or neither.
        const LevelKind kind = levelKindOf(name);
        PointsGenerator* generator = PointsGenerator::Instance.get();
        ASSERT_NE(generator, nullptr);
        // The flags, the cloud bot and the prey pool must all agree with the kind derived from the
        // scene's name. For a plain level each of them is expected to be false or absent.
        EXPECT_EQ(generator->cloudSpawnerMode, kind == LevelKind::cloud);
        EXPECT_EQ(generator->genocideMode, kind == LevelKind::prey);
        EXPECT_EQ(static_cast<bool>(CloudBot::Instance), kind == LevelKind::cloud);
        ASSERT_NE(ObjectPooler::Instance.get(), nullptr);
        EXPECT_EQ(ObjectPooler::Instance->hasPool(ObjectPooler::kPreys), kind == LevelKind::prey);
    }
}

TEST_F(LevelScenesTest, CloudAndPreyLevelsLieBeyondTheFirstThreeAndEachKindHasAnExtraScene) {
    int cloud = 0, prey = 0;
    for (size_t i = 0; i < kDefaultOrder.size(); ++i) {
        const LevelKind kind = levelKindOf(kDefaultOrder[i]);
        if (i < 3) {
            EXPECT_EQ(kind, LevelKind::plain) << kDefaultOrder[i];
        }
        // The comparison is worked out first and adds 1 or 0, so both counters are filled without
        // branches.
        cloud += kind == LevelKind::cloud;
        prey += kind == LevelKind::prey;
    }
    EXPECT_GE(cloud, 1);
    EXPECT_GE(prey, 1);
    // The position in kExtraScenes matters: the cloud level comes first and the prey level second.
    EXPECT_EQ(levelKindOf(kExtraScenes[0]), LevelKind::cloud);
    EXPECT_EQ(levelKindOf(kExtraScenes[1]), LevelKind::prey);
}

// Every load of a level scene adds its mesh to the collision world; leaving
// the scene must take it out again, or each retry keeps megabytes of search
// structures alive.
TEST_F(LevelScenesTest, ReloadingALevelKeepsOneMeshInTheCollisionWorld) {
    ASSERT_TRUE(boot());
    engine::CollisionWorld& collision = engine::Physics::get().collisionWorld();
    // Booting already leaves at least one mesh in the collision world, so the baseline is taken
    // here and not assumed to be zero.
    const std::size_t afterBoot = collision.meshCount();
    ASSERT_GE(afterBoot, 1u);
    for (int retry = 0; retry < 12; ++retry) {
        // The index runs 0, 1, 2, 0 and so on, so twelve loads visit each of the three scenes four
        // times and neighbouring loads differ. If the previous scene's mesh stayed behind, the
        // count would already be afterBoot + 1 after the first load.
        world().loadScene(kDefaultOrder[static_cast<std::size_t>(retry) % 3]);
        finishFrame();
        ASSERT_EQ(collision.meshCount(), afterBoot) << "after load " << retry + 1;
    }
}

} // namespace
