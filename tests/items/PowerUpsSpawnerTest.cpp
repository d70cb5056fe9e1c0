// The power-up spawner on real levels: when it places each kind, which kinds a
// level gets, and how the pools bound the placements.
#include <map>
#include <string>
#include <vector>

#include "bots/BotsDebug.h"
#include "bots/BotsTestFixture.h"

namespace orbit_test {
namespace {

class PowerUpsSpawnerTest : public BotsFixture {
protected:
    // Boots a level with bots that stay still and out of every contact.
    void bootStill(const LevelRow& row, int index = 0) {
        useLevelRow(row);
        ASSERT_TRUE(bootLevel(index)) << logText();
    }
    void startStill() {
        ASSERT_TRUE(startMatch());
        freezePlayer();
        for (Bot* b : spawned())
            freeze(*b);
    }
    // Game seconds since the match started at which each placement of the
    // pool happened, over `seconds` of play.
    std::map<std::string, std::vector<double>> placements(double seconds) {
        std::map<std::string, std::vector<double>> out;
        const char* pools[] = {ObjectPooler::kSwords, ObjectPooler::kShrooms, ObjectPooler::kDig};
        std::map<std::string, int> seen;
        const double start = now();
        const double end = start + seconds;
        while (now() < end) {
            runFrames(1);
            for (const char* name : pools) {
                const int count = pool().spawnedCount(name);
                while (seen[name] < count) {
                    out[name].push_back(now() - start);
                    ++seen[name];
                }
            }
        }
        return out;
    }
};

TEST_F(PowerUpsSpawnerTest, EachKindIsPlacedAQuarterSecondIntoTheGameThenEveryInterval) {
    LevelRow row;
    row.swordsAmount = row.shroomsAmount = row.digAmount = 10;
    bootStill(row);
    // Nothing is placed in the menu.
    runSeconds(2.0);
    EXPECT_EQ(BasePowerUp::EnabledPowerUps().size(), 0u);
    levelManager()->StartLevel();
    const auto placed = placements(25.0);
    const double frame = kFrame + 1e-6;
    struct Expected {
        const char* pool;
        std::vector<double> times;
    };
    for (const Expected& e : {Expected{ObjectPooler::kSwords, {0.25, 8.25, 16.25, 24.25}},
                              Expected{ObjectPooler::kShrooms, {0.25, 8.25, 16.25, 24.25}},
                              Expected{ObjectPooler::kDig, {0.25, 24.25}}}) {
        SCOPED_TRACE(e.pool);
        const auto it = placed.find(e.pool);
        ASSERT_NE(it, placed.end());
        ASSERT_EQ(it->second.size(), e.times.size());
        for (size_t i = 0; i < e.times.size(); ++i)
            EXPECT_NEAR(it->second[i], e.times[i], frame);
    }
    // Each lies 0.5 above the surface.
    for (BasePowerUp* p : BasePowerUp::EnabledPowerUps()) {
        engine::RaycastHit hit;
        const glm::vec3 at = p->transform().position();
        ASSERT_TRUE(engine::Physics::raycast(at, -p->transform().up(), hit, 2.f, engine::layerBit(0)));
        EXPECT_NEAR(hit.distance, 0.5f, 0.02f);
    }
    EXPECT_TRUE(PowerUpsSpawner::Instance->settingsDecoded);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "POWER_UPS: "));
}

TEST_F(PowerUpsSpawnerTest, TheGoalAndTheLevelShapeDecideTheKinds) {
    struct Case {
        const char* name;
        eLevelGoal goal;
        int levelIndex;
        bool swords, shrooms, digs;
    };
    const Case cases[] = {
        {"a sword level gets no shrooms", eLevelGoal::collectSwords, 0, true, false, true},
        {"a shroom level gets no swords", eLevelGoal::collectShrooms, 0, false, true, true},
        {"a kill-all level gets all three", eLevelGoal::killAll, 0, true, true, true},
        {"a flat level gets no digs", eLevelGoal::killAll, 8, true, true, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first)
            restartSession();
        first = false;
        LevelRow row;
        row.goal = c.goal;
        row.goalAmount = 50;
        row.swordsAmount = row.shroomsAmount = row.digAmount = 5;
        bootStill(row, c.levelIndex);
        ASSERT_EQ(levelManager()->flatLocation, c.levelIndex == 8);
        startStill();
        runSeconds(10.0);
        EXPECT_EQ(pool().spawnedCount(ObjectPooler::kSwords) > 0, c.swords);
        EXPECT_EQ(pool().spawnedCount(ObjectPooler::kShrooms) > 0, c.shrooms);
        EXPECT_EQ(pool().spawnedCount(ObjectPooler::kDig) > 0, c.digs);
    }
}

