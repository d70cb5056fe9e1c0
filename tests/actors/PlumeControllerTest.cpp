// The plume ribbon and its boost on a real plume level: how the ribbon
// grows, when riding it boosts the worm and how the speed follows, and that
// the index gives the answers of walking the whole ribbons in a real match.
#include "actors/PlumeTestSupport.h"
#include "bots/BotsDebug.h"
#include "platform/graphics/Renderers.h"

namespace orbit_test {
namespace {

class PlumeControllerTest : public PlumeFixture {};

TEST_F(PlumeControllerTest, TheRibbonIsSetUpFromTheTuning) {
    startPlumeLevel();
    PlumeController& c = *ribbons[0];
    Bot& b = bot(0);
    EXPECT_TRUE(c.isInited);
    EXPECT_EQ(c.gameObject().name(), b.gameObject().name() + "_PLUME");
    EXPECT_FLOAT_EQ(c.width, 0.6f);
    EXPECT_FLOAT_EQ(c.additionY, 0.3f);
    EXPECT_EQ(c.boostCheckGap, 15);
    EXPECT_FLOAT_EQ(b.plumeSpeedMult, 2.f);
    ASSERT_NE(c.renderer, nullptr);
    EXPECT_FLOAT_EQ(c.renderer->width, 0.6f);
    EXPECT_FLOAT_EQ(c.renderer->color.a, 0.85f);
    ASSERT_EQ(c.Points().size(), 1u);
    EXPECT_LT(glm::distance(c.Points()[0], b.transform().position() + b.transform().up() * 0.3f), 1e-4f);
    // The colour is the worm's, brighter by the value increase.
    EXPECT_NEAR(c.renderer->color.b, 0.9f + 0.2f, 1e-4f);
    // A second Init changes nothing.
    c.Init(&b, glm::vec4(1.f));
    EXPECT_EQ(c.Points().size(), 1u);
    EXPECT_NEAR(c.renderer->color.b, 1.1f, 1e-4f);
}

TEST_F(PlumeControllerTest, ThePlayersRibbonFloatsHigherThanABots) {
    startPlumeLevel();
    PlumeController* players = nullptr;
    for (PlumeController* c : PlumeController::Registered())
        if (c->actor.get() == static_cast<BaseActor*>(&player()))
            players = c;
    ASSERT_NE(players, nullptr) << "the player made its ribbon at its first plume frame";
    EXPECT_FLOAT_EQ(players->additionY, 0.3f * 1.2f);
    EXPECT_FLOAT_EQ(ribbons[0]->additionY, 0.3f);
    EXPECT_NE(player().getComponent<LosePartsFromPlume>(), nullptr);
}

TEST_F(PlumeControllerTest, PointsAreAddedAtLeastDrawGapApartAndOnlyInTheGame) {
    startPlumeLevel();
    Bot& b = bot(0);
    PlumeController& c = *ribbons[0];
    glm::vec3 at, dir;
    pickSpot(at, dir);
    place(b, at, dir);
    runFrames(1);
    const size_t start = c.Points().size();
    // Steps of 0.02 draw a point every third frame.
    walk(b, line(at + dir * 0.02f, dir, 30, 0.02f), dir);
    EXPECT_NEAR(static_cast<double>(c.Points().size() - start), 10.0, 1.0);
    for (size_t i = 1; i < c.Points().size(); ++i)
        EXPECT_GE(glm::distance(c.Points()[i], c.Points()[i - 1]), c.drawGap - 1e-5f);
    // Nothing is drawn while paused, nor after the worm's death.
    const size_t drawn = c.Points().size();
    levelManager()->OnPauseAfterPlayTime();
    walk(b, line(at + dir * 0.7f, dir, 10, 0.1f), dir);
    EXPECT_EQ(c.Points().size(), drawn);
    levelManager()->ResumeGameAfterPause();
    b.Die();
    runFrames(5);
    EXPECT_EQ(c.Points().size(), drawn);
}

TEST_F(PlumeControllerTest, RidingTheOwnOlderRibbonBoostsAndLeavingItEndsTheBoost) {
    startPlumeLevel(2, false);
    Bot& b = bot(0);
    const float d = b.defaultSpeed;
    glm::vec3 at, dir;
    pickSpot(at, dir);
    place(b, at, dir);
    PlumeController& c = *makeRibbon(b);
    // 14 more points: 15 in all, each of them among the newest 15.
    walk(b, line(at + dir * 0.06f, dir, 14, 0.06f), dir);
    ASSERT_EQ(c.Points().size(), 15u);
    place(b, at, dir);
    runFrames(1);
    EXPECT_FALSE(c.IsBoosted()) << "a ribbon of boostCheckGap points never boosts";
    ASSERT_EQ(c.Points().size(), 16u);
    // With 16 points the oldest one, right under the worm, counts.
    runFrames(1);
    EXPECT_TRUE(c.IsBoosted());
    EXPECT_TRUE(b.boostedFromPlume);
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), d * 2.f, 1e-4f);

    // Off the ribbon, the boost ends at once and the speed tweens back over 0.25 s.
    place(b, at + glm::cross(dir, surfaceAt(at).normal) * 3.f, dir);
    runFrames(1);
    EXPECT_FALSE(c.IsBoosted());
    EXPECT_FALSE(b.boostedFromPlume);
    runSeconds(0.1);
    EXPECT_GT(b.actorSpeed(), d + 0.1f);
    runSeconds(0.2);
    EXPECT_NEAR(b.actorSpeed(), d, 1e-4f);
}

TEST_F(PlumeControllerTest, ASwordTakenWhileBoostedLeavesThePlumeSpeed) {
    startPlumeLevel();
    Bot& b = bot(0);
    PlumeController& c = *ribbons[0];
    glm::vec3 at, dir;
    pickSpot(at, dir);
    place(b, at, dir);
    runFrames(1);
    walk(b, line(at + dir * 0.06f, dir, 20, 0.06f), dir);
    place(b, at, dir);
    runSeconds(0.4);
    ASSERT_TRUE(c.IsBoosted());
    b.setEnabled(true);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.6);
    ASSERT_TRUE(b.hasActivePowerUpOfKind(PowerUpKind::sword));
    EXPECT_NEAR(b.actorSpeed(), b.defaultSpeed * 2.f, 1e-4f);
}

TEST_F(PlumeControllerTest, TheIndexAnswersAsWalkingTheWholeRibbonsInARealMatch) {
    LevelRow row;
    row.botAmount = 21;
    row.splatoonMode = true;
    ASSERT_TRUE(bootMatch(row)) << logText();
    Autopilot::setAutopilot(true);
    int boosts = 0, onOther = 0, checks = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        runFrames(1);
        for (PlumeController* c : PlumeController::Registered()) {
            const bool walked = boostByWalking(*c);
            ASSERT_EQ(c->BoostCheck(), walked) << "frame " << frame;
            boosts += walked ? 1 : 0;
            ++checks;
        }
        for (LosePartsFromPlume* l : world().findObjectsOfType<LosePartsFromPlume>(true)) {
            if (!l->actor)
                continue;
            const bool walked = onOtherByWalking(*l);
            ASSERT_EQ(l->OnOtherRibbon(), walked) << "frame " << frame;
            onOther += walked ? 1 : 0;
        }
    }
    // Both answers came up often.
    EXPECT_GT(boosts, 50);
    EXPECT_GT(onOther, 50);
    EXPECT_GT(checks - boosts, 1000);
}

} // namespace
} // namespace orbit_test
