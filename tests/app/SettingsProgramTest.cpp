// The settings and the pause of the real orbit program, driven through its
// control protocol: settings chosen in one run are stored and in force in the
// next run; the pause screen freezes the match, and a resume after an outside
// pause (the window's focus loss, here the protocol's pause) counts down.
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

class SettingsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
            GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // One run of the program on the data folder `data`; the answers, one per line.
    std::vector<json> run(const std::vector<std::string>& lines, const std::string& data = "data") {
        fs::path input = dir_ / "commands.jsonl";
        {
            std::ofstream out(input);
            for (const auto& l : lines)
                out << l << '\n';
        }
        std::string command = std::string(ORBIT_BINARY_DIR) +
                              "/orbit --headless --control --seed 5 --data-dir " + (dir_ / data).string() +
                              " < " + input.string() + " 2>" + (dir_ / "stderr.txt").string();
        std::vector<json> answers;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return answers;
        char buffer[1 << 16];
        std::string all;
        while (fgets(buffer, sizeof buffer, pipe))
            all += buffer;
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            if (end > start)
                answers.push_back(json::parse(all.substr(start, end - start), nullptr, false));
            start = end + 1;
        }
        for (const json& a : answers)
            EXPECT_EQ(a.value("ok", false), true) << a.dump() << "\n" << stderrText();
        return answers;
    }
    std::string stderrText() const {
        std::ifstream in(dir_ / "stderr.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string click(const std::string& button) {
        return R"({"cmd":"click","button":")" + button + R"("})";
    }
    static std::string store(const std::string& key) { return R"({"cmd":"store","key":")" + key + R"("})"; }

    fs::path dir_;
};

TEST_F(SettingsProgramTest, SettingsChosenInOneRunAreStoredAndInForceInTheNext) {
    // First run: from the menu, every setting one press on.
    std::vector<json> first =
        run({R"({"cmd":"run","seconds":1})", click("MenuSettingsButton"), R"({"cmd":"state"})",
             click("SettingsVolumeButton"), click("SettingsMusicButton"), click("SettingsRumbleButton"),
             click("SettingsSteeringButton"), click("SettingsPaletteButton"), click("SettingsCameraButton"),
             R"({"cmd":"state"})", click("SettingsBackButton"), R"({"cmd":"state"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(first.size(), 13u);
    EXPECT_EQ(first[2]["pause"]["settings"], true) << "the settings screen opens from the menu";
    EXPECT_EQ(first[2]["wormPalette"], "standard");
    EXPECT_EQ(first[9]["wormPalette"], "safe") << "the palette changes at once";
    EXPECT_EQ(first[11]["pause"]["settings"], false);
    EXPECT_EQ(first[11]["stage"], "menu") << "BACK returns to the menu";

    // Second run: the stored values, and the palette worn from the start.
    std::vector<json> second =
        run({R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})", store("SoundVolume"), store("MusicOn"),
             store("RumbleOn"), store("SteeringSensitivity"), store("SafePalette"),
             store("ReducedCameraMotion"), R"({"cmd":"quit"})"});
    ASSERT_EQ(second.size(), 9u);
    EXPECT_EQ(second[1]["wormPalette"], "safe");
    struct Expected {
        size_t answer;
        const char* type;
        double value;
    };
    const Expected expected[] = {
        {2, "float", 1.0},  // 0.8 steps up to full
        {3, "int", 0},      // music off
        {4, "int", 0},      // rumble off
        {5, "float", 1.25}, // the step above 1
        {6, "int", 1},      // safe palette
        {7, "int", 1},      // reduced camera motion
    };
    for (const Expected& e : expected) {
        const json& a = second[e.answer];
        EXPECT_EQ(a["type"], e.type) << a.dump();
        EXPECT_NEAR(a["value"].get<double>(), e.value, 1e-6) << a.dump();
    }
}

TEST_F(SettingsProgramTest, StoredSteeringSensitivityChangesHowFarTheWormTurns) {
    // Two data folders: in one the steering is raised to 1.5 before the
    // match, in the other the settings are opened and closed untouched. The
    // same match, the same stick: the worm ends elsewhere only if the
    // setting reaches the steering.
    auto prepare = [&](const std::string& data, int presses) {
        std::vector<std::string> lines = {R"({"cmd":"run","seconds":1})", click("MenuSettingsButton")};
        for (int i = 0; i < presses; ++i)
            lines.push_back(click("SettingsSteeringButton"));
        lines.push_back(click("SettingsBackButton"));
        lines.push_back(R"({"cmd":"quit"})");
        run(lines, data);
    };
    prepare("plain", 0);
    prepare("sharp", 2); // 1 -> 1.25 -> 1.5
    const std::vector<std::string> match = {R"({"cmd":"run","seconds":1})",
                                            click("StartGameButton"),
                                            R"({"cmd":"joystick","x":1,"y":0.3})",
                                            R"({"cmd":"run","seconds":1.5})",
                                            R"({"cmd":"state"})",
                                            store("SteeringSensitivity"),
                                            R"({"cmd":"quit"})"};
    std::vector<json> plain = run(match, "plain");
    std::vector<json> sharp = run(match, "sharp");
    ASSERT_EQ(plain.size(), 7u);
    ASSERT_EQ(sharp.size(), 7u);
    EXPECT_TRUE(plain[5]["value"].is_null()) << "untouched, the setting is not stored";
    EXPECT_NEAR(sharp[5]["value"].get<double>(), 1.5, 1e-6);
    const json& a = plain[4]["player"]["position"];
    const json& b = sharp[4]["player"]["position"];
    double d2 = 0;
    for (int i = 0; i < 3; ++i)
        d2 += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    EXPECT_GT(d2, 1e-4) << a.dump() << " vs " << b.dump();
}

