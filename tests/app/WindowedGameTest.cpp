// The real orbit program in a window on a virtual display: a press on the
// start button goes through SDL's event queue and starts the match; the
// program pauses, draws and quits as a windowed game should. Skipped when
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kXvfb = "/usr/bin/Xvfb";

std::string orbitBinary() {
    return std::string(ORBIT_BINARY_DIR) + "/orbit";
}

pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv,
            const std::string& outFile, const std::string& errFile) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string key = entry.substr(0, entry.find('='));
        if (extraEnv.count(key) == 0)
            env.push_back(entry);
    }
    for (const auto& [k, v] : extraEnv)
        env.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    std::vector<std::string> argsCopy = args;
    for (std::string& a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for the process; -1 when it had to be killed after the timeout.
int waitFor(pid_t pid, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Width and height from a PNG's header, or 0, 0.
std::pair<int, int> pngSize(const fs::path& p) {
    std::string bytes = readFile(p);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        return (static_cast<int>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<int>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<int>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<int>(static_cast<unsigned char>(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

// An X server of our own on a free display number. Tests run in parallel
// (here and in other checkouts), so two may try the same number at once: the
// display is ours only when its lock file names our server's process.
class VirtualDisplay {
public:
    bool start(std::string& why) {
        for (int n = 101; n < 200; ++n) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(lock) || fs::exists(socket))
                continue;
            name_ = ":" + std::to_string(n);
            pid_ = spawn({kXvfb, name_, "-screen", "0", "1920x1920x24", "-nolisten", "tcp"}, {}, "/dev/null",
                         "/dev/null");
            if (pid_ <= 0)
                break;
            for (int i = 0; i < 200; ++i) {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = 0;
                    break; // lost a race for that number: try the next
                }
                if (fs::exists(socket) && lockHolder(lock) == pid_)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid_ > 0) { // the number is someone else's after all
                kill(pid_, SIGTERM);
                waitFor(pid_, 5.0);
                pid_ = 0;
            }
        }
        why = "Xvfb did not start";
        return false;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitFor(pid_, 5.0);
        }
    }
    const std::string& name() const { return name_; }

private:
    // The process id written in an X server's lock file, or 0.
    static pid_t lockHolder(const std::string& lock) {
        std::ifstream in(lock);
        long pid = 0;
        return (in >> pid) ? static_cast<pid_t>(pid) : 0;
    }
    pid_t pid_ = 0;
    std::string name_;
};

class WindowedGame : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef ORBIT_HAS_RENDER
        GTEST_SKIP() << "this build of the program has no window";
#endif
        if (access(kXvfb, X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(fs::exists(orbitBinary())) << orbitBinary();
        std::string why;
        ASSERT_TRUE(display_.start(why)) << why;
        dir_ = fs::temp_directory_path() / ("orbit-window-" + std::to_string(getpid()) + "-" +
                                            std::to_string(Clock::now().time_since_epoch().count()));
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }

    std::map<std::string, std::string> env(const std::map<std::string, std::string>& more = {}) const {
        std::map<std::string, std::string> e = {{"DISPLAY", display_.name()},
                                                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                // Under the sanitizers, Mesa's and D-Bus's own
                                                // start-up allocations would count as leaks of the
                                                // program; the game's code is leak-checked by the
                                                // headless tests.
                                                {"ASAN_OPTIONS", "detect_leaks=0"},
                                                {"ORBIT_STATE_FILE", (dir_ / "state.json").string()}};
        for (const auto& [k, v] : more)
            e[k] = v;
        return e;
    }
    std::vector<std::string> args(std::vector<std::string> more) const {
        // --verbose: the test waits for the window's information lines on stderr.
        std::vector<std::string> a = {orbitBinary(), "--verbose", "--data-dir", (dir_ / "data").string(),
                                      "--seed",      "7"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    nlohmann::json state() const {
        std::string text = readFile(dir_ / "state.json");
        return nlohmann::json::parse(text, nullptr, false);
    }
    std::string log() const {
        return readFile(dir_ / "err.txt");
    }

    VirtualDisplay display_;
    fs::path dir_;
};

TEST_F(WindowedGame, ClickOnStartThroughTheEventQueueStartsTheMatch) {
    // The press lands on the start button's laid-out centre one and a half
    // seconds in; the match then plays for five seconds before the picture.
    const fs::path shot = dir_ / "game.png";
    pid_t pid = spawn(args({"--screenshot", shot.string(), "--after", "6.5"}),
                      env({{"ORBIT_CLICK", "StartGameButton@1.5"}}), (dir_ / "out.txt").string(),
                      (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 90.0), 0) << log();

    nlohmann::json s = state();
    ASSERT_TRUE(s.is_object()) << log();
    EXPECT_EQ(s["stage"], "game") << s.dump() << "\n" << log();
    ASSERT_TRUE(s["clicks"].is_array());
    ASSERT_EQ(s["clicks"].size(), 1u) << s.dump();
    EXPECT_EQ(s["clicks"][0], "StartGameButton");
    EXPECT_NE(s["scene"], "Boot");
    EXPECT_GT(s["frames"].get<long long>(), 30);

    // The window's picture, as large as the window.
    EXPECT_EQ(pngSize(shot), std::make_pair(1280, 720));
    // Standard output is the control protocol's: the window leaves it empty.
    EXPECT_EQ(readFile(dir_ / "out.txt"), "");
}

TEST_F(WindowedGame, WithoutAClickTheMenuStaysUpInPortrait) {
    const fs::path shot = dir_ / "menu.png";
    pid_t pid = spawn(args({"--size", "720x1280", "--screenshot", shot.string(), "--after", "3"}), env(),
                      (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 60.0), 0) << log();
    nlohmann::json s = state();
    ASSERT_TRUE(s.is_object()) << log();
    EXPECT_EQ(s["stage"], "menu") << s.dump();
    EXPECT_TRUE(s["clicks"].empty());
    EXPECT_EQ(pngSize(shot), std::make_pair(720, 1280));
}

TEST_F(WindowedGame, TerminationEndsTheLoopInOrder) {
    // SIGTERM raises the stop flag: the loop returns, the program quits the
    // world, flushes and exits with 0, leaving its state report behind.
    pid_t pid = spawn(args({}), env(), (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    const auto end = Clock::now() + std::chrono::seconds(30);
    // Wait until the game has drawn for a while (its log says which GL it got).
    while (Clock::now() < end && log().find("Window: OpenGL") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(pid, SIGTERM);
    ASSERT_EQ(waitFor(pid, 30.0), 0) << log();
    nlohmann::json s = state();
    ASSERT_TRUE(s.is_object()) << log();
    EXPECT_GT(s["frames"].get<long long>(), 0);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.sqlite3")) << log();
}

} // namespace

namespace {

// A windowed match is recorded with each frame's own time step; the file
// then re-simulates headless to the same frames and the same end, and the
// viewer shows it in a window of its own, reading only the file.
TEST_F(WindowedGame, AWindowedMatchIsRecordedAndVerifiesHeadless) {
    // Level 1 is won by the first three food points, so the autopilot ends it
    // within seconds; the clicks start it and close the tutorial if it shows.
    const fs::path remote = dir_ / "remote.json";
    std::ofstream(remote) << R"({"settingsByNumber": {"settingsList": [{"number": 1, "botAmount": 1,
        "botSpeed": 2.7, "goal": 1, "goalAmount": 3, "swordsAmount": 0, "shroomsAmount": 0, "digAmount": 0,
        "suicideBotBrains": true, "stupidBots": true, "botsEvadePowerups": true, "splatoonMode": false}],
        "defaultForOtherLevelLaps": {"number": 0, "botAmount": 5, "botSpeed": 2.7, "goal": 5, "goalAmount": 0,
        "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 3, "suicideBotBrains": false, "stupidBots": false,
        "botsEvadePowerups": false, "splatoonMode": true}}})";
    pid_t pid = spawn(args({"--autopilot", "--remote-config", remote.string(), "--screenshot",
                            (dir_ / "game.png").string(), "--after", "10"}),
                      env({{"ORBIT_CLICK",
                            "StartGameButton@1.5,CloseFirstTutorialButton@3,CloseSecondTutorialButton@4.5"}}),
                      (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 120.0), 0) << log();

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_ / "data" / "replays", ec))
        files.push_back(e.path());
    ASSERT_FALSE(files.empty()) << "the match should have ended within the run:\n" << log();
    const std::string text = readFile(files.front());
    EXPECT_NE(text.find("\"windowed\":true"), std::string::npos);
    EXPECT_NE(text.find("\"dt\":["), std::string::npos) << "each windowed frame's time step is kept";

    pid = spawn({orbitBinary(), "--headless", "--replay", files.front().string(), "--verify"}, {},
                (dir_ / "verify.out").string(), (dir_ / "verify.err").string());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid, 120.0), 0) << readFile(dir_ / "verify.err");
    EXPECT_NE(readFile(dir_ / "verify.out").find("replay verified"), std::string::npos);

    // The viewer draws the match; the player's data folder stays as it was.
    const auto before = fs::last_write_time(dir_ / "data" / "prefs.sqlite3", ec);
    pid = spawn({orbitBinary(), "--replay", files.front().string(), "--screenshot",
                 (dir_ / "viewer.png").string(), "--after", "2"},
                env(), (dir_ / "viewer.out").string(), (dir_ / "viewer.err").string());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid, 90.0), 0) << readFile(dir_ / "viewer.err");
    EXPECT_GT(pngSize(dir_ / "viewer.png").first, 0);
    EXPECT_EQ(fs::last_write_time(dir_ / "data" / "prefs.sqlite3", ec), before);
}

