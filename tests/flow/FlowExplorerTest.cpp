// The flow explorer: many short seeded runs of the real program through its
// control protocol. Each run presses random shown buttons, feeds and kills
// worms, pauses and resumes the application, switches advertisements on and
// off and steers at random, on every level, and after every step checks that
//   - the game is playing (stage "game") or offers a pressable button within 3 s;
//   - a level that ended stays ended until the next scene load, and a won
//     level stays won (no second-chance or lose screen after the win screen);
//   - each level end is tracked once, and the play history counts at most one
//     play per scene load;
//   - the store passes SQLite's integrity check after the program quits.
// A failing run prints its seed, its command line and its commands; saved as
// a file they replay with `orbit --headless ... --script FILE`.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "config/DefaultDocuments.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kProgram = fs::path(ORBIT_BINARY_DIR) / "orbit";

// The real program with the control protocol on a pair of pipes.
class ProgramSession {
public:
    ProgramSession(const std::vector<std::string>& args, const fs::path& stderrFile) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toChild_ = fdopen(in[1], "w");
        fromChild_ = fdopen(out[0], "r");
    }
    ~ProgramSession() { finish(); }

    bool started() const { return pid_ > 0 && toChild_ && fromChild_; }

    // Sends one command line and returns its answer (discarded JSON when the
    // program answered nothing).
    json send(const std::string& line) {
        commands_.push_back(line);
        if (!started())
            return json::value_t::discarded;
        std::fputs((line + "\n").c_str(), toChild_);
        std::fflush(toChild_);
        std::string answer;
        char buffer[65536];
        while (std::fgets(buffer, sizeof buffer, fromChild_)) {
            answer += buffer;
            if (!answer.empty() && answer.back() == '\n')
                break;
        }
        return json::parse(answer, nullptr, false);
    }

    // Closes the input and waits for the exit code.
    int finish() {
        if (toChild_)
            std::fclose(toChild_);
        toChild_ = nullptr;
        if (fromChild_)
            std::fclose(fromChild_);
        fromChild_ = nullptr;
        if (pid_ <= 0)
            return exitCode_;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }

    const std::vector<std::string>& commands() const { return commands_; }

private:
    pid_t pid_ = -1;
    FILE* toChild_ = nullptr;
    FILE* fromChild_ = nullptr;
    int exitCode_ = -1;
    std::vector<std::string> commands_;
};

// One remote configuration the runs may play with besides the built-in one:
// the timed booster pause from level 2 on after 5 s, and level 1 as a food
// goal of 5 points.
std::string timedAndFoodConfig() {
    json general = json::parse(BuiltInDocuments().generalSettings);
    general["levelToStartShowTimeUI"] = 2;
    general["timeAfterLevelStartToShowTimeUI"] = 5;
    json byNumber = json::parse(BuiltInDocuments().settingsByNumber);
    byNumber["settingsList"][0]["goal"] = 1;
    byNumber["settingsList"][0]["goalAmount"] = 5;
    return json{{"generalSettings", general}, {"settingsByNumber", byNumber}}.dump();
}

// The plays a "PLAYED_TIMES_DATA" answer holds: the sum of every scene's count.
int playsIn(const json& storeAnswer) {
    if (!storeAnswer.is_object() || !storeAnswer.contains("value") || !storeAnswer["value"].is_string())
        return 0;
    json record = json::parse(storeAnswer["value"].get<std::string>(), nullptr, false);
    int plays = 0;
    std::function<void(const json&)> walk = [&](const json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "playedTimes" && it->is_number_integer())
                    plays += it->get<int>();
                else
                    walk(*it);
            }
        } else if (j.is_array()) {
            for (const json& e : j)
                walk(e);
        }
    };
    walk(record);
    return plays;
}

std::string integrityOf(const fs::path& db) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return "cannot open";
    }
    std::string result;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    } else {
        result = sqlite3_errmsg(handle);
    }
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return result;
}

struct RunSetup {
    uint64_t seed = 1;
    int level = 1;
    bool timedConfig = false;
    bool adsAvailable = true;
    double seconds = 60;
};

struct RunResult {
    std::vector<std::string> failures;
    std::string commandLine;
    std::vector<std::string> commands;
    std::string remoteConfig;
};

