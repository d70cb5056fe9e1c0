// The look data the content gives its objects for the renderer: a worm's head
// skins show the head (with its face), tail skins the segment, and the level
// object alone has the ground's surface. Without it a head would be drawn as
// a tail segment, faceless, or the level object without its mottle.
#include <string>

#include "actors/SkinsController.h"
#include "config/LevelScaleController.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Renderers.h"
#include "support/BotsFixture.h"

namespace orbit_test {
namespace {

class LookRolesTest : public BotsFixture {};

bool isWormHead(const engine::GameObject* g) {
    return g && (g->getComponent<Player>() || g->getComponent<Bot>());
}

TEST_F(LookRolesTest, HeadsTailsAndTheLevelObjectCarryTheirLookRoles) {
    LevelRow row;
    row.botAmount = 5;
    row.splatoonMode = true;
    ASSERT_TRUE(bootMatch(row)) << logText();
    // Long enough for the tails to grow from the pools.
    runSeconds(3.0);

    const engine::GameObject* level = &LevelScaleController::Instance()->levelGo->gameObject();
    int heads = 0, tailSkins = 0, grounds = 0;
    for (engine::MeshRenderer* r : world().findObjectsOfType<engine::MeshRenderer>(true)) {
        const engine::GameObject& g = r->gameObject();
        const bool skin = r->style.rfind("skin_", 0) == 0;
        SCOPED_TRACE(g.name() + " (" + r->style + ")");
        if (&g == level) {
            EXPECT_EQ(r->lookRole, engine::LookRole::Ground);
            ++grounds;
        } else if (skin && isWormHead(g.parent())) {
            EXPECT_EQ(r->lookRole, engine::LookRole::WormHead);
            ++heads;
        } else {
            EXPECT_EQ(r->lookRole, engine::LookRole::Plain);
            if (skin)
                ++tailSkins;
        }
    }
    EXPECT_EQ(grounds, 1);
    // Every skin of the player's head and of the five bots' heads.
    EXPECT_EQ(heads, 6 * SkinsController::kSkinNameCount);
    EXPECT_GT(tailSkins, 0);
}

} // namespace
} // namespace orbit_test
