// Drives the real orbit program through its control protocol on standard
// input, as a tool or a test script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/Store.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Plays the built program from scripts fixed in advance and checks what it prints and stores.
// runProgram() writes the commands to a file, feeds it to the program as standard input and splits
// the output into one JSON answer per line, so the answer at index i belongs to command i until a
// quit. Runs within one test share a data folder, which shows what survives a restart, unless the
// test deletes it in between. The demo tests at the end use no commands: they let the autopilot
// play and read the printed text.
struct ProgramRun {
    // A line that isn't JSON stays here as a discarded value, so the answers after it keep their
    // indexes.
    std::vector<json> answers;
    std::string rawOut;
    // Stays -1 when the program could not be started or did not exit normally.
    int exitCode = -1;
};

class ControlProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orbit-control-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The commands go in through a file and not a second pipe. With one pipe to read, the test and
    // the program can't end up waiting for each other.
    ProgramRun runProgram(const std::vector<std::string>& lines, const std::string& extraArgs = "") {
        fs::path input = dir_ / "commands.jsonl";
        {
            // The inner block closes the file, so the last command is on disk before the shell
            // opens it.
            std::ofstream out(input);
            for (const auto& l : lines)
                out << l << '\n';
        }
        // extraArgs follows the fixed seed; the autopilot test adds a --seed of its own there.
        std::string command = std::string(ORBIT_BINARY_DIR) + "/orbit --headless --control --seed 5 " +
                              extraArgs + " < " + input.string() + " 2>" + (dir_ / "stderr.txt").string();
        ProgramRun r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char buffer[4096];
        // fgets stops after 4095 characters, so a long answer comes in several pieces. They are
        // joined first and split into lines afterwards.
        while (fgets(buffer, sizeof buffer, pipe))
            r.rawOut += buffer;
        // pclose waits for the program to end and returns its status, so its files are complete
        // from here on.
        int status = pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        size_t start = 0;
        // Empty lines are dropped and a last line without a newline is kept. "a\n\nb" gives "a"
        // with start moving to 2, then nothing for the empty line, then "b" ending at size 4, and
        // start 5 ends the loop.
        while (start < r.rawOut.size()) {
            size_t end = r.rawOut.find('\n', start);
            if (end == std::string::npos)
                end = r.rawOut.size();
            std::string line = r.rawOut.substr(start, end - start);
            if (!line.empty())
                r.answers.push_back(json::parse(line, nullptr, false));
            start = end + 1;
        }
        return r;
    }
    // The same folder on each call, so a second run in one test starts from what the first one
    // saved.
    std::string dataArg() const { return "--data-dir " + (dir_ / "data").string(); }
    // Each run overwrites the file, so this is the stderr of the latest one.
    std::string stderrText() const {
        std::ifstream in(dir_ / "stderr.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir_;
};

TEST_F(ControlProgramTest, BootsToTheFirstLevelAnswersInOrderAndQuitsCleanly) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    // Eleven commands, of which quit is the tenth. The state request after it must get no answer,
    // so ten are expected.
    ProgramRun r = runProgram({R"({"cmd":"run","seconds":2})", "this is not json", R"({"cmd":"nope"})",
                               R"({"cmd":"state"})", R"({"cmd":"click","button":"StartGameButton"})",
                               R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})",
                               R"({"cmd":"store","key":"OPENED_LEVELS_DATA"})", R"({"cmd":"events"})",
                               R"({"cmd":"quit"})", R"({"cmd":"state"})"},
                              dataArg());
    ASSERT_EQ(r.exitCode, 0) << stderrText();
    ASSERT_EQ(r.answers.size(), 10u) << "one answer per line, nothing after quit:\n" << r.rawOut;
    for (const json& a : r.answers)
        ASSERT_FALSE(a.is_discarded()) << "every answer is one JSON line";
    EXPECT_EQ(r.answers[0]["ok"], true);
    EXPECT_EQ(r.answers[1]["ok"], false) << "a malformed line gets an error and the program goes on";
    EXPECT_EQ(r.answers[2]["ok"], false);
    // Index 3 is the state before the start button is pressed; index 6 is the state one second
    // after.
    const json& menu = r.answers[3];
    EXPECT_EQ(menu["scene"], "Apple_abstract");
    EXPECT_EQ(menu["stage"], "menu");
    EXPECT_EQ(menu["levelNumber"], 1);
    EXPECT_EQ(menu["levelIndex"], 0);
    EXPECT_EQ(r.answers[4]["ok"], true);
    EXPECT_EQ(r.answers[6]["stage"], "game");
    const json& stored = r.answers[7];
    EXPECT_EQ(stored["type"], "string");
    // rfind with position 0 looks only at the start of the text, so this is a prefix test and
    // whatever follows the first level is left open.
    EXPECT_EQ(stored["value"].get<std::string>().rfind(
                  R"({"openedLevels":[{"name":"Apple_abstract","scale":1.0})", 0),
              0u);
    bool sawStart = false;
    for (const json& e : r.answers[8]["events"])
        if (e["call"] == "start")
            sawStart = true;
    EXPECT_TRUE(sawStart) << "the SDK was started with the app key";
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.sqlite3"));
    EXPECT_TRUE(fs::exists(dir_ / "data" / "analytics.jsonl"));
    EXPECT_TRUE(fs::exists(dir_ / "data" / "orbit.log"));
}

