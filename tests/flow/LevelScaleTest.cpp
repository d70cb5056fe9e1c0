// The level scale controller in level scenes: untouched at scale 1, resized
// with the player and the walkable surface at another scale.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "config/LevelScaleController.h"
#include "content/scenes/LevelScene.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgent.h"
#include "support/GameFixture.h"

using orbit_test::GameFixture;

namespace {

// No component is zero, so scaling moves the point along every axis.
constexpr glm::vec3 kPlayerStart{3.0f, 7.0f, -2.0f};

// The tests compare the loaded level with the cached graph of Cola_abstract, which the probe scene
// can share because it is built from the same contents.
class LevelScaleTest : public GameFixture {
protected:
    // An extra level scene with the contents of the cola level and a player
    // object that the scale controller knows.
    void registerProbeScene(const std::string& name, float editorScale = 1.f) {
        // The builder runs when the scene loads, after this function has returned, so it has to
        // capture the editor scale by value.
        world().registerScene(name, "Scenes/Levels/" + name + ".scene", [editorScale](engine::Scene&) {
            LevelSceneObjects parts = buildLevelScene("Cola_abstract");
            engine::GameObject* player = engine::GameObject::create("Player");
            player->transform().setPosition(kPlayerStart);
            // The controller gets its player and scale while the scene is being built, before it
            // resizes anything.
            parts.scaleController->player = &player->transform();
            parts.scaleController->levelScale = editorScale;
        });
    }
    // Needs a loaded level, because it reaches the level object through the controller's current
    // instance.
    engine::Transform& levelObject() { return *LevelScaleController::Instance()->levelGo; }
};

TEST_F(LevelScaleTest, ScaleOneLeavesTheLevelAndItsCachedGraphAlone) {
    // Fetched before the boot, so the scan count below is a baseline from before the level loads.
    const std::shared_ptr<engine::NavGraph> cached = levelGraphFor("Cola_abstract");
    const uint64_t scans = cached->scanCount();
    ASSERT_TRUE(bootToLevel(2, 3));
    ASSERT_EQ(activeScene(), "Cola_abstract");
    ASSERT_NE(LevelScaleController::Instance(), nullptr);
    EXPECT_FLOAT_EQ(LevelScaleController::Instance()->levelScale, 1.f);
    EXPECT_EQ(levelObject().localScale(), glm::vec3(1.0f));
    // The agents must use the very same graph object, not an equal copy.
    EXPECT_EQ(engine::PathAgent::graph(), cached.get());
    EXPECT_EQ(cached->scanCount(), scans) << "no rescan";
}

TEST_F(LevelScaleTest, OtherScaleResizesTheLevelMovesThePlayerAndRebuildsTheGraph) {
    registerProbeScene("Probe_abstract");
    // The probe scene is the only level in the list, so a plain boot opens it with scale 1.5.
    setRemoteDocument("levelsSettings", R"({"defaultLevels":[{"name":"Probe_abstract","scale":1.5}]})");
    const std::shared_ptr<engine::NavGraph> cached = levelGraphFor("Cola_abstract");
    const uint64_t scans = cached->scanCount();
    // Kept as the reference for the scaled bounds checked at the end.
    const engine::MeshBounds unscaled = cached->bounds();

    ASSERT_TRUE(boot()) << logText();
    ASSERT_EQ(activeScene(), "Probe_abstract");
    EXPECT_FLOAT_EQ(levelManager()->levelScale, 1.5f);
    EXPECT_FLOAT_EQ(LevelScaleController::Instance()->levelScale, 1.5f);
    EXPECT_EQ(levelObject().localScale(), glm::vec3(1.5f));

    // The spawn point took the player's place on the unscaled object and
    // moved with the scaling; the player stands on it.
    engine::Transform* spawn = LevelScaleController::Instance()->playerSpawnPoint;
    engine::Transform* player = LevelScaleController::Instance()->player;
    // The start point (3, 7, -2) times 1.5 gives (4.5, 10.5, -3).
    EXPECT_LT(glm::distance(spawn->position(), kPlayerStart * 1.5f), 1e-4f);
    EXPECT_LT(glm::distance(player->position(), spawn->position()), 1e-4f);

    engine::NavGraph* graph = engine::PathAgent::graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_NE(graph, cached.get()) << "the cached graph stays for unscaled loads";
    // The scaled level gets a graph of its own. Resizing the cached one would pass the 1.5 on to
    // later unscaled loads of the same level.
    EXPECT_FLOAT_EQ(graph->scale(), 1.5f);
    EXPECT_TRUE(graph->isScanned());
    // Both corners grow by the same factor, so the bounds are scaled about the origin and not
    // about their centre.
    EXPECT_LT(glm::distance(graph->bounds().max, unscaled.max * 1.5f), 1e-3f);
    EXPECT_LT(glm::distance(graph->bounds().min, unscaled.min * 1.5f), 1e-3f);
    EXPECT_EQ(cached->scanCount(), scans);
    EXPECT_FLOAT_EQ(cached->scale(), 1.f);
}

TEST_F(LevelScaleTest, ScaleThatIsNoPositiveNumberPlaysUnscaled) {
    // The values are pasted into the document without quotes, so they arrive as JSON numbers. Zero
    // and a negative one are both replaced by 1, with a warning.
    for (const char* scale : {"0.0", "-2.0"}) {
        SCOPED_TRACE(scale);
        restartSession();
        setRemoteDocument("levelsSettings",
                          std::string(R"({"defaultLevels":[{"name":"Cola_abstract","scale":)") + scale +
                              "}]}");
        ASSERT_TRUE(boot()) << logText();
        EXPECT_EQ(levelObject().localScale(), glm::vec3(1.0f));
        EXPECT_FLOAT_EQ(LevelScaleController::Instance()->levelScale, 1.f);
        EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "is not a positive number"));
    }
}

TEST_F(LevelScaleTest, LevelOpenedDirectlyKeepsItsEditorScale) {
    registerProbeScene("Probe_abstract", 2.f);
    // Loads the scene without the usual boot, which the manager notices through isCreatedOnLevel.
    world().loadSceneNow("Probe_abstract");
    ASSERT_TRUE(gameManager()->isCreatedOnLevel);
    // The two scales differ on purpose here: the manager reports 1, while the controller applies
    // the 2 given at registration.
    EXPECT_FLOAT_EQ(levelManager()->levelScale, 1.f) << "a level opened directly plays unscaled";
    EXPECT_EQ(levelObject().localScale(), glm::vec3(2.0f))
        << "but the scale controller keeps its editor value";
}

} // namespace
