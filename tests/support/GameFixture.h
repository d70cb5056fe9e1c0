#pragma once
// A whole game session on the headless engine, for tests that drive the game
// through its real scenes:
//   - a fresh temporary data folder (removed afterwards);
//   - Store::shared() opened on it;
//   - a World with the SDK system and the build's content registered;
//   - the SDK stand-in set as current and started as the application's
//     start-up hook does (built-in documents as its defaults);
//   - every class-wide value of the game put back as at a new start of the
//     application, before and after the test;
//   - a log capture that sees everything the session logs.
//
// Typical use:
//
//   class MyTest : public orbit_test::GameFixture {};
//   TEST_F(MyTest, Something) {
//       setRemoteDocument("generalSettings", R"({"playerSpeed": 5})");
//       storeLevel(2, 3);                 // level index 2, level number 3
//       ASSERT_TRUE(boot());              // boot scene, SDK start-up, first level
//       levelManager()->StartLevel();
//       runSeconds(2.0);
//   }
//
// Set-up helpers of a fixture may use ASSERT_ freely: a fatal failure ends the
// whole test, also from inside a helper (see TestMain.cpp).
//
// Things to prepare before boot(): the remote documents, stored values, the
// SDK's start-up delay. A part with class-wide state of its own adds its
// reset to GameFixture::resetClassWideState().
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"

#include "flow/LevelManager.h"

class GameManager;

namespace orbit_test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class GameFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Every class-wide value of the game as at a new start of the application.
    static void resetClassWideState();

protected:
    void SetUp() override;
    void TearDown() override;

    // Ends this session and starts a fresh one (new data folder, world, SDK
    // and class-wide state), for tests that walk a table of fresh sessions.
    void restartSession() {
        TearDown();
        SetUp();
    }

    // ---- before boot ----
    // Makes the remote configuration supply this document text (any text,
    // valid JSON or not).
    void setRemoteDocument(const std::string& document, const std::string& text);
    // Loads a whole remote-configuration file with the given JSON content
    // (as the SDK stand-in reads them); false when the SDK rejected it.
    bool loadRemoteConfigText(const std::string& json);
    // Stores the level index and number as a previous run would have.
    void storeLevel(int index, int number);

    // ---- running ----
    // Loads the boot scene and runs until a level scene is active (true) or
    // maxSeconds of game time have passed (false).
    bool boot(double maxSeconds = 10.0);
    // Stores the counters, then boots: the level of that index and number.
    bool bootToLevel(int index, int number, double maxSeconds = 10.0);
    void runFrames(int frames);
    void runSeconds(double seconds);
    // Runs frame by frame until the condition holds (true) or maxSeconds of
    // game time have passed (false). The condition is tested before each frame.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);
    // Runs one frame, so that a requested scene load takes effect.
    void finishFrame() { runFrames(1); }

    // ---- looking ----
    engine::World& world() { return *world_; }
    engine::SdkStandIn& sdk() { return *sdk_; }
    engine::LogCapture& log() { return *log_; }
    const std::filesystem::path& dataDir() const { return dataDir_->path(); }
    std::string activeScene() const;
    double now() const;
    GameManager* gameManager() const;
    LevelManager* levelManager() const;

    // Messages of the captured entries of that level (and above when orAbove).
    std::vector<std::string> messages(engine::LogLevel level, bool orAbove = false) const;
    // The captured log as text, for failure messages.
    std::string logText() const;

private:
    void writeRemoteDocuments();

    std::unique_ptr<TempFolder> dataDir_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::SdkStandIn> sdk_;
    std::map<std::string, std::string> remoteDocuments_;
};

// Records, with the game time, every call the level manager makes into the
// screens and the other level parts, by name: "tutorialPanel", "menu",
// "inGame", "win", "lose", "secondChance", "countdown", "taskWindow",
// "resetStats", "spawnBots", "startTutorial", "shroomEffect"; each call then
// goes on to the link the level's part had set. Make it once the level scene
// has loaded (its parts set their links when created); while it lives the
// tutorial counts as completed or not as `tutorialCompleted` says. The links
// are put back as they were when it goes.
class LevelLinksRecorder {
public:
    struct Call {
        std::string name;
        double time = 0;
    };
    LevelLinksRecorder();
    ~LevelLinksRecorder();

    // Whether the tutorial counts as completed (answer of the tutorial link).
    bool tutorialCompleted = true;

    const std::vector<Call>& calls() const { return calls_; }
    // The times of the calls of that name.
    std::vector<double> timesOf(const std::string& name) const;
    int count(const std::string& name) const;
    void clear() { calls_.clear(); }

private:
    void note(const std::string& name);
    LevelManager::Links saved_;
    std::vector<Call> calls_;
};

} // namespace orbit_test