TEST_F(ControlProgramTest, BadRemoteConfigAndAnUnusableDataFolderStillGiveAPlayableGame) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    fs::path config = dir_ / "remote.json";
    std::ofstream(config) << "{ this is : not json";
    fs::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "x";
    // The script has no quit: the program also has to end with code 0 when its input runs out.
    ProgramRun r = runProgram({R"({"cmd":"run","seconds":2})", R"({"cmd":"state"})", R"({"cmd":"log"})"},
                              "--remote-config " + config.string() + " --data-dir " + notAFolder.string());
    ASSERT_EQ(r.exitCode, 0) << stderrText();
    ASSERT_EQ(r.answers.size(), 3u) << r.rawOut;
    EXPECT_EQ(r.answers[1]["stage"], "menu");
    // Both problems must be named on stderr, so that neither fallback is silent.
    std::string err = stderrText();
    EXPECT_NE(err.find("remote"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be used"), std::string::npos) << err;
}

// The first run wins the skin and the second is a new process that has just the data folder to go
// by. The store, the state and the analytics record must then agree.
TEST_F(ControlProgramTest, AShopSkinWonByAnAdvertisementIsStillWornAfterARestart) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    {
        // Level number 6 with the tutorial done: the second skin of the shop is reachable.
        fs::create_directories(dir_ / "data");
        // The progress is written with the game's own store class before the first run. It is
        // flushed and closed so that the program finds the values on disk.
        engine::Store store;
        ASSERT_TRUE(store.open(dir_ / "data"));
        store.setInt("currentLevel", 0);
        store.setInt("currLvlSdk", 6);
        store.setInt("TUTORIAL_BEATEN", 1);
        store.flush();
        store.close();
    }
    ProgramRun first = runProgram(
        {R"({"cmd":"run","seconds":2})", R"({"cmd":"state"})",
         R"({"cmd":"ads","rewarded":true,"reward":true})", R"({"cmd":"click","button":"ShopButton"})",
         // A screen takes presses from 0.3 s after it is shown.
         R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"UISkinItem:cat"})",
         R"({"cmd":"state"})", R"({"cmd":"quit"})"},
        dataArg());
    ASSERT_EQ(first.exitCode, 0) << stderrText();
    ASSERT_EQ(first.answers.size(), 8u) << first.rawOut;
    // Index 1 is the state before the shop is opened, index 5 the answer to the click on the skin,
    // and index 6 the state after it.
    const json& before = first.answers[1]["skins"];
    EXPECT_EQ(before["selected"], "defaultColored");
    ASSERT_EQ(before["items"].size(), 11u);
    // The whole object is compared, so an extra field would fail too. The state is matched in the
    // program's own spelling, "Availible".
    EXPECT_EQ(before["items"][1], (json{{"name", "cat"}, {"state", "Availible"}}));
    EXPECT_EQ(first.answers[5]["ok"], true) << first.answers[5].dump();
    // Choosing cat changes two items: the skin worn before drops to Opened and cat becomes
    // Selected.
    const json& after = first.answers[6]["skins"];
    EXPECT_EQ(after["selected"], "cat");
    EXPECT_EQ(after["items"][0]["state"], "Opened");
    EXPECT_EQ(after["items"][1]["state"], "Selected");

    ProgramRun second = runProgram({R"({"cmd":"run","seconds":2})", R"({"cmd":"state"})",
                                    R"({"cmd":"store","key":"SS_DATA"})",
                                    R"({"cmd":"store","key":"PlayerSkinIndex"})", R"({"cmd":"quit"})"},
                                   dataArg());
    ASSERT_EQ(second.exitCode, 0) << stderrText();
    ASSERT_EQ(second.answers.size(), 5u) << second.rawOut;
    EXPECT_EQ(second.answers[1]["skins"]["selected"], "cat");
    EXPECT_EQ(second.answers[1]["skins"]["items"][1]["state"], "Selected");
    // This value is compared as text, while the skin index below is a number: 1, the position of
    // cat in the list of items.
    EXPECT_EQ(second.answers[2]["value"], "23000000000");
    EXPECT_EQ(second.answers[3]["value"], 1);

    // The analytics record of both runs holds the skin flow's SDK calls in order.
    std::ifstream record(dir_ / "data" / "analytics.jsonl");
    // Each kept call becomes one short text, so that the order of the whole flow can be compared
    // in a single step.
    std::vector<std::string> skinCalls;
    for (std::string line; std::getline(record, line);) {
        json call = json::parse(line, nullptr, false);
        if (call.is_discarded())
            continue;
        // Missing fields fall back to an empty text or object, so calls without a placement pass
        // through and match neither branch.
        const std::string name = call.value("call", "");
        const json args = call.value("args", json::object());
        const std::string placement = args.value("placement", "");
        // Item calls are kept whatever their placement; other calls are kept only when their
        // placement starts with ad_rewarded_skin. A watched value is joined on without a space,
        // which is why the last expected text ends in "shoptrue".
        if (name == "trackItem")
            skinCalls.push_back("trackItem " + args.value("name", ""));
        else if (placement.rfind("ad_rewarded_skin", 0) == 0)
            skinCalls.push_back(name + " " + placement +
                                (args.contains("watched") ? args["watched"].dump() : std::string()));
    }
    // The comparison is exact and the file covers both runs, so it also shows that the restart
    // made no second offer and tracked no second item.
    EXPECT_EQ(skinCalls, (std::vector<std::string>{"rewardedOfferShown ad_rewarded_skin_shop",
                                                   "trackItem CAT", "showRewarded ad_rewarded_skin_shop",
                                                   "rewardedResult ad_rewarded_skin_shoptrue"}));
}