class Explorer {
public:
    Explorer(const RunSetup& setup, const fs::path& dir) : setup_(setup), dir_(dir), rng_(setup.seed) {}

    RunResult run() {
        RunResult result;
        fs::create_directories(dir_);
        std::vector<std::string> args = {kProgram.string(),
                                         "--headless",
                                         "--control",
                                         "--seed",
                                         std::to_string(setup_.seed),
                                         "--level",
                                         std::to_string(setup_.level),
                                         "--data-dir",
                                         (dir_ / "data").string()};
        if (setup_.timedConfig) {
            result.remoteConfig = timedAndFoodConfig();
            std::ofstream(dir_ / "remote.json") << result.remoteConfig;
            args.push_back("--remote-config");
            args.push_back((dir_ / "remote.json").string());
        }
        for (const std::string& a : args)
            result.commandLine += (result.commandLine.empty() ? "" : " ") + a;
        ProgramSession session(args, dir_ / "stderr.txt");
        if (!session.started()) {
            result.failures.push_back("the program did not start");
            return result;
        }
        session_ = &session;
        explore();
        session.send(R"({"cmd":"quit"})");
        const int code = session.finish();
        if (code != 0)
            fail("the program exited with " + std::to_string(code));
        const std::string integrity = integrityOf(dir_ / "data" / "prefs.sqlite3");
        if (integrity != "ok")
            fail("the store's integrity check says: " + integrity);
        session_ = nullptr;
        result.failures = failures_;
        result.commands = session.commands();
        return result;
    }

private:
    json send(const json& command) { return session_->send(command.dump()); }

    void fail(const std::string& what) {
        if (failures_.size() < 5)
            failures_.push_back("at " + std::to_string(clock_) + " s: " + what);
    }

    static bool has(const json& list, const std::string& name) {
        if (!list.is_array())
            return false;
        for (const json& e : list)
            if (e == name)
                return true;
        return false;
    }

    void explore() {
        send({{"cmd", "ads"},
              {"rewarded", setup_.adsAvailable},
              {"interstitial", setup_.adsAvailable},
              {"reward", true}});
        send({{"cmd", "run"}, {"seconds", 1.0}});
        clock_ = 1.0;
        readState();
        while (clock_ < setup_.seconds && failures_.empty()) {
            act();
            const int frames = std::uniform_int_distribution<int>(6, 60)(rng_);
            send({{"cmd", "frames"}, {"count", frames}});
            clock_ += frames / 60.0;
            readState();
        }
        checkCountsOfThisScene(true);
    }

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void act() {
        const double r = uniform();
        const int bots = botCount_;
        if (appPaused_) {
            send({{"cmd", "pause"}, {"on", false}});
            appPaused_ = false;
        }
        if (((stage_ == "game" && has(screens_, "TimeUI")) || has(screens_, "winScreenUI")) &&
            uniform() < 0.5) {
            // A death while the timed pause counts down, or after the win.
            send({{"cmd", "kill"}, {"player", true}});
            return;
        }
        if (r < 0.35) {
            // The settings and pause windows are mostly left at once, so that
            // the runs play rather than sit in a window.
            const char* leave = has(buttons_, "SettingsBackButton")  ? "SettingsBackButton"
                                : has(buttons_, "PauseResumeButton") ? "PauseResumeButton"
                                                                     : nullptr;
            if (leave && uniform() < 0.7)
                send({{"cmd", "click"}, {"button", leave}});
            else if (buttons_.is_array() && !buttons_.empty())
                send({{"cmd", "click"}, {"button", buttons_[pick(static_cast<int>(buttons_.size()))]}});
        } else if (r < 0.45) {
            const char* food[] = {"food1", "food2", "food3"};
            const int times = 1 + pick(4);
            for (int i = 0; i < times; ++i)
                send({{"cmd", "give"}, {"to", "player"}, {"item", food[pick(3)]}});
        } else if (r < 0.50) {
            if (bots > 0)
                send({{"cmd", "give"}, {"to", pick(bots)}, {"item", "food3"}});
        } else if (r < 0.56) {
            send({{"cmd", "kill"}, {"player", true}});
        } else if (r < 0.63) {
            if (bots > 0)
                send({{"cmd", "kill"}, {"bot", pick(bots)}});
        } else if (r < 0.66) {
            const char* items[] = {"sword", "shroom", "dig"};
            send({{"cmd", "give"}, {"to", "player"}, {"item", items[pick(3)]}});
        } else if (r < 0.69) {
            send({{"cmd", "pause"}, {"on", true}});
            appPaused_ = true;
        } else if (r < 0.73) {
            const bool on = uniform() < 0.6;
            send({{"cmd", "ads"}, {"rewarded", on}, {"interstitial", on}, {"reward", uniform() < 0.8}});
        } else if (r < 0.82) {
            const double a = uniform() * 6.283;
            send({{"cmd", "joystick"}, {"x", std::cos(a)}, {"y", std::sin(a)}});
        } else if (r < 0.85) {
            send({{"cmd", "autopilot"}, {"on", uniform() < 0.7}});
        }
    }

