// The sounds a scripted headless match starts, as the control protocol's
// `state` lists them (the headless program opens no audio device).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class SoundsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit")) GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-sounds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The answers of the `state` commands among the lines, in order.
    std::vector<json> states(const std::vector<std::string>& lines, const std::string& extraArgs = "") {
        fs::path input = dir_ / "commands.jsonl";
        {
            std::ofstream out(input);
            for (const auto& l : lines) out << l << '\n';
        }
        const std::string command = std::string(ORBIT_BINARY_DIR) + "/orbit --headless --control --seed 5 --data-dir " +
                                    (dir_ / "data").string() + " " + extraArgs + " < " + input.string() + " 2>" +
                                    (dir_ / "stderr.txt").string();
        std::vector<json> out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return out;
        char buffer[1 << 16];
        std::string text;
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            json answer = json::parse(text.substr(start, end - start), nullptr, false);
            if (answer.is_object() && answer.contains("sounds")) out.push_back(answer);
            start = end + 1;
        }
        return out;
    }
    static std::vector<std::string> sounds(const json& state) { return state["sounds"].get<std::vector<std::string>>(); }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    static std::vector<std::string> without(std::vector<std::string> names, const std::string& name) {
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(SoundsProgramTest, AMatchNamesItsSoundsOnceEachInTheOrderTheyStarted) {
    // The first level: menu music, PLAY, the match music, food, a dig power-up
    // that takes the worm under and back up, then the worm's death and the
    // lose screen.
    const std::vector<json> s = states({
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"state"})", // 0: the menu
        R"({"cmd":"state"})", // 1: nothing new
        R"({"cmd":"click","button":"MenuStartButton"})",
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"state"})", // 2: the press and the match loop
        R"({"cmd":"autopilot","on":true})",
        R"({"cmd":"run","seconds":12})",
        R"({"cmd":"state"})", // 3: eating
        R"({"cmd":"autopilot","on":false})",
        R"({"cmd":"give","item":"dig","to":"player"})",
        R"({"cmd":"run","seconds":0.5})",
        R"({"cmd":"state"})", // 4: under
        R"({"cmd":"run","seconds":8})",
        R"({"cmd":"state"})", // 5: up again
        R"({"cmd":"kill","player":true})",
        R"({"cmd":"run","seconds":6})",
        R"({"cmd":"state"})", // 6: death and the lose screen
        R"({"cmd":"pause","on":true})",
        R"({"cmd":"run","seconds":2})",
        R"({"cmd":"state"})", // 7: paused: nothing
    });
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(sounds(s[0]), (std::vector<std::string>{"music_menu"}));
    EXPECT_TRUE(sounds(s[1]).empty()) << "each state lists only what started since the one before";
    EXPECT_EQ(sounds(s[2]), (std::vector<std::string>{"button", "music_match"}));
    EXPECT_GE(count(sounds(s[3]), "eat"), 3) << s[3]["sounds"];
    EXPECT_GE(s[3]["player"]["score"].get<int>(), count(sounds(s[3]), "eat")) << "at most one eat per food";
    EXPECT_EQ(without(sounds(s[4]), "eat"), (std::vector<std::string>{"powerup", "dig_in"}));
    EXPECT_EQ(without(sounds(s[5]), "eat"), (std::vector<std::string>{"dig_out"}));
    EXPECT_EQ(without(sounds(s[6]), "eat"), (std::vector<std::string>{"death", "lose"}));
    EXPECT_TRUE(sounds(s[7]).empty()) << s[7]["sounds"];
}

TEST_F(SoundsProgramTest, AWonKillEveryBotMatchSoundsItsKillsAndTheWin) {
    // The armed autopilot clears a killAll level with two bots.
    std::vector<std::string> lines{R"({"cmd":"run","seconds":1})", R"({"cmd":"click","button":"StartGameButton"})",
                                   R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"StartGameButton"})",
                                   R"({"cmd":"autopilot","on":true})"};
    for (int i = 0; i < 30; ++i) {
        lines.push_back(R"({"cmd":"give","item":"sword","to":"player"})");
        lines.push_back(R"({"cmd":"click","button":"NoThanksOnTimeUIButton"})");
        lines.push_back(R"({"cmd":"run","seconds":2})");
        lines.push_back(R"({"cmd":"state"})");
    }
    const std::vector<json> s = states(lines, "--scene Duck_abstract");
    ASSERT_FALSE(s.empty());
    std::vector<std::string> all;
    int kills = 0;
    for (const json& state : s) {
        const std::vector<std::string> names = sounds(state);
        all.insert(all.end(), names.begin(), names.end());
    }
    const json& last = s.back();
    ASSERT_EQ(last["stage"], "levelEnd") << "the match was won in a minute";
    for (const json& bot : last["bots"]) kills += bot["alive"].get<bool>() ? 0 : 1;
    EXPECT_EQ(count(all, "win"), 1);
    EXPECT_EQ(count(all, "lose"), 0);
    EXPECT_EQ(count(all, "death"), 0);
    EXPECT_EQ(count(all, "kill"), kills) << "one kill sound per bot the player killed";
    EXPECT_EQ(count(all, "music_match"), 1);
    EXPECT_GE(count(all, "powerup"), 1);
    EXPECT_EQ(count(all, "button"), 2);
    // The win comes after the last kill.
    const auto win = std::find(all.begin(), all.end(), "win");
    EXPECT_EQ(std::find(win, all.end(), "kill"), all.end());
}

} // namespace
