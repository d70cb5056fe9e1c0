// Replays through the real program: a scripted headless session records its
// matches into the data folder, and `--replay FILE --verify` re-simulates
// them from nothing but the file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the exit code of the shell command, so tests can compare it with 0, 1 or 2. std::system
// hands back a wait status with that code packed inside, hence the macros. A command that did not
// exit normally gives -1, which no exit code (0 to 255) can equal.
int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string program() {
    return std::string(ORBIT_BINARY_DIR) + "/orbit";
}

// Each test gets its own temporary folder holding the script, the data folder, the captured stderr
// and any altered copies of a replay. playRounds must come first: it fills data/replays, which
// replays() lists and verify() plays back.
class ReplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program()))
            GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-replay-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so pattern has to be a writable
        // array. dir_ is set only once the folder exists.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // gtest runs TearDown after a skipped or failed SetUp too; dir_ is still empty then and
        // there is nothing to remove.
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // One lost match per round on level 1: start, steer right, eat, die,
    // and the retry button that loads the level again.
    void playRounds(int rounds) {
        std::ofstream script(dir_ / "script.jsonl");
        for (int i = 0; i < rounds; ++i)
            script << R"({"cmd":"run","seconds":1})"
                      "\n"
                   << R"({"cmd":"click","button":"StartGameButton"})"
                      "\n"
                   << R"({"cmd":"run","seconds":1})"
                      "\n"
                   << R"({"cmd":"joystick","x":1,"y":0})"
                      "\n"
                   << R"({"cmd":"run","seconds":1})"
                      "\n"
                   << R"({"cmd":"give","item":"food2","to":"player"})"
                      "\n"
                   << R"({"cmd":"run","seconds":1})"
                      "\n"
                   << R"({"cmd":"kill","player":true})"
                      "\n"
                   << R"({"cmd":"run","seconds":4})"
                      "\n"
                   << R"({"cmd":"click","button":"RetryButton"})"
                      "\n"
                   << R"({"cmd":"run","seconds":1})"
                      "\n";
        script << R"({"cmd":"quit"})"
                  "\n";
        // Closing flushes the script to disk; the program started next would otherwise read it
        // without its buffered end.
        script.close();
        ASSERT_EQ(run(program() + " --headless --seed 9 --data-dir " + (dir_ / "data").string() +
                      " --script " + (dir_ / "script.jsonl").string() + " >/dev/null 2>&1"),
                  0);
    }
    // Replay files in name order, which the tests rely on being match order: front() is the oldest
    // and back() the newest. Directory iteration itself promises no order. With the error code
    // passed in, a missing folder gives an empty list instead of an exception.
    std::vector<fs::path> replays() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_ / "data" / "replays", ec))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Returns the program's exit code: the tests expect 0 when the replay matches, 1 when it
    // differs and 2 when the file is refused. Each call overwrites errFile, so err() tells of the
    // latest verification only.
    int verify(const fs::path& file, const std::string& errFile = "verify.err") {
        return run(program() + " --headless --replay " + file.string() + " --verify >/dev/null 2>" +
                   (dir_ / errFile).string());
    }
    std::string err(const std::string& errFile = "verify.err") const { return readFile(dir_ / errFile); }

    // Rewrites the file with one line changed.
    static void editLine(const fs::path& file, const std::string& contains,
                         const std::function<void(json&)>& edit) {
        std::stringstream in(readFile(file));
        std::string out, line;
        bool done = false;
        while (std::getline(in, line)) {
            if (!done && line.find(contains) != std::string::npos) {
                json j = json::parse(line);
                edit(j);
                line = j.dump();
                done = true;
            }
            out += line + "\n";
        }
        // Checked before the file is opened for writing, so a failed search leaves it untouched.
        ASSERT_TRUE(done) << "no line with " << contains;
        // The temporary stream is closed at the end of this statement, so the new text is complete
        // before a verification reads it.
        std::ofstream(file, std::ios::trunc) << out;
    }

    fs::path dir_;
};

