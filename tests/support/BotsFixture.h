#pragma once
// A level scene booted on the headless engine with bots in it, for the tests
// of the bots, their brains and tails, the power-ups and plume mode. The
// level's tuning row is the test's: level number 2 gets the row given to
// useLevelRow (the other numbers keep the built-in table).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/ActorLinks.h"
#include "actors/Player.h"
#include "actors/PlumeController.h"
#include "actors/PowerUpTypes.h"
#include "actors/SnakeTail.h"
#include "bots/Autopilot.h"
#include "bots/Bot.h"
#include "bots/BotTail.h"
#include "bots/BotsController.h"
#include "bots/CloudBot.h"
#include "bots/CloudLevelBrain.h"
#include "flow/LevelManager.h"
#include "items/BasePowerUp.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "items/PowerUpsSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/FakeJoystick.h"
#include "platform/input/RecordingHaptics.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "support/GameFixture.h"

namespace orbit_test {

// One row of the level table; the fields the tests vary.
struct LevelRow {
    int botAmount = 3;
    float botSpeed = 2.7f;
    eLevelGoal goal = eLevelGoal::killAll;
    int goalAmount = 0;
    int swordsAmount = 2;
    int shroomsAmount = 2;
    int digAmount = 1;
    bool suicideBotBrains = false;
    bool stupidBots = false;
    bool botsEvadePowerups = false;
    bool splatoonMode = false;

    nlohmann::json json(int number) const {
        return nlohmann::json{{"number", number},
                              {"botAmount", botAmount},
                              {"botSpeed", botSpeed},
                              {"goal", static_cast<int>(goal)},
                              {"goalAmount", goalAmount},
                              {"swordsAmount", swordsAmount},
                              {"shroomsAmount", shroomsAmount},
                              {"digAmount", digAmount},
                              {"suicideBotBrains", suicideBotBrains},
                              {"stupidBots", stupidBots},
                              {"botsEvadePowerups", botsEvadePowerups},
                              {"splatoonMode", splatoonMode}};
    }
};

// How a still match holds its worms (see BotsFixture::startStillMatch).
struct StillMatch {
    // The power-up spawner places nothing: the test hands out every power-up.
    bool spawnerOff = false;
    // The bots' own steps run (effects start on them); their agents stay stopped.
    bool botsAwake = false;
    // The bots' contact rays reach nothing.
    bool botsSenseContacts = true;
};

class BotsFixture : public GameFixture {
protected:
    static constexpr int kLevelNumber = 2;

    void SetUp() override {
        resetBotsState();
        GameFixture::SetUp();
        joystick = std::make_unique<engine::FakeJoystick>();
        haptics = std::make_unique<engine::RecordingHaptics>();
    }
    void TearDown() override {
        Autopilot::setAutopilot(false);
        GameFixture::TearDown();
        haptics.reset();
        joystick.reset();
        resetBotsState();
    }
    static void resetBotsState() {
        ActorLinks::get() = ActorLinks{};
        BasePowerUp::powerUps.clear();
        PlumeController::PlumeControllers.clear();
        BotsController::links = BotsController::Links{};
        CloudBot::Instance = nullptr;
    }

    // The level table: level number 2 gets `row`.
    void useLevelRow(const LevelRow& row) {
        nlohmann::json doc;
        doc["settingsList"] = nlohmann::json::array({row.json(kLevelNumber)});
        LevelRow other;
        doc["defaultForOtherLevelLaps"] = other.json(0);
        setRemoteDocument("settingsByNumber", doc.dump());
    }

    // Boots the level scene of that index with level number 2 and waits for
    // the first frame of its parts.
    bool bootLevel(int index = 0) {
        if (!bootToLevel(index, kLevelNumber))
            return false;
        runFrames(2);
        return Player::Instance && BotsController::Instance;
    }
    // Starts the match and waits until every bot has run its set-up.
    bool startMatch() {
        levelManager()->StartLevel();
        return runUntil(
            [] {
                for (Bot* b : spawned())
                    if (!b->inited && !b->IsDead())
                        return false;
                return true;
            },
            5.0);
    }
    bool bootMatch(const LevelRow& row, int index = 0) {
        useLevelRow(row);
        return bootLevel(index) && startMatch();
    }

    // A match on the level of that row where nobody moves: the player's worm
    // stopped out of reach of every contact, every bot stopped (its own steps
    // off unless botsAwake). A failed boot or start fails the test and ends it.
    void startStillMatch(const LevelRow& row = {}, const StillMatch& still = {}) {
        useLevelRow(row);
        ASSERT_TRUE(bootLevel()) << logText();
        if (still.spawnerOff)
            PowerUpsSpawner::Instance->setEnabled(false);
        ASSERT_TRUE(startMatch()) << logText();
        freezePlayer();
        for (Bot* b : spawned()) {
            freeze(*b);
            if (still.botsAwake)
                b->setEnabled(true);
            if (!still.botsSenseContacts)
                b->setDetectCollisionsRange(-1.f);
        }
    }

    // Runs frames until at least one more physics step has run.
    void runPhysicsStep() {
        const double before = world().time().fixedTime();
        while (world().time().fixedTime() == before)
            runFrames(1);
    }

    static std::vector<Bot*> spawned() {
        std::vector<Bot*> out;
        if (BotsController* c = BotsController::Instance.get())
            for (const auto& ref : c->spawnedBots)
                if (Bot* b = ref.get())
                    out.push_back(b);
        return out;
    }
    static Bot& bot(int i) { return *spawned().at(static_cast<size_t>(i)); }
    static Player& player() { return *Player::Instance; }
    static ObjectPooler& pool() { return *ObjectPooler::Instance; }

    // Stops a bot: its own steps no longer run (its tail still follows it)
    // and its agent no longer moves it.
    static void freeze(Bot& b) {
        b.setEnabled(false);
        if (b.ai)
            b.ai->setCanMove(false);
    }
    // Stops the player's worm where it is, out of reach of every contact.
    static void freezePlayer() {
        Player& p = player();
        if (p.ai)
            p.ai->setCanMove(false);
        p.setDetectCollisionsRange(-1.f);
        p._detectCollisionsRange = -1.f;
    }

    std::unique_ptr<engine::FakeJoystick> joystick;
    std::unique_ptr<engine::RecordingHaptics> haptics;
};

} // namespace orbit_test
