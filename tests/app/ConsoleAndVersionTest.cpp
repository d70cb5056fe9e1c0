// The program's console: quiet by default (errors and the demo's own lines
// only), everything with --verbose, the log file always complete; and the
// version it prints, logs first and was built with.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program through the shell and compares what reaches the console with what lands
// in orbit.log. run() sends stdout and stderr to separate files and loads them into out and err,
// replacing the texts of the run before, so a test that compares two runs must first save the
// earlier text. demoArgs() gives a one-level demo with a fixed seed and a data folder of its own,
// where the log is then found.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Without a newline find() gives npos, and substr() then returns the whole text.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class ConsoleAndVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(binary()))
            GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-console-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    static std::string binary() { return std::string(ORBIT_BINARY_DIR) + "/orbit"; }
    // Runs the program with args; stdout and stderr land in out and err.
    int run(const std::string& args) {
        // Reading from /dev/null gives end of input at once, so the program can't wait for a
        // terminal.
        std::string command = binary() + " " + args + " >" + (dir_ / "out.txt").string() + " 2>" +
                              (dir_ / "err.txt").string() + " </dev/null";
        int status = std::system(command.c_str());
        // Both texts are loaded whatever the status, so a failed run can still be explained by
        // err.
        out = readFile(dir_ / "out.txt");
        err = readFile(dir_ / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // data is a subfolder name. Two runs that must not see each other's saved progress pass
    // different names.
    std::string demoArgs(const std::string& data) const {
        return "--headless --autopilot --levels 1 --seed 4 --data-dir " + (dir_ / data).string();
    }
    fs::path dir_;
    std::string out, err;
};

TEST_F(ConsoleAndVersionTest, VersionPrintsTheProjectVersionAndCommitAndTheLogStartsWithIt) {
    ASSERT_EQ(run("--version"), 0) << err;
    std::smatch m;
    // The whole output has to match, with its single newline, as in "orbit 1.2.3 (git
    // 0a1b2c3-dirty)". Group 1 is everything after "orbit "; the commit part is optional for a
    // build outside a checkout.
    ASSERT_TRUE(
        std::regex_match(out, m, std::regex(R"(orbit (\d+\.\d+\.\d+( \(git [0-9a-f]{7,40}(-dirty)?\))?)\n)")))
        << "'" << out << "'";
    EXPECT_TRUE(err.empty()) << err;
    // Copied to a string now because m points into out, which the next run() replaces.
    const std::string version = m[1];
    // A checkout build names its commit.
    if (fs::exists(fs::path(ORBIT_SOURCE_DIR) / ".git")) {
        EXPECT_NE(version.find("(git "), std::string::npos);
    }

    ASSERT_EQ(run(demoArgs("data")), 0) << err;
    const std::string log = readFile(dir_ / "data" / "orbit.log");
    EXPECT_NE(firstLine(log).find("[info] Orbit " + version), std::string::npos) << firstLine(log);
}

TEST_F(ConsoleAndVersionTest, QuietByDefaultEverythingWithVerboseAndTheLogAlwaysComplete) {
    ASSERT_EQ(run(demoArgs("quiet")), 0) << err;
    EXPECT_EQ(err.find("[warning]"), std::string::npos) << err;
    EXPECT_EQ(err.find("[info]"), std::string::npos) << err;
    EXPECT_NE(out.find("Summary: 1 level played"), std::string::npos) << out;
    const std::string quietLog = readFile(dir_ / "quiet" / "orbit.log");
    EXPECT_NE(quietLog.find("[warning] LEVEL_ORDER: "), std::string::npos) << "warnings still go to the log";
    EXPECT_NE(quietLog.find("[info] Random seed 4"), std::string::npos);

    // Saved before the next run() overwrites out.
    const std::string quietOut = out;
    // The seed is the same but the data folder is new, so --verbose is the one setting that could
    // make the output differ.
    ASSERT_EQ(run(demoArgs("verbose") + " --verbose"), 0) << err;
    EXPECT_NE(err.find("[warning] LEVEL_ORDER: "), std::string::npos) << err;
    EXPECT_NE(err.find("[info] Random seed 4"), std::string::npos) << err;
    EXPECT_EQ(out, quietOut) << "--verbose changes the console, not the game";
}

TEST_F(ConsoleAndVersionTest, ErrorsStillReachTheQuietConsole) {
    fs::path config = dir_ / "remote.json";
    // The temporary stream closes at the end of the statement, so the cut-off array is on disk
    // before the program starts.
    std::ofstream(config) << "[1, 2";
    // Exit code 0 is part of the rule: a remote config that can't be parsed is reported, and the
    // demo still plays.
    ASSERT_EQ(run(demoArgs("data") + " --remote-config " + config.string()), 0) << err;
    EXPECT_NE(err.find("[error] SDK: "), std::string::npos) << err;
    EXPECT_NE(err.find("remote.json"), std::string::npos) << err;
    EXPECT_EQ(err.find("[warning]"), std::string::npos) << err;
}

TEST_F(ConsoleAndVersionTest, WithoutALogFileTheWarningsShowOnTheConsole) {
    // A plain file where a folder is expected fails for every user, root included, which a folder
    // without write permission would not.
    const fs::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "x";
    ASSERT_EQ(run("--headless --autopilot --levels 1 --seed 4 --data-dir " + notAFolder.string()), 0) << err;
    EXPECT_NE(err.find("[error] The data folder"), std::string::npos) << err;
    EXPECT_NE(err.find("[warning] LEVEL_ORDER: "), std::string::npos) << "nowhere else to read them:\n"
                                                                      << err;
    EXPECT_EQ(err.find("[info]"), std::string::npos) << err;
}

} // namespace
