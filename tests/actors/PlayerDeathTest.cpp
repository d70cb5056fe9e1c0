// The player's death and its ways back, the timed rage and the booster
// effects, in a booted level scene.
#include "actors/ActorSkin.h"
#include "actors/PlayerLevelFixture.h"
#include "actors/TestWorm.h"
#include "flow/LevelGoal.h"
#include "items/ShroomPowerUp.h"
#include "platform/nav/PathAgent.h"

using namespace orbit_test;

namespace {
// The second row tuned as a points level, for the leader rule.
constexpr const char* kPointsLevelTwo = R"({"settingsList":[
    {"number":1,"botAmount":0,"botSpeed":2.7,"goal":5,"goalAmount":0},
    {"number":2,"botAmount":0,"botSpeed":2.7,"goal":1,"goalAmount":500}],
  "defaultForOtherLevelLaps":{"number":0,"botAmount":0,"botSpeed":2.7,"goal":5}})";
} // namespace

// Kills the player under different conditions and tells the results apart by the worm's own flags,
// the level stage and the screen calls caught by the recorder. Each test boots, starts the match
// if it needs one, and then sets up advertisement, booster and bots before calling Die. The delays
// that follow are chosen to fall just before or just after the end of a timed effect. Level number
// 2 is the default because level 1 makes no second-chance offer.
class PlayerDeathTest : public PlayerLevelFixture {
protected:
    // Boots the level and records the level manager's calls into the screens
    // from then on.
    bool bootLevel(int index = 0, int number = 2) {
        // A test may boot several times. The old recorder goes first, because assigning over it
        // would build the new one before destroying the old. The new one is made after the boot,
        // so its counts start at zero without the boot's own calls.
        recorder.reset();
        if (!PlayerLevelFixture::bootLevel(index, number))
            return false;
        recorder = std::make_unique<LevelLinksRecorder>();
        return true;
    }
    void TearDown() override {
        recorder.reset();
        PlayerLevelFixture::TearDown();
    }
    void holdSecondLife(bool held) {
        if (held)
            ActorLinks::get().boosterActive = [](eBoosterType b) { return b == eBoosterType::secondLife; };
        else
            ActorLinks::get().boosterActive = nullptr;
    }
    LevelLinksRecorder& screens() { return *recorder; }
    bool offered() { return screens().count("secondChance") > 0; }
    bool reallyDead() { return player().IsDead(); }
    // resurrectionInvis is also set while an offer is waiting, so on its own it would not tell a
    // second life from an offer.
    bool onSecondLife() { return player().resurrectionInvis && !offered() && !reallyDead(); }

    std::unique_ptr<LevelLinksRecorder> recorder;
};

TEST_F(PlayerDeathTest, DieChoosesSecondLifeOfferOrRealDeath) {
    enum class Outcome { secondLife, offer, realDeath };
    struct Case {
        const char* what;
        bool secondLifeHeld;
        bool usedBefore;
        bool adAvailable;
        int levelNumber;
        bool pointsGoal;
        bool botLeads;
        Outcome outcome;
    };
    // The booster is asked first and works even on level 1. Without it an offer needs an
    // advertisement, a level other than 1 and, on a points level, the player in the lead. What
    // remains is the real death, and the last row shows that a second life already used rules out
    // both ways back.
    const Case cases[] = {
        {"the booster wins over everything", true, false, true, 2, false, false, Outcome::secondLife},
        {"the booster on level 1 too", true, false, false, 1, false, false, Outcome::secondLife},
        {"an advertisement on a killAll level", false, false, true, 2, false, false, Outcome::offer},
        {"no offer on level 1", false, false, true, 1, false, false, Outcome::realDeath},
        {"no advertisement", false, false, false, 2, false, false, Outcome::realDeath},
        {"a points level with the player leading", false, false, true, 2, true, false, Outcome::offer},
        {"a points level with a bot leading", false, false, true, 2, true, true, Outcome::realDeath},
        {"a used second life leaves only the real death", true, true, true, 2, false, false,
         Outcome::realDeath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pointsGoal)
            setRemoteDocument("settingsByNumber", kPointsLevelTwo);
        ASSERT_TRUE(bootLevel(1, c.levelNumber));
        startMatch();
        sdk().setRewardedAvailable(c.adAvailable);
        holdSecondLife(c.secondLifeHeld);
        player().alreadyResurrected = c.usedBefore;
        TestWorm* bot = makeTestWorm(player().transform().position() - player().transform().forward() * 6.f);
        LevelGoal::links.aliveBots = [bot] { return std::vector<BaseActor*>{bot}; };
        LevelGoal& goal = *levelManager()->LevelGoal;
        // The player gets 2 points and a leading bot 5, so the leader is settled before the death
        // that depends on it.
        goal.ChangeGoalPointsOfActor(&player(), goal.goalType, 2);
        if (c.botLeads)
            goal.ChangeGoalPointsOfActor(bot, goal.goalType, 5);
        if (c.pointsGoal) {
            ASSERT_EQ(goal.leader.get() == &player(), !c.botLeads);
        }
        const int failures = haptics->count(engine::HapticPulse::Failure);

        player().Die();
        runFrames(2);
        EXPECT_EQ(haptics->count(engine::HapticPulse::Failure), failures + 1);
        EXPECT_EQ(onSecondLife(), c.outcome == Outcome::secondLife);
        EXPECT_EQ(offered(), c.outcome == Outcome::offer);
        EXPECT_EQ(reallyDead(), c.outcome == Outcome::realDeath);
        // Only the real death ends the level; a second life or a waiting offer leaves the match in
        // its game stage.
        EXPECT_EQ(levelManager()->LevelStage(),
                  c.outcome == Outcome::realDeath ? eLevelStage::levelEnd : eLevelStage::game);
        // The link's function holds a pointer to this row's bot, so it is dropped before the next
        // row boots another level.
        LevelGoal::links.aliveBots = nullptr;
        holdSecondLife(false);
    }
}

