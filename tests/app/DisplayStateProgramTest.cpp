// The in-match display as the control protocol reports it, through the real
// program: the bots with arrows shown, the last praise text and the
// recording switch.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Each test hands the real program its whole command list at once and then checks the answers by
// position: the answer to the first command is index 0, the next is index 1. Adding or removing a
// command therefore shifts every index after it.
class DisplayStateProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orbit-display-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the commands to a file, gives that file to the program as standard input and returns
    // one parsed value per non-empty output line. If the pipe cannot be opened the result is
    // empty, which the callers' size checks turn into a failure.
    std::vector<json> run(const std::vector<std::string>& lines, const std::string& args) {
        const fs::path input = dir_ / "commands.jsonl";
        {
            // The inner scope closes the stream, so every command is on disk before the shell
            // opens the file.
            std::ofstream out(input);
            for (const auto& l : lines)
                out << l << '\n';
        }
        // The shell splits `args`, so "--scene Duck_abstract" arrives as two arguments. Error
        // output is dropped because only answers may reach the line splitter.
        const std::string command =
            std::string(ORBIT_BINARY_DIR) + "/orbit --headless --control --seed 5 --data-dir " +
            (dir_ / "data").string() + " " + args + " < " + input.string() + " 2>/dev/null";
        std::vector<json> answers;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return answers;
        char buffer[1 << 16];
        std::string out;
        // One call returns at most a buffer's worth, so an answer longer than that comes in pieces
        // and is joined here before any splitting.
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
        size_t start = 0;
        while (start < out.size()) {
            // For "a\n\nb" the ends found are 1, 2 and 4: "a" is taken, the empty line is skipped,
            // and "b" is taken although no newline follows it.
            size_t end = out.find('\n', start);
            if (end == std::string::npos)
                end = out.size();
            // With exceptions off, a line that is not JSON becomes a discarded value and still
            // fills its slot, so later indexes do not move.
            if (end > start)
                answers.push_back(json::parse(out.substr(start, end - start), nullptr, false));
            start = end + 1;
        }
        return answers;
    }
    fs::path dir_;
};

TEST_F(DisplayStateProgramTest, StateReportsArrowsPraiseAndTheRecordingSwitch) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    // A level opened directly has the creatives panel (its HIDE UI button) and,
    // as level number 3, a booster offer before the match.
    const std::vector<json> a =
        run({R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})",
             R"({"cmd":"click","button":"StartGameButton"})",
             // A screen takes presses from 0.3 s after it is shown.
             R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"StartGameButton"})",
             R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})",
             R"({"cmd":"give","to":"player","item":"food1"})", R"({"cmd":"run","seconds":1})",
             R"({"cmd":"state"})", R"({"cmd":"give","to":"player","item":"shroom"})",
             R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})",
             R"({"cmd":"click","button":"DisableUIButton"})", R"({"cmd":"state"})",
             R"({"cmd":"click","button":"DisableUIButton"})", R"({"cmd":"state"})"},
            "--scene Duck_abstract");
    // One answer per command; the `state` answers are at 1, 6, 9, 12, 14 and 16.
    ASSERT_EQ(a.size(), 17u);
    for (const json& answer : a)
        ASSERT_EQ(answer["ok"], true) << answer.dump();

    const json& menu = a[1];
    EXPECT_EQ(menu["locators"], json::array()) << "no bots before the match";
    EXPECT_TRUE(menu["praise"].is_null());
    EXPECT_EQ(menu["uiVisible"], true);

    const json& playing = a[6];
    ASSERT_EQ(playing["stage"], "game");
    std::vector<std::string> bots;
    for (const json& b : playing["bots"])
        bots.push_back(b["name"]);
    // Checks one direction only: a name with an arrow must belong to a bot, but bots without
    // arrows, or no arrows at all, also pass.
    for (const json& name : playing["locators"])
        EXPECT_NE(std::find(bots.begin(), bots.end(), name.get<std::string>()), bots.end()) << name;

    EXPECT_TRUE(a[9]["praise"].is_null()) << "food alone is not praised";
    EXPECT_EQ(a[12]["praise"], "SHROOM POWER!");
    // The same button works as a switch: the press at index 13 hides the display, the one at 15
    // brings it back.
    EXPECT_EQ(a[14]["uiVisible"], false);
    EXPECT_EQ(a[16]["uiVisible"], true);
}

TEST_F(DisplayStateProgramTest, StateReportsTheDisplayTextsAndTheEndScreensSummary) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    const std::vector<json> a =
        run({R"({"cmd":"run","seconds":1})", R"({"cmd":"click","button":"StartGameButton"})",
             // A screen takes presses from 0.3 s after it is shown.
             R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"StartGameButton"})",
             R"({"cmd":"run","seconds":1})", R"({"cmd":"give","to":"player","item":"food3"})",
             R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})", R"({"cmd":"kill","player":true})",
             R"({"cmd":"run","seconds":1})", R"({"cmd":"click","button":"NoThanksSecondChanceButton"})",
             R"({"cmd":"run","seconds":6})", R"({"cmd":"state"})", R"({"cmd":"store","key":"BEST_LENGTH"})"},
            "--scene Duck_abstract");
    // The indexes used below are 7 (state in play), 12 (state after the end) and 13 (the stored
    // best length).
    ASSERT_EQ(a.size(), 14u);
    const json& playing = a[7];
    ASSERT_EQ(playing["stage"], "game") << playing.dump();
    EXPECT_TRUE(playing["summary"].is_null()) << "no summary before the match ends";
    // Taken from the last answer before the kill, this length is the yardstick for the display
    // text, the summary and the store. The best length must equal it because the data folder is
    // new and holds no earlier record.
    const int length = playing["player"]["tail"];
    EXPECT_EQ(playing["display"]["level"], "LEVEL " + std::to_string(playing["levelNumber"].get<int>()));
    EXPECT_EQ(playing["display"]["length"], "LENGTH " + std::to_string(length));
    EXPECT_FALSE(playing["display"]["goal"].get<std::string>().empty());

    const json& ended = a[12];
    ASSERT_TRUE(ended["summary"].is_object()) << ended.dump();
    const json& summary = ended["summary"];
    EXPECT_EQ(summary["won"], false);
    EXPECT_EQ(summary["length"], length);
    EXPECT_EQ(summary["bestLength"], length);
    EXPECT_EQ(summary["cause"], "crashed") << "a debug death has no killer";
    EXPECT_TRUE(summary["killedBy"].is_null());
    EXPECT_GE(summary["food"].get<int>(), 1);
    EXPECT_EQ(summary["lines"].back(), "Your worm crashed");
    EXPECT_EQ(a[13]["value"], length) << a[13].dump();
}

} // namespace