TEST_F(PowerUpsSpawnerTest, TheRemoteTuningSwitchesKindsOffAndSetsTheIntervals) {
    setRemoteDocument("powerUpSettings", R"({"spawnShrooms":false,"swordSpawnInterval":2,"digSpawnInterval":3,
        "swordDuration":3,"swordAmountOfBoost":1})");
    LevelRow row;
    row.swordsAmount = row.shroomsAmount = row.digAmount = 10;
    bootStill(row);
    startStill();
    const auto placed = placements(6.5);
    EXPECT_EQ(placed.count(ObjectPooler::kShrooms), 0u);
    EXPECT_EQ(placed.at(ObjectPooler::kSwords).size(), 4u); // 0.25, 2.25, 4.25, 6.25
    EXPECT_EQ(placed.at(ObjectPooler::kDig).size(), 3u);    // 0.25, 3.25, 6.25
    // Every actor reads the decoded record.
    EXPECT_FLOAT_EQ(ActorLinks::powerUps().swordDuration, 3.f);
    EXPECT_FLOAT_EQ(bot(0).swordSpeedMult, 1.f);
}

TEST_F(PowerUpsSpawnerTest, AFixedPoolOfOneSwordPlacesTheNextOnlyWhenTheFirstIsUsedUp) {
    LevelRow row;
    row.swordsAmount = 1;
    row.shroomsAmount = row.digAmount = 0;
    bootStill(row);
    startStill();
    runSeconds(9.0);
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kSwords), 1) << "the 8.25 s placement found no sword left";
    ASSERT_EQ(BasePowerUp::EnabledPowerUps().size(), 1u);
    // A bot takes it and uses it up; the next placement puts it out again.
    Bot& b = bot(0);
    b.setEnabled(true);
    b.setDetectCollisionsRange(-1.f);
    BasePowerUp* sword = BasePowerUp::EnabledPowerUps().front();
    const engine::Transform& tr = b.transform();
    sword->transform().setPosition(tr.position() + tr.forward() * 0.5f);
    b.OnTriggerEnter(*sword->mCollider);
    runSeconds(0.5);
    EXPECT_EQ(BotsDebug::PowerUpsOnSurface().sword, 0) << "the sword acts on the bot";
    // Its effect ends at about 17.3 s: the 16.25 s placement finds none left,
    // the 24.25 s one puts it out again.
    runSeconds(8.0);
    EXPECT_EQ(BotsDebug::PowerUpsOnSurface().sword, 0);
    runSeconds(7.0);
    EXPECT_EQ(BotsDebug::PowerUpsOnSurface().sword, 1);
    // A level with no shrooms in its row places none, and says nothing about it.
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kShrooms), 0);
    EXPECT_FALSE(log().contains(engine::LogLevel::Warning, "no object left"));
}

TEST_F(PowerUpsSpawnerTest, APauseOverACheckEndsThePlacementsForGood) {
    LevelRow row;
    row.swordsAmount = row.shroomsAmount = row.digAmount = 10;
    bootStill(row);
    startStill();
    runSeconds(4.0);
    levelManager()->OnPauseAfterPlayTime();
    runSeconds(5.0); // over the 8.25 s check
    levelManager()->ResumeGameAfterPause();
    runSeconds(20.0);
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kSwords), 1);
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kShrooms), 1);
}

} // namespace
} // namespace orbit_test