TEST_F(WindowedGame, TheWindowPlaysTheMusicAndAPressThroughTheAudioDeviceAtTheStoredVolume) {
    // SDL's disk driver writes what a sound card would play: 44.1 kHz mono
    // floats. The menu's music is quiet; the press on PLAY is a louder click.
    const struct {
        float volume;
        float lowestPeak, highestPeak;
    } cases[] = {{0.8f, 0.2f, 1.f}, {0.f, 0.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        {
            engine::Store store;
            ASSERT_TRUE(store.open(dir_ / "data"));
            store.setFloat("SoundVolume", c.volume);
            store.flush();
        }
        const fs::path raw = dir_ / "audio.raw";
        fs::remove(raw);
        pid_t pid = spawn(args({"--screenshot", (dir_ / "shot.png").string(), "--after", "3"}),
                          env({{"ORBIT_CLICK", "StartGameButton@1.5"},
                               {"SDL_AUDIODRIVER", "disk"},
                               {"SDL_DISKAUDIOFILE", raw.string()}}),
                          (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
        ASSERT_GT(pid, 0);
        ASSERT_EQ(waitFor(pid, 60.0), 0) << log();
        EXPECT_NE(log().find("Sound: disk at 44100 Hz"), std::string::npos) << log();

        const std::string bytes = readFile(raw);
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        ASSERT_GT(samples.size(), 44100u) << "at least a second was played";
        float peak = 0.f;
        for (float v : samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GE(peak, c.lowestPeak) << log();
        EXPECT_LE(peak, c.highestPeak);
    }
}

} // namespace

TEST_F(WindowedGame, FocusLossShowsThePauseScreenAndResumingCountsDown) {
    // Esc on the menu does nothing; the window then loses its focus during the
    // match and gets it back: the pause screen stays up (the match frozen)
    // until RESUME is pressed, and play goes on only after a countdown.
    const fs::path shot = dir_ / "countdown.png";
    pid_t pid = spawn(args({"--screenshot", shot.string(), "--after", "5"}),
                      env({{"ORBIT_CLICK", "StartGameButton@1.5,PauseResumeButton@3.5"},
                           {"ORBIT_WINDOW_EVENTS", "escape@1.0,focuslost@2.5,focusgained@3"}}),
                      (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 90.0), 0) << log();
    nlohmann::json s = state();
    ASSERT_TRUE(s.is_object()) << log();
    const std::string text = log();
    EXPECT_NE(text.find("Window: sent escape"), std::string::npos) << text;
    EXPECT_NE(text.find("PauseMenu: paused"), std::string::npos) << "the focus loss shows the pause screen\n"
                                                                 << text;
    ASSERT_EQ(s["clicks"].size(), 2u) << "the start button was there after Esc on the menu, and RESUME after "
                                         "the focus came back: "
                                      << s.dump();
    EXPECT_EQ(s["stage"], "game");
    EXPECT_EQ(s["pause"]["shown"], false) << s.dump();
    EXPECT_GE(s["pause"]["countdown"].get<int>(), 1) << "RESUME counts down three seconds: " << s.dump();
    EXPECT_EQ(s["pause"]["timeScale"], 0.0) << s.dump();
    EXPECT_EQ(s["applicationPaused"], false);
    EXPECT_EQ(text.find("PauseMenu: resumed"), std::string::npos) << text;
}

TEST_F(WindowedGame, EscClosesTheSkinsShopBackToTheMenuAndThenDoesNothing) {
    pid_t pid =
        spawn(args({"--screenshot", (dir_ / "menu.png").string(), "--after", "4"}),
              env({{"ORBIT_CLICK", "ShopButton@1.5"}, {"ORBIT_WINDOW_EVENTS", "escape@2.5,escape@3.2"}}),
              (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 90.0), 0) << log();
    nlohmann::json s = state();
    ASSERT_TRUE(s.is_object()) << log();
    ASSERT_EQ(s["clicks"].size(), 1u) << s.dump();
    const std::vector<std::string> screens = s["screens"].get<std::vector<std::string>>();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "ShopUI"), 0) << s.dump();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "MenuUI"), 1) << s.dump();
    EXPECT_EQ(s["stage"], "menu");
    EXPECT_EQ(s["pause"]["shown"], false) << "the second Esc, on the plain menu, did nothing: " << s.dump();
    EXPECT_NE(log().find("Window: sent escape"), std::string::npos);
}