TEST_F(ControlProgramTest, StateShowsTheCloudAndThePreysAndGiveFeedsAPrey) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    // Both halves of the test begin with these six commands, so index 5 is the state after four
    // seconds of play in each.
    const std::vector<std::string> start = {
        R"({"cmd":"run","seconds":1})",   R"({"cmd":"click","button":"StartGameButton"})",
        R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"StartGameButton"})",
        R"({"cmd":"run","seconds":4})",   R"({"cmd":"state"})"};
    // A prey level: preys walk, no cloud; a prey given to the worm is eaten.
    std::vector<std::string> prey = start;
    for (const char* line : {R"({"cmd":"give","to":"player","item":"prey"})", R"({"cmd":"frames","count":4})",
                             R"({"cmd":"state"})", R"({"cmd":"give","to":"player","item":"pebble"})"})
        prey.push_back(line);
    // The four added commands take indexes 6 to 9: the gift, four frames, the new state and the
    // refused item.
    ProgramRun r = runProgram(prey, "--scene Stump_abstract " + dataArg());
    ASSERT_EQ(r.exitCode, 0) << stderrText();
    ASSERT_EQ(r.answers.size(), prey.size()) << r.rawOut;
    const json& walking = r.answers[5];
    EXPECT_EQ(walking["stage"], "game") << walking.dump();
    EXPECT_TRUE(walking["cloud"].is_null());
    EXPECT_GE(walking["preys"].get<int>(), 1) << "the timer places a prey every 1.5 s";
    EXPECT_EQ(walking["food"], 0);
    EXPECT_EQ(r.answers[6]["ok"], true);
    const json& fed = r.answers[8];
    // Growth is measured from the state just before the gift, so the check holds whatever tail and
    // score the worm had by then.
    EXPECT_EQ(fed["player"]["tail"].get<int>(), walking["player"]["tail"].get<int>() + 1) << fed.dump();
    EXPECT_EQ(fed["player"]["score"].get<int>(), walking["player"]["score"].get<int>() + 1);
    // An unknown item is answered with an error and not with a failed run: the exit code above is
    // still 0.
    EXPECT_EQ(r.answers[9]["ok"], false);
    EXPECT_NE(r.answers[9]["error"].get<std::string>().find("prey"), std::string::npos)
        << "the error lists prey";

    // A cloud level: the cloud's place and alpha, no preys.
    fs::remove_all(dir_ / "data");
    // The data folder is deleted first, so nothing saved on the prey level reaches this run.
    r = runProgram(start, "--scene Island_abstract " + dataArg());
    ASSERT_EQ(r.exitCode, 0) << stderrText();
    ASSERT_EQ(r.answers.size(), start.size()) << r.rawOut;
    const json& cloudy = r.answers[5];
    ASSERT_TRUE(cloudy["cloud"].is_object()) << cloudy.dump();
    EXPECT_EQ(cloudy["cloud"]["position"].size(), 3u);
    const float alpha = cloudy["cloud"]["alpha"].get<float>();
    // The range leaves out 0 and includes 1: the cloud must be visible at least faintly, and may
    // be fully opaque.
    EXPECT_GT(alpha, 0.f);
    EXPECT_LE(alpha, 1.f);
    EXPECT_EQ(cloudy["preys"], 0);
    EXPECT_GT(cloudy["food"].get<int>(), 0) << "the cloud has dropped food";
}