TEST_F(PlayerDeathTest, TheRealDeathDropsTheWholeTailAsFoodAndLosesTheLevel) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    sdk().setRewardedAvailable(false);
    for (int i = 0; i < 5; ++i)
        tail().AddPart();
    runSeconds(1.0);
    const int segments = tail().PartsCount();
    const int pointsBefore = pointsOut();
    player().Die();
    EXPECT_FALSE(player().gameObject().activeSelf());
    // The head is switched off inside Die, so the tail has to be detached by then; as a child it
    // would be switched off too. One frame later it is dead and has left one point per segment.
    EXPECT_EQ(tail().gameObject().parent(), nullptr) << "the tail outlives the head";
    runFrames(1);
    EXPECT_TRUE(tail().dead);
    EXPECT_EQ(pointsOut(), pointsBefore + segments);
    runSeconds(1.6);
    EXPECT_EQ(screens().count("lose"), 1);
    // The pulse count stays at 1, so a second call on a dead worm must return before the haptics.
    player().Die();
    EXPECT_EQ(haptics->count(engine::HapticPulse::Failure), 1) << "a dead worm does not die again";
}

TEST_F(PlayerDeathTest, TheOfferHidesAndStopsTheWormAndResurrectBringsItBack) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(0.5);
    player().Die();
    ASSERT_TRUE(offered());
    runSeconds(0.3);
    EXPECT_TRUE(player().resurrectionInvis);
    EXPECT_FALSE(player().eatTrigger->enabled());
    EXPECT_FALSE(player().skinManager->ActiveSkin()->activeSelf());
    EXPECT_FLOAT_EQ(player().actorSpeed(), 0.f);
    EXPECT_EQ(tail().PartsCount(), 0);

    TestWorm* bot = makeTestWorm(glm::vec3(0.f, -50.f, 0.f));
    LevelGoal::links.aliveBots = [bot] { return std::vector<BaseActor*>{bot}; };
    // Clears what the offer recorded, so the single inGame call below can only come from
    // Resurrect.
    screens().clear();
    engine::LogCapture capture;
    player().Resurrect(true);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "True"));
    EXPECT_EQ(screens().count("inGame"), 1) << "a bot is still alive";
    EXPECT_FALSE(tail().dead);
    EXPECT_EQ(tail().PartsCount(), 3);
    EXPECT_TRUE(player().skinManager->ActiveSkin()->activeSelf());
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(player().actorSpeed(), player().defaultSpeed);
    // 2.8 s after the return the worm is still invisible and cannot eat; at 3.1 s both are over,
    // which brackets a window of 3 s.
    runSeconds(2.5);
    EXPECT_TRUE(player().resurrectionInvis);
    EXPECT_FALSE(player().eatTrigger->enabled());
    runSeconds(0.3);
    EXPECT_FALSE(player().resurrectionInvis);
    EXPECT_TRUE(player().eatTrigger->enabled());

    // The second death of the match is the real one.
    player().Die();
    // An offer was possible for the first death, so it is the resurrection already used that makes
    // this one real.
    EXPECT_TRUE(reallyDead());
    LevelGoal::links.aliveBots = nullptr;
}

TEST_F(PlayerDeathTest, DecliningTheOfferEndsTheLevelThroughTheRealDeath) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    player().Die();
    ASSERT_TRUE(offered());
    engine::LogCapture capture;
    player().Resurrect(false);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "False"));
    // No frame has run since Resurrect(false), so the death and the end of the level happen within
    // that call.
    EXPECT_TRUE(reallyDead());
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::levelEnd);
}

