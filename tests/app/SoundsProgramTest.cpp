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

#include "platform/services/Store.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The tests script a match as protocol lines, and states() runs them through one program process
// and keeps the answers that list sounds. Asking for the state also empties the list, so a test
// places its state commands to cut the session into windows and checks each window by itself. The
// data folder lasts for the whole test, so storeLaterLevel() can prepare it before a run.
class SoundsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ORBIT_BINARY_DIR) + "/orbit"))
            GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-sounds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // The answers of the `state` commands among the lines, in order.
    std::vector<json> states(const std::vector<std::string>& lines, const std::string& extraArgs = "") {
        fs::path input = dir_ / "commands.jsonl";
        {
            // The inner block closes the stream, so all the commands are on disk before the shell
            // opens the file as the program's input.
            std::ofstream out(input);
            for (const auto& l : lines)
                out << l << '\n';
        }
        const std::string command = std::string(ORBIT_BINARY_DIR) +
                                    "/orbit --headless --control --seed 5 --data-dir " +
                                    (dir_ / "data").string() + " " + extraArgs + " < " + input.string() +
                                    " 2>" + (dir_ / "stderr.txt").string();
        std::vector<json> out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return out;
        char buffer[1 << 16];
        std::string text;
        // A line longer than the buffer arrives in several pieces; gathering the whole output
        // first and splitting it afterwards joins them again.
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        // The output has been read to its end by now, so the program cannot be stuck on a full
        // pipe while pclose waits for it.
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // The last line may lack a newline. For "a\nb" the first round takes 0 to 1, the
            // second 2 to 3, and start becomes 4, which ends the loop.
            if (end == std::string::npos)
                end = text.size();
            // With exceptions turned off, a line that is no JSON gives a discarded value, which is
            // not an object and so is passed over below.
            json answer = json::parse(text.substr(start, end - start), nullptr, false);
            if (answer.is_object() && answer.contains("sounds"))
                out.push_back(answer);
            start = end + 1;
        }
        return out;
    }
    static std::vector<std::string> sounds(const json& state) {
        return state["sounds"].get<std::vector<std::string>>();
    }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Takes its own copy of the list and keeps the order of what remains. The tests use it to drop
    // "eat", whose number varies with the food the worm meets, so that the other sounds can be
    // compared as an exact sequence.
    static std::vector<std::string> without(std::vector<std::string> names, const std::string& name) {
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
        return names;
    }

    // Level number 6 (the duck, every bot to kill) with the tutorial done:
    // second chances and the booster countdown are offered.
    void storeLaterLevel() {
        fs::create_directories(dir_ / "data");
        engine::Store store;
        ASSERT_TRUE(store.open(dir_ / "data"));
        store.setInt("currentLevel", 3);
        store.setInt("currLvlSdk", 6);
        store.setInt("TUTORIAL_BEATEN", 1);
        store.flush();
        store.close();
    }

    fs::path dir_;
};

// Every step is followed by a state, so a sound that came too early or too late would land in the
// wrong window and fail there, even if the whole session had the right sounds.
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
        R"({"cmd":"give","item":"food1","to":"player"})",
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"give","item":"food2","to":"player"})",
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"give","item":"food3","to":"player"})",
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"state"})", // 3: eating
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
    // Three foods are given, so three is the least; the worm may eat others on its way, hence no
    // exact number.
    EXPECT_GE(count(sounds(s[3]), "eat"), 3) << s[3]["sounds"];
    // The score bounds the count from above: a food that sounded twice would push the eats past
    // the points.
    EXPECT_GE(s[3]["player"]["score"].get<int>(), count(sounds(s[3]), "eat")) << "at most one eat per food";
    EXPECT_EQ(without(sounds(s[4]), "eat"), (std::vector<std::string>{"powerup", "dig_in"}));
    EXPECT_EQ(without(sounds(s[5]), "eat"), (std::vector<std::string>{"dig_out"}));
    EXPECT_EQ(without(sounds(s[6]), "eat"), (std::vector<std::string>{"death", "lose"}));
    EXPECT_TRUE(sounds(s[7]).empty()) << s[7]["sounds"];
}