TEST_F(ReplayProgramTest, RecordedMatchesVerifyFromTheFileAlone) {
    playRounds(2);
    const std::vector<fs::path> files = replays();
    ASSERT_EQ(files.size(), 2u) << "one file per match";
    // The replay neither needs nor touches a data folder: a fresh HOME stays empty.
    fs::create_directories(dir_ / "home");
    for (const fs::path& f : files) {
        EXPECT_EQ(run("HOME=" + (dir_ / "home").string() + " XDG_DATA_HOME=" + (dir_ / "home").string() +
                      " " + program() + " --headless --replay " + f.string() + " --verify >/dev/null 2>" +
                      (dir_ / "verify.err").string()),
                  0)
            << f << ": " << err();
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "home"));
    // The second match's file holds the first as well and says where its own began.
    const std::string first = readFile(files[0]), second = readFile(files[1]);
    EXPECT_NE(second.find("\"matchStartFrame\""), std::string::npos);
    // One JSON object stands on each line, so more newlines mean more recorded entries.
    EXPECT_GT(std::count(second.begin(), second.end(), '\n'), std::count(first.begin(), first.end(), '\n'));
}

TEST_F(ReplayProgramTest, AChangedInputBreaksVerificationAtItsFrame) {
    playRounds(1);
    const std::vector<fs::path> files = replays();
    ASSERT_EQ(files.size(), 1u);
    long long stickFrame = -1;
    // The script pushes the stick to 1, 0; the edit makes it 0, 1, just as far but a quarter turn
    // away. The frame is read from the same line: if f were 130, the message would have to say
    // "differs from frame 130 on".
    editLine(files[0], "\"e\":\"stick\"", [&](json& j) {
        stickFrame = j["f"].get<long long>();
        j["x"] = 0.0;
        j["y"] = 1.0;
    });
    EXPECT_EQ(verify(files[0]), 1);
    EXPECT_NE(err().find("differs from frame " + std::to_string(stickFrame) + " on"), std::string::npos)
        << "steering another way shows in the very frame it was given: " << err();
}

TEST_F(ReplayProgramTest, RefusesFilesItCannotPlayAsRecorded) {
    playRounds(1);
    // The recording stays unchanged as the source of every variant, so each copy differs from it
    // in one respect and a refusal can have only that cause.
    const fs::path file = replays().front();
    const fs::path other = dir_ / "other-build.orbitreplay";
    fs::copy_file(file, other);
    editLine(other, "\"format\":\"orbit-replay\"",
             [](json& j) { j["program"] = "0.0.1 (git 000000000000)"; });
    EXPECT_EQ(verify(other), 2);
    EXPECT_NE(err().find("recorded by Orbit 0.0.1"), std::string::npos) << err();

    const fs::path newer = dir_ / "newer-format.orbitreplay";
    fs::copy_file(file, newer);
    editLine(newer, "\"format\":\"orbit-replay\"", [](json& j) { j["version"] = 2; });
    EXPECT_EQ(verify(newer), 2);
    EXPECT_NE(err().find("format version 2"), std::string::npos) << err();

    // A file cut short (the program stopped while writing it) is refused, not half played.
    const std::string text = readFile(file);
    // Half the text loses the end of the recording while its beginning stays as it was.
    std::ofstream(dir_ / "cut.orbitreplay") << text.substr(0, text.size() / 2);
    EXPECT_EQ(verify(dir_ / "cut.orbitreplay"), 2);
    EXPECT_EQ(verify(dir_ / "missing.orbitreplay"), 2);
}

TEST_F(ReplayProgramTest, KeepsTheLastTwentyMatches) {
    // Two more than are kept, so the 20 files left show that older ones were dropped.
    playRounds(22);
    const std::vector<fs::path> files = replays();
    ASSERT_EQ(files.size(), 20u);
    // The newest is the session's whole run: every one of its 22 matches' plays.
    EXPECT_EQ(verify(files.back()), 0) << err();
}

} // namespace