TEST_F(ControlProgramTest, LeaderIsTheShownNameAndButtonsListEachButtonOnce) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    // Index 7 is the state after bot 0 was fed twice, index 12 the state after the player was fed
    // three times with the same item, so the lead has to change hands. On level 2 one press of the
    // start button is enough.
    ProgramRun r = runProgram({R"({"cmd":"run","seconds":1})", R"({"cmd":"buttons"})",
                               R"({"cmd":"click","button":"StartGameButton"})",
                               R"({"cmd":"run","seconds":2})", R"({"cmd":"give","to":0,"item":"food3"})",
                               R"({"cmd":"give","to":0,"item":"food3"})", R"({"cmd":"run","seconds":1})",
                               R"({"cmd":"state"})", R"({"cmd":"give","to":"player","item":"food3"})",
                               R"({"cmd":"give","to":"player","item":"food3"})",
                               R"({"cmd":"give","to":"player","item":"food3"})",
                               R"({"cmd":"run","seconds":1})", R"({"cmd":"state"})"},
                              dataArg() + " --level 2");
    ASSERT_EQ(r.exitCode, 0) << stderrText();
    ASSERT_EQ(r.answers.size(), 13u) << r.rawOut;
    const json& buttons = r.answers[1]["buttons"];
    ASSERT_TRUE(buttons.is_array()) << r.rawOut;
    // Comparing the whole array fixes the order and the number of buttons, so a repeated name
    // fails.
    EXPECT_EQ(buttons, json::array({"StartGameButton", "ShopButton", "MenuSettingsButton"}))
        << "each shown button once";
    const json& botLeads = r.answers[7];
    ASSERT_EQ(botLeads["stage"], "game") << botLeads.dump();
    EXPECT_EQ(botLeads["leader"], botLeads["bots"][0]["name"]) << botLeads.dump();
    // A prefix test again: the leader's name must not begin with "Bot".
    EXPECT_NE(botLeads["leader"].get<std::string>().rfind("Bot", 0), 0u)
        << "a shown name, not an object name";
    EXPECT_EQ(r.answers[12]["leader"], "You") << r.answers[12].dump();
}

