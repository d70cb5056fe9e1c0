// The control protocol against hostile input: text that is not UTF-8, lines
// too long or too deep, out-of-range numbers, and signals during a long run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Store.h"
#include "support/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using orbit_test::ProgramProcess;

// Every test talks to a live process one line at a time, so it can look at an answer before
// sending the next command. The process's error output goes to a file in the test's folder, and
// failure messages quote it.
class ProtocolSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ProgramProcess::programPath()))
            GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-safety-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // A skip in SetUp still runs TearDown, with no folder made yet. The error code keeps a
        // failed removal from throwing.
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }
    std::vector<std::string> args(const fs::path& data) const {
        return {"--headless", "--control", "--seed", "3", "--data-dir", data.string()};
    }
    std::string stderrText() const {
        std::ifstream in(dir_ / "stderr.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Asks and parses; a missing or non-JSON answer fails the test.
    json ask(ProgramProcess& program, const std::string& line) {
        // Failure text is cut to 80 and 200 characters because some tests send lines of megabytes.
        // A missing answer yields a null value, so a following ["ok"] lookup compares unequal
        // instead of throwing.
        std::optional<std::string> answer = program.ask(line);
        if (!answer) {
            ADD_FAILURE() << "no answer to " << line.substr(0, 80) << "\n" << stderrText();
            return json();
        }
        json parsed = json::parse(*answer, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not one JSON line: " << answer->substr(0, 200);
        return parsed;
    }
    // Closing the input is the request to stop. The wait status then separates a normal exit,
    // which must have code 0, from death by a signal such as a crash.
    void expectCleanExit(ProgramProcess& program) {
        program.closeInput();
        std::optional<int> status = program.wait(30.0);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << stderrText();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << stderrText();
    }
    fs::path dir_;
};

// A store written by an older build or another tool, with text that is not UTF-8.
void writeStoreWithBadText(const fs::path& dataDir) {
    // Must run before the program starts, since it creates the store itself, with the file name
    // and schema taken from the program's own Store class.
    fs::create_directories(dataDir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / engine::Store::kFileName).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, engine::Store::kSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    // A string value that is not UTF-8, and a key that is not UTF-8 whose value
    // does not fit its type (the store warns naming the key).
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO prefs VALUES('PlayerName', 'string', CAST(x'436166e92080ff' AS TEXT));"
                     "INSERT INTO prefs VALUES(CAST(x'6b6579ff' AS TEXT), 'int', 'text');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(ProtocolSafetyTest, TextThatIsNotUtf8IsAnsweredWithReplacementsAndNeverEndsTheProgram) {
    const fs::path data = dir_ / "data";
    writeStoreWithBadText(data);
    ProgramProcess program(args(data), dir_ / "stderr.txt");
    ASSERT_TRUE(program.started());
    json name = ask(program, R"({"cmd":"store","key":"PlayerName"})");
    EXPECT_EQ(name["ok"], true);
    // The stored bytes are "Caf", E9, a space, 80 and FF. E9 lacks its continuation bytes and the
    // other two cannot start a character, so each of the three becomes one U+FFFD (EF BF BD).
    EXPECT_EQ(name["value"], "Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD");
    json log = ask(program, R"({"cmd":"log"})");
    ASSERT_EQ(log["ok"], true);
    bool sawKey = false;
    for (const json& e : log["entries"])
        if (e["message"].get<std::string>().find("key\xEF\xBF\xBD") != std::string::npos)
            sawKey = true;
    EXPECT_TRUE(sawKey) << log.dump();
    // A command naming a key that is not UTF-8 (escaped in JSON as Latin-1 would not be).
    EXPECT_EQ(ask(program, "{\"cmd\":\"store\",\"key\":\"k\xff\"}")["ok"], false)
        << "a line that is not UTF-8 is no JSON";
    // The refused line must not stop the session: an ordinary command still gets its answer.
    EXPECT_EQ(ask(program, R"({"cmd":"state"})")["ok"], true);
    expectCleanExit(program);
}

TEST_F(ProtocolSafetyTest, ADataFolderPathThatIsNotUtf8IsLoggedSafely) {
    std::ofstream(dir_ / "file") << "x";
    // The parent "file" is a regular file, so this folder cannot be created, and the log has to
    // name a path holding the lone byte E9.
    const fs::path data = dir_ / "file" / "caf\xE9";
    ProgramProcess program(args(data), dir_ / "stderr.txt");
    json log = ask(program, R"({"cmd":"log"})");
    ASSERT_EQ(log["ok"], true);
    bool sawFolder = false;
    for (const json& e : log["entries"])
        if (e["message"].get<std::string>().find("caf\xEF\xBF\xBD") != std::string::npos)
            sawFolder = true;
    EXPECT_TRUE(sawFolder) << log.dump();
    expectCleanExit(program);
}

TEST_F(ProtocolSafetyTest, OverlongAndDeepLinesAreRefusedAndManyKeysAreAnswered) {
    ProgramProcess program(args(dir_ / "data"), dir_ / "stderr.txt");
    // About 3 MB, three times the limit of 1048576 bytes quoted in the error.
    const std::string huge = R"({"cmd":"state","pad":")" + std::string(3u << 20, 'a') + "\"}";
    json refused = ask(program, huge);
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("longer than 1048576"), std::string::npos);
    // 200,000 brackets stay under the length limit, so it is the depth check that must refuse
    // them.
    json deep = ask(program, std::string(200000, '['));
    EXPECT_EQ(deep["ok"], false);
    EXPECT_NE(deep["error"].get<std::string>().find("nested deeper"), std::string::npos);
    // 60,000 keys in one command, under the length bound: an ordinary answer.
    std::string manyKeys = "{";
    // An entry takes at most 15 characters, as in "k12345":12345 with its comma, so the total
    // stays below 900,000 and under the bound. The real command comes last, after all those keys.
    for (int i = 0; i < 60000; ++i)
        manyKeys += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    manyKeys += R"("cmd":"frames","count":2})";
    ASSERT_LT(manyKeys.size(), 1u << 20);
    json answered = ask(program, manyKeys);
    EXPECT_EQ(answered["ok"], true);
    EXPECT_EQ(answered["frames"], 2);
    EXPECT_EQ(ask(program, R"({"cmd":"state"})")["ok"], true) << "the line after them is answered";
    expectCleanExit(program);
}