TEST_F(PlayerDeathTest, TheSecondLifeKeepsThreeSegmentsShrinksTheWormAndEndsAfterFiveSeconds) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    holdSecondLife(true);
    player().EnableHelmet(true);
    for (int i = 0; i < 5; ++i)
        tail().AddPart();
    runSeconds(1.0);
    const float speed = player().actorSpeed();
    const double died = now();
    player().Die();
    EXPECT_FALSE(player().helmetForSecondLife->activeSelf());
    runSeconds(0.5);
    EXPECT_EQ(tail().PartsCount(), 3);
    EXPECT_TRUE(player().resurrectionInvis);
    // Three quarters of the normal scale of 10, which returns when the second life ends.
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 7.5f);
    // This is 1.45 s after the death, just before the slowdown reaches half at 1.5 s, hence the
    // tolerance. The next 0.4 s passes that point, and the speed must be back to default.
    runSeconds(0.95);
    EXPECT_NEAR(player().actorSpeed(), speed * 0.5f, 0.05f) << "slowed to half over 1.5 s";
    runSeconds(0.4);
    EXPECT_NEAR(player().actorSpeed(), player().defaultSpeed, 0.05f) << "then back to normal";
    ASSERT_TRUE(runUntil([&] { return !player().resurrectionInvis; }, 5.0));
    // Measured from the death and not from the end of the slowdown, so the 5 s include those first
    // 1.5 s.
    EXPECT_NEAR(now() - died, 5.0, 0.05);
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 10.f);
    // The booster link still answers yes here, so only the record of the used second life can lead
    // to the real death.
    player().Die();
    EXPECT_TRUE(reallyDead()) << "one second life per match";
}

TEST_F(PlayerDeathTest, TheTimedRageEndsUnlessAShroomStillActs) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    player().SetupShroomEffectOnTime(3.f);
    EXPECT_TRUE(player().inRageMode);
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 20.f);
    // 3.1 s in total, just past the 3 s asked for. Rage stops first, and the scale gets another
    // 0.3 s to shrink from 20 back to 10.
    runSeconds(2.8);
    EXPECT_FALSE(player().inRageMode);
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 10.f);

    engine::GameObject* holder = engine::GameObject::create("Shroom");
    auto* shroom = holder->addComponent<ShroomPowerUp>(); // held, its own end still to come
    player().SetupShroomEffectOnTime(1.f);
    player().ActivePowerUps.push_back(shroom);
    // The timed rage of 1 s has run out by now, but a shroom is still in ActivePowerUps, so both
    // the mode and the doubled size must stay.
    runSeconds(1.5);
    EXPECT_TRUE(player().inRageMode) << "left to the shroom";
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 20.f);
    player().ActivePowerUps.clear();
}

TEST_F(PlayerDeathTest, TheResumeAfterAPauseStartsThreeSecondsOfRage) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    levelManager()->OnPauseAfterPlayTime();
    levelManager()->ResumeGameAfterPause();
    EXPECT_TRUE(player().inRageMode);
    // Just past the 3 s; the rage itself already began inside ResumeGameAfterPause, before a frame
    // had run.
    runSeconds(3.1);
    EXPECT_FALSE(player().inRageMode);
}

TEST_F(PlayerDeathTest, BoosterEffects) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    const float radius = player().eatTrigger->radius();
    player().SetEatTriggerRadius(4.f);
    EXPECT_FLOAT_EQ(player().eatTrigger->radius(), radius * 4.f);

    const float speed = player().actorSpeed();
    player().EnableSwordBooster();
    EXPECT_TRUE(player().speedFX->activeSelf());
    EXPECT_TRUE(player().inShovelMode);
    // The normal range of 0.35 grows to 0.875. The speed effect is shown as well, but the worm's
    // actual speed must not change.
    EXPECT_FLOAT_EQ(player().detectCollisionsRange(), 0.35f * 2.5f);
    EXPECT_FLOAT_EQ(player().actorSpeed(), speed);

    const int parts = tail().PartsCount();
    player().AddTailParts(6);
    EXPECT_EQ(tail().PartsCount(), parts + 6);

    player().EnableHelmet(true);
    EXPECT_TRUE(player().helmetForSecondLife->activeSelf());
}

TEST_F(PlayerDeathTest, TheTailCannotBeCutWhileTheWormIsInvisible) {
    ASSERT_TRUE(bootLevel());
    for (int i = 0; i < 4; ++i)
        tail().AddPart();
    player().resurrectionInvis = true;
    // -1 means that no cut is recorded. The same call is repeated once the flag is cleared and
    // then records index 2, so the flag alone was what blocked it.
    player().SplitTail(&tail().snakeParts[2]->gameObject());
    EXPECT_EQ(tail().deadPartIndex, -1);
    player().resurrectionInvis = false;
    player().SplitTail(&tail().snakeParts[2]->gameObject());
    EXPECT_EQ(tail().deadPartIndex, 2);
}