    void readState() {
        const json state = send({{"cmd", "state"}});
        const json buttons = send({{"cmd", "buttons"}});
        if (!state.is_object() || state.value("ok", false) != true) {
            fail("no state answer");
            return;
        }
        buttons_ = buttons.is_object() && buttons.contains("buttons") ? buttons["buttons"] : json::array();
        botCount_ = state["bots"].is_array() ? static_cast<int>(state["bots"].size()) : 0;
        const std::string scene = state["scene"].is_string() ? state["scene"].get<std::string>() : "";
        const double sceneTime = state["time"].is_number() ? state["time"].get<double>() : 0.0;
        const std::string stage = state["stage"].is_string() ? state["stage"].get<std::string>() : "";
        const json& screens = state["screens"];
        stage_ = stage;
        screens_ = screens;

        // A scene load: the time since the load went back, or another scene.
        if (scene != scene_ || sceneTime + 1e-6 < sceneTime_) {
            if (!scene_.empty())
                checkCountsOfThisScene(false);
            scene_ = scene;
            ended_ = false;
            won_ = false;
            lost_ = false;
            stuckSince_ = -1;
        }
        sceneTime_ = sceneTime;
        if (stage.empty())
            return; // the boot scene

        // Playing, or a pressable button, within 3 s. The timed pause goes
        // on only through its own screen: the in-game pause button over a
        // pause without that screen leads nowhere.
        // The countdown after a resume leads on by itself (the world holds
        // still meanwhile, so a lose screen's delay starts after it).
        const bool pauseWithoutItsScreen = stage == "pause" && !has(screens, "TimeUI");
        const json pause = state.value("pause", json());
        const bool countingDown = pause.is_object() && pause.value("countdown", 0.0) > 0.0;
        if (stage == "game" || countingDown || (!buttons_.empty() && !pauseWithoutItsScreen)) {
            stuckSince_ = -1;
        } else if (stuckSince_ < 0) {
            stuckSince_ = clock_;
        } else if (clock_ - stuckSince_ > 3.5) {
            fail("stuck in stage " + stage + " with screens " + screens.dump() +
                 " and no pressable button for " + std::to_string(clock_ - stuckSince_) + " s");
        }

        // An ended level stays ended, a won one stays won.
        if (ended_ && stage != "levelEnd")
            fail("the ended level is back in stage " + stage);
        if (stage == "levelEnd")
            ended_ = true;
        if (has(screens, "winScreenUI"))
            won_ = true;
        if (has(screens, "loseScreenUI"))
            lost_ = true;
        if (won_ && (has(screens, "secondChanceUI") || has(screens, "loseScreenUI")))
            fail("the won level shows " + screens.dump());
        if (lost_ && has(screens, "winScreenUI"))
            fail("the lost level shows " + screens.dump());
    }

