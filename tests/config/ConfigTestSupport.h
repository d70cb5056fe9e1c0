#pragma once
// A world with the game's level scenes in its build, an empty in-memory
// store, and the play histories and level order of a fresh application run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace orbit_test {

inline const std::vector<std::string> kDefaultLevelOrder = {
    "Apple_abstract", "Banana_abstract", "Cola_abstract",  "Duck_abstract",      "Egypt_abstract",
    "Head_abstract",  "UFO_abstract",    "Clock_abstract", "PizzaFlat_abstract", "EarthFlat_abstract"};

class ConfigTest : public ::testing::Test {
protected:
    ConfigTest() {
        engine::Store::shared().openInMemory();
        freshRun();
    }
    ~ConfigTest() override {
        freshRun();
        engine::Store::shared().openInMemory();
    }

    // As at a new start of the application: the store keeps its values.
    static void freshRun() {
        LevelOrderAndScale::ForgetLoadedOrder();
        GoalAndProgressionSettings::ForgetLoadedHistory();
    }

    // Adds scenes to the build, as "Assets/Scenes/<name>.unity".
    void addScenes(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            world.registerScene(name, "Assets/Scenes/" + name + ".unity", [](engine::Scene&) {});
    }

    engine::Store& store() { return engine::Store::shared(); }

    engine::World world;
    engine::LogCapture log;
};

} // namespace orbit_test