TEST_F(WindowedGame, EscPausesAMatchAndClosesTheSettingsOverThePauseScreen) {
    pid_t pid = spawn(args({"--screenshot", (dir_ / "pause.png").string(), "--after", "4.5"}),
                      env({{"ORBIT_CLICK", "StartGameButton@1.5,PauseSettingsButton@3"},
                           {"ORBIT_WINDOW_EVENTS", "escape@2.5,escape@3.7"}}),
                      (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 90.0), 0) << log();
    nlohmann::json s = state();
    ASSERT_TRUE(s.is_object()) << log();
    ASSERT_EQ(s["clicks"].size(), 2u) << "SETTINGS was on the pause screen Esc opened: " << s.dump();
    EXPECT_EQ(s["pause"]["settings"], false) << "the second Esc closed the settings: " << s.dump();
    EXPECT_EQ(s["pause"]["shown"], true) << "and the pause screen is back: " << s.dump();
    EXPECT_EQ(s["pause"]["timeScale"], 0.0);
    EXPECT_EQ(s["pause"]["countdown"], 0) << "a pause by Esc resumes without a countdown";
}

TEST_F(WindowedGame, AMatchPausedByButtonAndByFocusLossVerifiesAsAReplay) {
    // The pause button and a focus loss (with its countdown) in the middle of
    // a short level: the recorded match re-simulates to the same end.
    const fs::path remote = dir_ / "remote.json";
    std::ofstream(remote) << R"({"settingsByNumber": {"settingsList": [{"number": 1, "botAmount": 1,
        "botSpeed": 2.7, "goal": 1, "goalAmount": 12, "swordsAmount": 0, "shroomsAmount": 0, "digAmount": 0,
        "suicideBotBrains": true, "stupidBots": true, "botsEvadePowerups": true, "splatoonMode": false}],
        "defaultForOtherLevelLaps": {"number": 0, "botAmount": 5, "botSpeed": 2.7, "goal": 5, "goalAmount": 0,
        "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 3, "suicideBotBrains": false, "stupidBots": false,
        "botsEvadePowerups": false, "splatoonMode": true}}})";
    pid_t pid =
        spawn(args({"--autopilot", "--remote-config", remote.string(), "--screenshot",
                    (dir_ / "game.png").string(), "--after", "30"}),
              env({{"ORBIT_CLICK", "StartGameButton@1.5,CloseFirstTutorialButton@3,PauseButton@4,"
                                   "PauseResumeButton@4.6,PauseResumeButton@6.2,CloseSecondTutorialButton@7"},
                   {"ORBIT_WINDOW_EVENTS", "focuslost@5.5,focusgained@5.8"}}),
              (dir_ / "out.txt").string(), (dir_ / "err.txt").string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid, 150.0), 0) << log();
    const std::string text = log();
    EXPECT_NE(text.find("PauseMenu: resumed after the countdown"), std::string::npos) << text;

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_ / "data" / "replays", ec))
        files.push_back(e.path());
    ASSERT_FALSE(files.empty()) << "the match should have ended within the run:\n" << text;
    pid = spawn({orbitBinary(), "--headless", "--replay", files.front().string(), "--verify"}, {},
                (dir_ / "verify.out").string(), (dir_ / "verify.err").string());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid, 120.0), 0) << readFile(dir_ / "verify.err");
    EXPECT_NE(readFile(dir_ / "verify.out").find("replay verified"), std::string::npos);
}