// The command passes neither --headless nor --control, so the headless demo has to be the
// program's own fallback and not something the test asked for.
TEST_F(ControlProgramTest, WithoutADisplayTheProgramSaysWhyAndRunsTheHeadlessDemo) {
#ifndef ORBIT_HAS_RENDER
    GTEST_SKIP() << "this build of the program has no window";
#endif
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    // SDL's dummy video driver opens no OpenGL window.
    const std::string command = "SDL_VIDEODRIVER=dummy " + std::string(ORBIT_BINARY_DIR) +
                                "/orbit --levels 1 --seed 4 " + dataArg() + " 2>" +
                                (dir_ / "stderr.txt").string();
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pclose(pipe);
    // Asserted before the exit code is read further down, as WEXITSTATUS means nothing after a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = stderrText();
    EXPECT_NE(err.find("orbit: "), std::string::npos) << err;
    EXPECT_NE(err.find("headless demo"), std::string::npos) << "it says why and what it does instead:\n"
                                                            << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(out.find("Orbit headless demo: 1 level"), std::string::npos) << out;
    EXPECT_NE(out.find("Summary: 1 level played"), std::string::npos) << out;
}

// Plays nine levels and samples the worm once per simulated second. It fails when the worm hangs
// about one spot for a whole window, or never gains score in a match that lasts long enough.
TEST_F(ControlProgramTest, TheAutopilotKeepsMovingAndEatingOnEveryLevel) {
    if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    constexpr int kSeconds = 50;
    constexpr int kWindow = 8; // seconds within which the worm must get somewhere
    for (int level = 2; level <= 10; ++level) {
        // Adds the level to each failure message inside the loop, which would otherwise not tell
        // which of the nine runs failed.
        SCOPED_TRACE(testing::Message() << "level " << level);
        fs::remove_all(dir_ / "data");
        // From level 3 on the start button opens the booster offer, whose own
        // start button then plays without a booster.
        std::vector<std::string> lines = {
            R"({"cmd":"run","seconds":1.5})", R"({"cmd":"click","button":"StartGameButton"})",
            R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"StartGameButton"})"};
        // Each turn adds a run and a state, so the script has 4 + 2 × 50 = 104 commands and the
        // states lie at the odd indexes 5 to 103.
        for (int i = 0; i < kSeconds; ++i) {
            lines.push_back(R"({"cmd":"run","seconds":1})");
            lines.push_back(R"({"cmd":"state"})");
        }
        // The seed is the level number, except for level 8, which plays with seed 1. Fixed seeds
        // let a failure be repeated.
        ProgramRun r = runProgram(lines, dataArg() + " --autopilot --level " + std::to_string(level) +
                                             " --seed " + std::to_string(level == 8 ? 1 : level));
        ASSERT_EQ(r.exitCode, 0) << stderrText();
        ASSERT_EQ(r.answers.size(), lines.size()) << r.rawOut;
        std::vector<glm::vec3> at;
        std::vector<bool> playing;
        // -1 means that no living worm has been sampled yet; the assertion after the loop relies
        // on it.
        int firstScore = -1, lastScore = -1;
        for (size_t i = 5; i < r.answers.size(); i += 2) {
            const json& s = r.answers[i];
            const bool alive =
                s["stage"] == "game" && s["player"].is_object() && s["player"]["alive"] == true;
            // Every sample adds an entry to both lists, with a zero position when the worm is not
            // playing, so an index means the same second in each.
            playing.push_back(alive);
            at.push_back(alive ? glm::vec3(s["player"]["position"][0].get<float>(),
                                           s["player"]["position"][1].get<float>(),
                                           s["player"]["position"][2].get<float>())
                               : glm::vec3(0.f));
            if (alive) {
                if (firstScore < 0)
                    firstScore = s["player"]["score"].get<int>();
                lastScore = s["player"]["score"].get<int>();
            }
        }
        ASSERT_GE(firstScore, 0) << "the match was played";
        // Slides a window over the samples. The first one, i = 8, covers samples 0 to 8; the last
        // ends at sample 49, which makes 42 windows.
        for (size_t i = kWindow; i < at.size(); ++i) {
            bool all = true;
            float farthest = 0.f;
            for (size_t j = i - kWindow; j <= i; ++j) {
                all = all && playing[j];
                // Measures how far the worm gets from where the window began, not the length of
                // its path. A worm circling close to that point fails although it never stops.
                farthest = std::max(farthest, glm::distance(at[j], at[i - kWindow]));
            }
            // A window with a sample outside play is skipped, since the zero position stored there
            // would look like a jump.
            if (!all)
                continue;
            EXPECT_GT(farthest, 1.0f)
                << "the worm stayed within one unit from second " << i - kWindow << " to " << i;
        }
        // Eating is demanded only if the worm still plays at sample 16, so a match that ends early
        // is not blamed for a score that hasn't grown.
        if (playing[kWindow * 2]) {
            EXPECT_GT(lastScore, firstScore) << "the worm ate";
        }
    }
}

} // namespace

