#pragma once
// A level scene booted on the headless engine with the player's side in it,
// a fake joystick and recording haptics, for the tests of the player, its
// tail, the camera, the pools and the food.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/ActorLinks.h"
#include "actors/CameraController.h"
#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "config/DefaultDocuments.h"
#include "flow/LevelManager.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/FakeJoystick.h"
#include "platform/input/RecordingHaptics.h"
#include "platform/physics/Colliders.h"
#include "support/GameFixture.h"

namespace orbit_test {

class PlayerLevelFixture : public GameFixture {
public:
    // The built-in level table with every row changed by `change`.
    static std::string levelTable(const std::function<void(nlohmann::json& row)>& change) {
        nlohmann::json table = nlohmann::json::parse(BuiltInDocuments().settingsByNumber);
        for (nlohmann::json& row : table["settingsList"])
            change(row);
        change(table["defaultForOtherLevelLaps"]);
        return table.dump();
    }
    // The built-in table, but the player alone on the level: no bots, no
    // power-ups, no plume; tests that want them set their own table.
    static std::string playerAloneTable() {
        return levelTable([](nlohmann::json& row) {
            row["botAmount"] = 0;
            row["swordsAmount"] = 0;
            row["shroomsAmount"] = 0;
            row["digAmount"] = 0;
            row["splatoonMode"] = false;
        });
    }

protected:
    void SetUp() override {
        resetActorState();
        GameFixture::SetUp();
        setRemoteDocument("settingsByNumber", playerAloneTable());
        joystick = std::make_unique<engine::FakeJoystick>();
        haptics = std::make_unique<engine::RecordingHaptics>();
    }
    void TearDown() override {
        GameFixture::TearDown();
        haptics.reset();
        joystick.reset();
        resetActorState();
    }
    static void resetActorState() { ActorLinks::get() = ActorLinks{}; }

    // Boots the level of that index and number and waits for the first
    // frame of its parts.
    bool bootLevel(int index = 0, int number = 2) {
        if (!bootToLevel(index, number))
            return false;
        runFrames(2);
        return Player::Instance && SnakeTail::Instance;
    }
    void startMatch() {
        levelManager()->StartLevel();
        runFrames(1);
    }

    Player& player() { return *Player::Instance; }
    SnakeTail& tail() { return *SnakeTail::Instance; }
    ObjectPooler& pool() { return *ObjectPooler::Instance; }
    PointsGenerator& points() { return *PointsGenerator::Instance; }
    CameraController& camera() { return *CameraController::Instance; }

    // Food points handed out now.
    int pointsOut() { return pool().spawnedCount(ObjectPooler::kPoints); }

    std::unique_ptr<engine::FakeJoystick> joystick;
    std::unique_ptr<engine::RecordingHaptics> haptics;
};

} // namespace orbit_test