    // At a scene load (or the end of the run): the level's end was tracked at
    // most once, and the history counted at most one play.
    void checkCountsOfThisScene(bool atEnd) {
        const json events = send({{"cmd", "events"}});
        int ends = 0;
        if (events.is_object() && events["events"].is_array())
            for (const json& e : events["events"])
                if (e.value("call", "") == "trackLevelCompleted" || e.value("call", "") == "trackLevelFailed")
                    ++ends;
        const int plays = playsIn(send({{"cmd", "store"}, {"key", "PLAYED_TIMES_DATA"}}));
        if (ends - endsSeen_ > 1)
            fail("one level scene tracked " + std::to_string(ends - endsSeen_) + " level ends");
        if (plays - playsSeen_ > 1)
            fail("one level scene counted " + std::to_string(plays - playsSeen_) + " plays");
        endsSeen_ = ends;
        playsSeen_ = plays;
        (void)atEnd;
    }

    RunSetup setup_;
    fs::path dir_;
    std::mt19937_64 rng_;
    ProgramSession* session_ = nullptr;
    std::vector<std::string> failures_;
    double clock_ = 0;
    json buttons_ = json::array();
    std::string stage_;
    json screens_ = json::array();
    int botCount_ = 0;
    bool appPaused_ = false;
    std::string scene_;
    double sceneTime_ = 0;
    bool ended_ = false, won_ = false, lost_ = false;
    double stuckSince_ = -1;
    int endsSeen_ = 0;
    int playsSeen_ = 0;
};

std::string report(const RunSetup& setup, const RunResult& r, const fs::path& scriptFile) {
    std::ostringstream out;
    out << "seed " << setup.seed << ", level " << setup.level
        << (setup.timedConfig ? ", timed/food config" : "") << (setup.adsAvailable ? ", ads on" : ", ads off")
        << ":\n";
    for (const std::string& f : r.failures)
        out << "  " << f << "\n";
    out << "replay: " << r.commandLine << " (with a fresh --data-dir; --control replaced by --script "
        << scriptFile.string() << ")\n";
    if (!r.remoteConfig.empty())
        out << "remote config: " << r.remoteConfig << "\n";
    out << "commands:\n";
    for (const std::string& c : r.commands)
        out << c << "\n";
    return out.str();
}

// Seeds per level and game seconds per run: kept small enough that the whole
// explorer runs in well under a minute across the ten levels.
constexpr int kSeedsPerLevel = 8;
// Level 1 holds the tutorial: a run reaches the food goal while a tutorial
// window is open only now and then, so that level gets three times the seeds.
constexpr int kSeedsOnLevelOne = 24;
constexpr double kSecondsPerRun = 45;

class FlowExplorer : public ::testing::TestWithParam<int> {};

TEST_P(FlowExplorer, NoDeadEndsNoEndedLevelComingBackNoDoubleCounts) {
    if (!fs::exists(kProgram))
        GTEST_SKIP() << "the program is not built";
    const int level = GetParam();
    char pattern[] = "/tmp/orbit-explorer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    int failedRuns = 0;
    const int seeds = level == 1 ? kSeedsOnLevelOne : kSeedsPerLevel;
    for (int i = 0; i < seeds; ++i) {
        RunSetup setup;
        setup.seed = 1000 * level + i;
        setup.level = level;
        setup.timedConfig = i % 2 == 0;
        setup.adsAvailable = i % 4 != 3;
        setup.seconds = kSecondsPerRun;
        const fs::path dir = root / ("run" + std::to_string(i));
        RunResult r = Explorer(setup, dir).run();
        if (!r.failures.empty()) {
            ++failedRuns;
            const fs::path script =
                fs::temp_directory_path() / ("orbit-explorer-seed" + std::to_string(setup.seed) + ".jsonl");
            std::ofstream file(script);
            for (const std::string& c : r.commands)
                file << c << "\n";
            if (!r.remoteConfig.empty())
                std::ofstream(fs::temp_directory_path() /
                              ("orbit-explorer-seed" + std::to_string(setup.seed) + "-remote.json"))
                    << r.remoteConfig;
            // The first failing run in full; the others by their findings.
            if (failedRuns == 1) {
                ADD_FAILURE() << report(setup, r, script);
            } else {
                std::string findings;
                for (const std::string& f : r.failures)
                    findings += "  " + f + "\n";
                ADD_FAILURE() << "seed " << setup.seed << ", level " << level << ":\n"
                              << findings << "replay: " << r.commandLine << " (script " << script.string()
                              << ")";
            }
        }
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FlowExplorer, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