// The run is split into two-second windows whose sounds are joined again, so the counts below
// cover the whole match. The kills expected are taken from the bots' final state and not from a
// fixed number.
TEST_F(SoundsProgramTest, AWonKillEveryBotMatchSoundsItsKillsAndTheWin) {
    // The armed autopilot clears a killAll level with two bots.
    std::vector<std::string> lines{
        R"({"cmd":"run","seconds":1})", R"({"cmd":"click","button":"StartGameButton"})",
        R"({"cmd":"run","seconds":0.5})", R"({"cmd":"click","button":"StartGameButton"})",
        R"({"cmd":"autopilot","on":true})"};
    // 30 rounds of 2 seconds give the autopilot a minute. The sword is given anew in each round so
    // the worm stays armed, and the booster offer is declined each time in case it has come up.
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
        // No sound is counted twice, because each state holds only what started after the one
        // before it.
        all.insert(all.end(), names.begin(), names.end());
    }
    const json& last = s.back();
    // Without a win the checks below would mean little, so the test stops here if the time ran
    // out.
    ASSERT_EQ(last["stage"], "levelEnd") << "the match was won in a minute";
    for (const json& bot : last["bots"])
        kills += bot["alive"].get<bool>() ? 0 : 1;
    EXPECT_EQ(count(all, "win"), 1);
    EXPECT_EQ(count(all, "lose"), 0);
    EXPECT_EQ(count(all, "death"), 0);
    EXPECT_EQ(count(all, "kill"), kills) << "one kill sound per bot the player killed";
    EXPECT_EQ(count(all, "music_match"), 1);
    EXPECT_GE(count(all, "powerup"), 1);
    EXPECT_GE(count(all, "sword_cut"), 1) << "the armed worm cut or killed";
    // The two presses of StartGameButton; the 30 clicks that decline an offer add none here.
    EXPECT_EQ(count(all, "button"), 2);
    // The win comes after the last kill.
    const auto win = std::find(all.begin(), all.end(), "win");
    // Searches from the win to the end. If there were no win, the search would start at the end
    // and find nothing, so this check leans on the count of one above.
    EXPECT_EQ(std::find(win, all.end(), "kill"), all.end());
}