TEST_F(SettingsProgramTest, PauseFreezesTheMatchAndAnOutsidePauseCountsDownOnResume) {
    std::vector<json> r =
        run({R"({"cmd":"run","seconds":1})", click("StartGameButton"), R"({"cmd":"run","seconds":1})",
             // 3: the pause button: frozen, and RESUME plays on at once.
             click("PauseButton"), R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})",
             R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})", click("PauseResumeButton"),
             R"({"cmd":"frames","count":1})", R"({"cmd":"state"})",
             // 11: the outside pause (as the window's focus loss) shows the pause screen ...
             R"({"cmd":"pause","on":true})", R"({"cmd":"pause","on":false})", R"({"cmd":"run","seconds":1})",
             R"({"cmd":"state"})",
             // 15: ... the settings open over it and BACK returns to it ...
             click("PauseSettingsButton"), R"({"cmd":"state"})", click("SettingsBackButton"),
             R"({"cmd":"state"})",
             // 19: ... and RESUME counts down three seconds, frozen, before play goes on.
             click("PauseResumeButton"), R"({"cmd":"run","seconds":0.5})", R"({"cmd":"state"})",
             R"({"cmd":"run","seconds":2})", R"({"cmd":"state"})", R"({"cmd":"run","seconds":1})",
             R"({"cmd":"state"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(r.size(), 27u);
    auto position = [&](size_t i) { return r[i]["player"]["position"].dump(); };

    EXPECT_EQ(r[5]["stage"], "game");
    EXPECT_EQ(r[5]["pause"]["shown"], true);
    EXPECT_EQ(position(5), position(7)) << "nothing moves while paused";
    EXPECT_EQ(r[7]["time"], r[5]["time"]) << "game time stands still";
    EXPECT_EQ(r[10]["pause"]["shown"], false);
    EXPECT_EQ(r[10]["pause"]["countdown"], 0) << "a resume after the pause button plays on at once";
    EXPECT_EQ(r[10]["pause"]["timeScale"], 1.0);

    EXPECT_EQ(r[14]["pause"]["shown"], true) << "an outside pause shows the pause screen";
    EXPECT_EQ(r[14]["pause"]["timeScale"], 0.0) << "and the match stays frozen when it ends";
    EXPECT_EQ(r[16]["pause"]["settings"], true);
    EXPECT_EQ(r[18]["pause"]["settings"], false);
    EXPECT_EQ(r[18]["pause"]["shown"], true) << "BACK returns to the pause screen";

    EXPECT_EQ(r[21]["pause"]["shown"], false);
    EXPECT_EQ(r[21]["pause"]["countdown"], 3);
    EXPECT_EQ(r[23]["pause"]["countdown"], 1);
    EXPECT_EQ(position(21), position(23)) << "frozen during the countdown";
    EXPECT_EQ(r[25]["pause"]["countdown"], 0);
    EXPECT_EQ(r[25]["pause"]["timeScale"], 1.0);
    EXPECT_NE(position(23), position(25)) << "play goes on after the countdown";
}

TEST_F(SettingsProgramTest, RestartFromThePauseScreenStartsTheLevelAgainAndMenuReturnsToItsMenu) {
    std::vector<json> r =
        run({R"({"cmd":"run","seconds":1})", click("StartGameButton"), R"({"cmd":"run","seconds":2})",
             click("PauseButton"), click("PauseRestartButton"), R"({"cmd":"run","seconds":1})",
             R"({"cmd":"state"})", click("PauseButton"), click("PauseMenuButton"),
             R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[6]["stage"], "game") << "RESTART plays the level again at once";
    EXPECT_EQ(r[6]["pause"]["shown"], false);
    EXPECT_LT(r[6]["time"].get<double>(), 1.5) << "in a freshly loaded level";
    EXPECT_EQ(r[10]["stage"], "menu");
    EXPECT_EQ(r[10]["pause"]["timeScale"], 1.0);
}

} // namespace
