// The real program killed with SIGKILL at random moments of play, again and
// again on one data folder: every restart boots into a level, the store
// passes SQLite's integrity check, and every level the program reported as
// reached (the level number `state` showed after a move to the next level,
// which is stored and flushed before the answer) is still there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using orbit_test::ProgramProcess;

std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result = "no answer";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result += " (and more rows)";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

TEST(DurabilityTest, KilledTwentyTimesDuringPlayEveryRestartKeepsWhatWasReportedSaved) {
    if (!fs::exists(ProgramProcess::programPath()))
        GTEST_SKIP() << "the program is not built";
    char pattern[] = "/tmp/orbit-durability-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path data = dir / "data";
    std::mt19937 random(20261224);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    // Past the first level's tutorial, where the menu offers the skip button.
    fs::create_directories(data);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL "
                               "CHECK(type IN ('int','float','string')), value);"
                               "INSERT INTO prefs VALUES('currentLevel','int',2),('currLvlSdk','int',3),"
                               "('TUTORIAL_BEATEN','int',1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    int reportedLevel = 3; // the highest level number reported after a move on
    int movesOn = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (fs::exists(data / "prefs.sqlite3")) {
            ASSERT_EQ(integrityOf(data / "prefs.sqlite3"), "ok");
        }
        ProgramProcess program(
            {"--headless", "--control", "--seed", std::to_string(round), "--data-dir", data.string()},
            dir / "stderr.txt");
        ASSERT_TRUE(program.started());
        auto ask = [&](const std::string& line) {
            std::optional<std::string> answer = program.ask(line);
            EXPECT_TRUE(answer.has_value()) << "no answer to " << line;
            return answer ? json::parse(*answer, nullptr, false) : json();
        };
        ask(R"({"cmd":"run","seconds":2})");
        json boot = ask(R"({"cmd":"state"})");
        ASSERT_TRUE(boot.is_object());
        ASSERT_NE(boot["scene"], "Boot") << "every restart boots into a level";
        ASSERT_GE(boot["levelNumber"].get<int>(), reportedLevel) << "a level reported saved was lost";
        reportedLevel = boot["levelNumber"].get<int>();

        // Some play: moves to the next level, matches, the autopilot.
        const int steps = between(1, 6);
        for (int step = 0; step < steps; ++step) {
            switch (between(0, 3)) {
            case 0: {
                // A won match (every bot killed), then on to the next level.
                ask(R"({"cmd":"click","button":"StartGameButton"})");
                ask(R"({"cmd":"run","seconds":0.5})");
                ask(R"({"cmd":"click","button":"BoostersStartButton"})");
                ask(R"({"cmd":"run","seconds":0.5})");
                for (int bot = 0; bot < 21; ++bot)
                    ask("{\"cmd\":\"kill\",\"bot\":" + std::to_string(bot) + "}");
                ask(R"({"cmd":"run","seconds":4})");
                if (ask(R"({"cmd":"click","button":"NextLevelButton"})")["ok"] != true)
                    break;
                ask(R"({"cmd":"frames","count":3})");
                json moved = ask(R"({"cmd":"state"})");
                ASSERT_GT(moved["levelNumber"].get<int>(), reportedLevel);
                reportedLevel = moved["levelNumber"].get<int>();
                ++movesOn;
                break;
            }
            case 1:
                ask(R"({"cmd":"click","button":"StartGameButton"})");
                ask(R"({"cmd":"run","seconds":0.5})");
                ask(R"({"cmd":"click","button":"BoostersStartButton"})");
                break;
            case 2:
                ask(R"({"cmd":"autopilot","on":true})");
                ask("{\"cmd\":\"run\",\"seconds\":" + std::to_string(between(1, 4)) + "}");
                break;
            default:
                ask(R"({"cmd":"click","button":"NextLevelButton"})");
                ask(R"({"cmd":"frames","count":2})");
                break;
            }
        }
        // The kill lands somewhere inside a stretch of play: in a move to the
        // next level (a save), a match, or between frames.
        ASSERT_TRUE(program.send(R"({"cmd":"click","button":"NextLevelButton"})"));
        ASSERT_TRUE(program.send(R"({"cmd":"autopilot","on":true})"));
        ASSERT_TRUE(program.send(R"({"cmd":"run","seconds":30})"));
        std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 120)));
        program.signal(SIGKILL);
        std::optional<int> status = program.wait(10.0);
        ASSERT_TRUE(status.has_value());
    }
    EXPECT_GE(movesOn, 5) << "the rounds moved on through levels";
    // A last restart after the last kill.
    ASSERT_EQ(integrityOf(data / "prefs.sqlite3"), "ok");
    ProgramProcess last({"--headless", "--control", "--seed", "99", "--data-dir", data.string()},
                        dir / "stderr.txt");
    std::optional<std::string> run = last.ask(R"({"cmd":"run","seconds":2})");
    std::optional<std::string> state = last.ask(R"({"cmd":"state"})");
    ASSERT_TRUE(state.has_value());
    EXPECT_GE(json::parse(*state)["levelNumber"].get<int>(), reportedLevel);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