// The same food and sword are given at three stages, so only the stage can explain why they sound
// or stay silent.
TEST_F(SoundsProgramTest, PickUpsSoundOnlyDuringTheMatchNotOnTheMenuOrTheWinScreen) {
    // Food and a sword credited to the player's worm on the menu, in the
    // match, and on the win screen once both bots of the duck are dead.
    const std::vector<json> s = states(
        {
            R"({"cmd":"run","seconds":1})",
            R"({"cmd":"give","item":"food1","to":"player"})",
            R"({"cmd":"give","item":"sword","to":"player"})",
            R"({"cmd":"run","seconds":1})",
            R"({"cmd":"state"})", // 0: the menu
            R"({"cmd":"click","button":"StartGameButton"})",
            R"({"cmd":"run","seconds":0.5})",
            R"({"cmd":"click","button":"StartGameButton"})",
            R"({"cmd":"run","seconds":1})",
            R"({"cmd":"state"})", // 1: the match begins
            R"({"cmd":"give","item":"food1","to":"player"})",
            R"({"cmd":"give","item":"sword","to":"player"})",
            R"({"cmd":"run","seconds":1})",
            R"({"cmd":"state"})", // 2: the match's pick-ups
            R"({"cmd":"kill","bot":0})",
            R"({"cmd":"kill","bot":1})",
            R"({"cmd":"run","seconds":3})",
            R"({"cmd":"state"})", // 3: won
            R"({"cmd":"give","item":"food1","to":"player"})",
            R"({"cmd":"give","item":"sword","to":"player"})",
            R"({"cmd":"run","seconds":1})",
            R"({"cmd":"state"})", // 4: the win screen's pick-ups
        },
        "--scene Duck_abstract");
    ASSERT_EQ(s.size(), 5u);
    // State 1 is left out: it is read only to empty the list before the match's pick-ups. State 3
    // does the same before those on the win screen, and must itself hold neither sound.
    const struct {
        size_t state;
        const char* stage;
        bool sounded;
    } cases[] = {{0, "menu", false}, {2, "game", true}, {3, "levelEnd", false}, {4, "levelEnd", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(s[c.state]["stage"], c.stage);
        const std::vector<std::string> names = sounds(s[c.state]);
        // Compares two booleans, so where no sound is due even a single "eat" fails. The sword's
        // sound is exact: one was given, so one "powerup" is heard.
        EXPECT_EQ(count(names, "eat") >= 1, c.sounded) << s[c.state]["sounds"];
        EXPECT_EQ(count(names, "powerup"), c.sounded ? 1 : 0) << s[c.state]["sounds"];
    }
    EXPECT_EQ(count(sounds(s[3]), "win"), 1);
}

// Both cases play the same opening up to the offer and differ only in the button pressed, so the
// third window shows what the choice itself causes.
TEST_F(SoundsProgramTest, ASecondChanceSoundsTheAdvertisementAndTheReturnOnlyWhenTaken) {
    const std::vector<std::string> start{
        R"({"cmd":"ads","rewarded":true,"interstitial":true,"reward":true})",
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"click","button":"StartGameButton"})",
        R"({"cmd":"run","seconds":0.5})",
        R"({"cmd":"click","button":"StartGameButton"})",
        R"({"cmd":"run","seconds":2})",
        R"({"cmd":"state"})", // 0: the match
        R"({"cmd":"kill","player":true})",
        R"({"cmd":"run","seconds":1})",
        R"({"cmd":"state"})", // 1: the offer
    };
    const struct {
        const char* button;
        std::vector<std::string> after;
    } cases[] = {{"SecondChanceButton", {"button", "ad", "second_chance"}},
                 {"NoThanksSecondChanceButton", {"button", "lose"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The previous case has played on this folder; wiping it and storing the level again gives
        // both cases the same start.
        fs::remove_all(dir_ / "data");
        storeLaterLevel();
        std::vector<std::string> lines = start;
        // The raw string ends with the quote that opens the button's name; the last piece closes
        // the name and the object.
        lines.push_back(std::string(R"({"cmd":"click","button":")") + c.button + "\"}");
        lines.push_back(R"({"cmd":"run","seconds":3})");
        lines.push_back(R"({"cmd":"state"})");
        const std::vector<json> s = states(lines);
        ASSERT_EQ(s.size(), 3u);
        // Shows that the stored level was really loaded; on another one the offer might not come
        // up at all.
        ASSERT_EQ(s[0]["levelNumber"], 6);
        // Death sounds at once, but "lose" has to wait: it belongs to the declined offer in the
        // next window.
        EXPECT_EQ(without(sounds(s[1]), "eat"), (std::vector<std::string>{"death"}))
            << "the offer is no second chance yet";
        EXPECT_EQ(s[1]["screens"][0], "secondChanceUI");
        EXPECT_EQ(without(sounds(s[2]), "eat"), c.after);
    }
}

TEST_F(SoundsProgramTest, TheBoosterCountdownTicksEachSecondAndItsAdvertisementSounds) {
    storeLaterLevel();
    // The countdown 8 s into the match instead of a minute.
    const fs::path config = dir_ / "remote.json";
    {
        // The block closes the file before the program is started with its path.
        std::ofstream out(config);
        out << R"({"generalSettings": {"playerSpeed": 3.3, "showTaskWindow": true, "tutorialTimeOne": 2,
            "tutorialTimeTwo": 5, "pointsPrefabName": "spherePoint", "placePointsInterval": 0.5,
            "levelToStartShowTimeUI": 3, "levelToStartOfferBoosters": 3, "amountAliveBotsToStartChase": 2,
            "rangeAroundPlayerToFindPoint": 5.5, "timeAfterLevelStartToShowTimeUI": 8,
            "humansOnGenocideModeSpawnInterval": 1, "coefficientOfDecreasingSaveCooldown": 0.6,
            "coefficientOfDecreasingSwitchDirectionCooldown": 0.6}})";
    }
    std::vector<std::string> lines{
        R"({"cmd":"ads","rewarded":true,"interstitial":true})", R"({"cmd":"run","seconds":1})",
        R"({"cmd":"click","button":"StartGameButton"})",        R"({"cmd":"run","seconds":0.5})",
        R"({"cmd":"click","button":"StartGameButton"})",        R"({"cmd":"state"})"};
    // Twelve windows of one second: the countdown is due 8 seconds in and ticks four times, so it
    // fits, and each tick can be assigned to its own second.
    for (int i = 0; i < 12; ++i) {
        lines.push_back(R"({"cmd":"run","seconds":1})");
        lines.push_back(R"({"cmd":"state"})");
    }
    lines.push_back(R"({"cmd":"click","button":"NoThanksOnTimeUIButton"})");
    lines.push_back(R"({"cmd":"run","seconds":1})");
    lines.push_back(R"({"cmd":"state"})");
    const std::vector<json> s = states(lines, "--remote-config " + config.string());
    ASSERT_EQ(s.size(), 14u);
    int ticks = 0, secondsWithTicks = 0;
    bool pausedAfterTicks = false;
    // State 0 only empties the list before the countdown, and the last state belongs to the
    // declined offer, so the loop covers 1 to 12 of the 14.
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        const int n = count(sounds(s[i]), "tick");
        ticks += n;
        secondsWithTicks += n > 0 ? 1 : 0;
        EXPECT_LE(n, 1) << "one tick a second";
        if (s[i]["stage"] == "pause")
            pausedAfterTicks = ticks > 0;
    }
    EXPECT_EQ(ticks, 4) << "3, 2, 1 and 0";
    // Together with the total of four this means four separate seconds with one tick each, not
    // several ticks crowded into one.
    EXPECT_EQ(secondsWithTicks, 4);
    EXPECT_TRUE(pausedAfterTicks);
    // Declining the booster still brings an advertisement, so "ad" follows the button press even
    // though nothing was taken.
    EXPECT_EQ(without(sounds(s.back()), "eat"), (std::vector<std::string>{"button", "ad"}));
}

} // namespace