namespace {

// Plays two levels by autopilot and returns the printed text. The exit status is not passed on and
// a failed start gives an empty text, so callers have to look for lines they expect.
std::string runDemo(const std::filesystem::path& dataDir) {
    std::string command = std::string(ORBIT_BINARY_DIR) +
                          "/orbit --headless --autopilot --levels 2 --seed 9 --data-dir " + dataDir.string() +
                          " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

} // namespace

TEST(HeadlessDemoTest, TheSameSeedAndFreshDataGiveTheSameMatchesLineForLine) {
    if (!std::filesystem::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    // Two folders, because progress saved by the first run could change what the second one plays.
    char a[] = "/tmp/orbit-demo-a-XXXXXX", b[] = "/tmp/orbit-demo-b-XXXXXX";
    ASSERT_NE(mkdtemp(a), nullptr);
    ASSERT_NE(mkdtemp(b), nullptr);
    std::string first = runDemo(a), second = runDemo(b);
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
    // These two checks come with the comparison because two empty outputs would also be equal.
    EXPECT_NE(first.find("level 1"), std::string::npos) << first;
    EXPECT_NE(first.find("Summary: 2 levels played"), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

TEST(HeadlessDemoTest, ACloudLevelAndAPreyLevelPlayToAnEnd) {
    if (!std::filesystem::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
        GTEST_SKIP() << "the program is not built";
    char dir[] = "/tmp/orbit-demo-modes-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::filesystem::path config = std::filesystem::path(dir) / "remote.json";
    // The two extra scenes as the level order, with a points goal.
    const char* row = R"({"botAmount": 4, "botSpeed": 2.7, "goal": 1, "goalAmount": 12, "swordsAmount": 1,
        "shroomsAmount": 1, "digAmount": 1, "suicideBotBrains": false, "stupidBots": false,
        "botsEvadePowerups": false, "splatoonMode": false)";
    // row has no closing brace. Each use adds its own number and the brace, so the three entries
    // share all settings and differ only in their number: 1, 2 and 0 for the later laps.
    std::ofstream(config)
        << R"({"levelsSettings": {"defaultLevels": [{"name": "Island_abstract", "scale": 1.0},
        {"name": "Stump_abstract", "scale": 1.0}]}, "settingsByNumber": {"settingsList": [)"
        << row << R"(, "number": 1}, )" << row << R"(, "number": 2}], "defaultForOtherLevelLaps": )" << row
        << R"(, "number": 0}}})";
    const std::string command = std::string(ORBIT_BINARY_DIR) +
                                "/orbit --headless --autopilot --levels 2 --seed 9 --data-dir " +
                                (std::filesystem::path(dir) / "data").string() + " --remote-config " +
                                config.string() + " 2>/dev/null";
    std::string out;
    // If the program can't be started, out stays empty and the searches for the scene names fail.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    // The output is already in memory, so the folder can go before the checks.
    std::filesystem::remove_all(dir);
    EXPECT_NE(out.find("Island_abstract"), std::string::npos) << out;
    EXPECT_NE(out.find("Stump_abstract"), std::string::npos) << out;
    EXPECT_NE(out.find("Summary: 2 levels played"), std::string::npos) << out;
    // The two spaces after the word are part of the search, so the word followed by other text
    // does not count as an unfinished match.
    EXPECT_EQ(out.find("unfinished  "), std::string::npos) << "every match plays to an end:\n" << out;
}