TEST_F(ProtocolSafetyTest, BotIndexesOutOfRangeAreErrorsNotBotZero) {
    std::vector<std::string> withBots = args(dir_ / "data");
    withBots.insert(withBots.end(), {"--scene", "Cola_abstract"});
    ProgramProcess program(withBots, dir_ / "stderr.txt");
    ask(program, R"({"cmd":"run","seconds":2})");
    ASSERT_EQ(ask(program, R"({"cmd":"click","button":"StartGameButton"})")["ok"], true);
    ask(program, R"({"cmd":"run","seconds":1})");
    ASSERT_EQ(ask(program, R"({"cmd":"click","button":"BoostersStartButton"})")["ok"], true);
    ask(program, R"({"cmd":"run","seconds":1})");
    json before = ask(program, R"({"cmd":"state"})");
    ASSERT_GE(before["bots"].size(), 1u);
    ASSERT_EQ(before["bots"][0]["alive"], true);
    // 4294967296 is 2^32 and, like its negative, has 32 zero low bits, so cutting it to 32 bits
    // would give bot 0. 18446744073709551615 is 2^64 - 1, which turns into -1 as a signed number.
    // 1e300 is beyond the range of a float.
    for (const char* line :
         {R"({"cmd":"kill","bot":4294967296})", R"({"cmd":"kill","bot":18446744073709551615})",
          R"({"cmd":"kill","bot":-4294967296})", R"({"cmd":"give","to":4294967296,"item":"sword"})",
          R"({"cmd":"joystick","x":1e300,"y":0})"}) {
        json answer = ask(program, line);
        EXPECT_EQ(answer["ok"], false) << line;
    }
    json after = ask(program, R"({"cmd":"state"})");
    // Bot 0 is the one a wrapped index would hit, so its life and score must match the state taken
    // before.
    EXPECT_EQ(after["bots"][0]["alive"], true);
    EXPECT_EQ(after["bots"][0]["score"], before["bots"][0]["score"]);
    expectCleanExit(program);
}

// A day-long `run` and a wait for input both give way to SIGTERM or SIGINT.
TEST_F(ProtocolSafetyTest, SignalsEndTheProgramDuringALongRunAndWhileWaiting) {
    for (int sig : {SIGTERM, SIGINT}) {
        for (bool inRun : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (inRun ? " during run" : " while waiting"));
            ProgramProcess program(args(dir_ / "data"), dir_ / "stderr.txt");
            // An answer proves the program is up and reading commands before the signal is sent.
            ASSERT_EQ(ask(program, R"({"cmd":"frames","count":1})")["ok"], true);
            if (inRun) {
                ASSERT_TRUE(program.send(R"({"cmd":"run","seconds":86400})"));
                // Gives the program time to read the command and get into the run; no answer can
                // be awaited, as the run covers 86,400 seconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            program.signal(sig);
            std::optional<int> status = program.wait(5.0);
            ASSERT_TRUE(status.has_value()) << "still running 5 s after the signal";
            // Death by the signal's default action would make this false, so the program has to
            // catch the signal and exit by itself.
            EXPECT_TRUE(WIFEXITED(*status));
        }
    }
}

} // namespace
