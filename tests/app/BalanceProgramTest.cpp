// The balance report through the real program: `orbit balance` plays its
// matches in processes of its own and writes the JSON lines and the page.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the built program's balance command through the shell and judges it by its exit code and
// by the files it leaves in a temporary folder. balance() builds the command line, run() turns the
// shell's status into an exit code, and readFile() brings back the result lines, the page and the
// captured stderr, which is printed when a run fails. SetUp makes a folder for each test before
// the body runs and TearDown removes it. The checks with a browser and with Python run just where
// onPath() finds those tools.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first. A shell ended
// by a signal gives -1, which matches none of the expected codes.
int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first program on PATH of these names, or empty.
std::string onPath(std::initializer_list<const char*> names) {
    const char* path = std::getenv("PATH");
    // getenv returns null when PATH is unset, and a string stream must not be built from null.
    if (!path)
        return {};
    // The names are in order of preference. The whole PATH is searched for the first before the
    // second is tried, so chromium in the last folder wins over chromium-browser in the first.
    for (const char* name : names) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0)
                return (fs::path(dir) / name).string();
    }
    return {};
}

class BalanceProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program()))
            GTEST_SKIP() << "the program is not built";
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/orbit-balance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Runs after a skipped SetUp too, when dir_ is still empty and there is nothing to remove.
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    static std::string program() { return std::string(ORBIT_BINARY_DIR) + "/orbit"; }
    // out names both the result folder and the stderr file beside it: "one" gives one/ and
    // one.stderr. The shell opens the stderr file before the program starts, so it can't lie
    // inside a folder that may not exist yet.
    int balance(const std::string& args, const std::string& out) {
        return run(program() + " balance " + args + " --out " + (dir_ / out).string() + " 2>" +
                   (dir_ / (out + ".stderr")).string());
    }
    fs::path dir_;
};

// Eight matches can't be shared evenly by three processes, so the second run has to put together
// uneven portions and still write the same files.
TEST_F(BalanceProgramTest, SameLinesWhateverTheNumberOfProcessesAndOneLinePerMatch) {
    ASSERT_EQ(balance("--levels 1-2 --seeds 4 --jobs 1", "one"), 0) << readFile(dir_ / "one.stderr");
    ASSERT_EQ(balance("--levels 1-2 --seeds 4 --jobs 3", "three"), 0) << readFile(dir_ / "three.stderr");
    // The files are compared as whole texts, so the order of the lines counts as well as their
    // content, whichever match ends first.
    const std::string one = readFile(dir_ / "one" / "results.jsonl");
    EXPECT_EQ(one, readFile(dir_ / "three" / "results.jsonl"));
    EXPECT_EQ(readFile(dir_ / "one" / "report.html"), readFile(dir_ / "three" / "report.html"))
        << "the page holds nothing that depends on the run (no dates, no wall times)";

    std::stringstream lines(one);
    std::string line;
    // The set keeps distinct pairs: eight lines with one level and seed repeated would leave seven
    // entries and fail the count below.
    std::set<std::pair<int, int>> seen;
    const std::set<std::string> ends = {"goal", "allBotsDead", "playerKilled", "botGoal", "unfinished"};
    while (std::getline(lines, line)) {
        // With exceptions off, a broken line becomes a discarded value; is_object() then fails and
        // the line itself is printed.
        nlohmann::json m = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(m.is_object()) << line;
        EXPECT_EQ(m["config"], "base");
        seen.insert({m["level"].get<int>(), m["seed"].get<int>()});
        EXPECT_TRUE(ends.count(m["end"].get<std::string>())) << line;
        // Checked in both directions: a win that ends in botGoal fails, and so does a goal that is
        // not reported as a win.
        EXPECT_EQ(m["result"] == "win", m["end"] == "goal" || m["end"] == "allBotsDead") << line;
        // A missing killer reads as null here, so it counts as no killer, just like an explicit
        // null.
        EXPECT_EQ(m["killer"].is_string(), m["end"] == "playerKilled")
            << "a killed player names its killer: " << line;
        EXPECT_GT(m["seconds"].get<double>(), 0.0);
        EXPECT_GE(m["playerLength"].get<int>(), 0);
    }
    EXPECT_EQ(seen.size(), 8u) << "2 levels × 4 seeds, each once";
    EXPECT_FALSE(fs::exists(dir_ / "one" / "matches")) << "the matches' data folders are cleaned up";
}

TEST_F(BalanceProgramTest, ComparesTwoConfigurationsAndTheReportIsAWellFormedPage) {
    // B puts six sharp bots on level 2.
    {
        // The inner block closes the stream, which puts the whole document on disk before the
        // program reads it.
        std::ofstream g(dir_ / "six-bots.json");
        g << R"({"settingsByNumber": {"settingsList": [{"number": 2, "botAmount": 6, "botSpeed": 2.7, "goal": 5,
              "goalAmount": 0, "swordsAmount": 2, "shroomsAmount": 0, "digAmount": 0, "suicideBotBrains": false,
              "stupidBots": false, "botsEvadePowerups": true, "splatoonMode": true}],
              "defaultForOtherLevelLaps": {"number": 0, "botAmount": 5, "botSpeed": 2.7, "goal": 5,
              "goalAmount": 0, "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 3, "suicideBotBrains": false,
              "stupidBots": false, "botsEvadePowerups": false, "splatoonMode": true}}})";
    }
    ASSERT_EQ(balance("--levels 2 --seeds 3 --jobs 2 --against " + (dir_ / "six-bots.json").string(), "ab"),
              0)
        << readFile(dir_ / "ab.stderr");
    const std::string jsonl = readFile(dir_ / "ab" / "results.jsonl");
    // These searches rely on compact JSON, with no space after the colon.
    EXPECT_NE(jsonl.find("\"config\":\"against\""), std::string::npos);
    EXPECT_NE(jsonl.find("\"bots\":6"), std::string::npos)
        << "configuration B was played with its own documents";
    const std::string html = readFile(dir_ / "ab" / "report.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("B: six-bots.json"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos) << "no scripts";
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org")) << "no network addresses but namespaces";

    const fs::path page = dir_ / "ab" / "report.html";
    const std::string chromium = onPath({"chromium", "chromium-browser"});
    // Without a browser this part is left out and the test can still pass on the text checks.
    if (!chromium.empty()) {
        // The page opens in a headless browser and its whole body comes out.
        const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
        const fs::path dom = dir_ / "dom.html";
        // Chromium won't start as root with its sandbox on, hence the extra option for that user.
        // The profile lies in the test's folder, so the user's own profile is untouched and
        // TearDown removes this one.
        const std::string cmd = chromium + " --headless --disable-gpu" + sandbox +
                                " --disable-background-networking --disable-component-update --no-first-run"
                                " --user-data-dir=" +
                                (dir_ / "profile").string() + " --dump-dom file://" + page.string() + " >" +
                                dom.string() + " 2>/dev/null";
        ASSERT_EQ(run(cmd), 0);
        const std::string rendered = readFile(dom);
        EXPECT_NE(rendered.find("Per level"), std::string::npos);
        EXPECT_NE(rendered.find("<svg"), std::string::npos);
    }
    const std::string python = onPath({"python3"});
    if (!python.empty()) {
        // An XML error is an uncaught exception in Python, which exits with 1. This is stricter
        // than a browser, which would accept an unclosed tag.
        EXPECT_EQ(run(python + " -c \"import sys,xml.etree.ElementTree as E; E.parse(sys.argv[1])\" " +
                      page.string()),
                  0)
            << "the page parses as XML";
    }
}

TEST_F(BalanceProgramTest, BadOptionsAreRefusedWithTheUsage) {
    EXPECT_EQ(balance("--levels 3-1", "bad"), 2);
    EXPECT_NE(readFile(dir_ / "bad.stderr").find("usage: orbit balance"), std::string::npos);
    // Uses run() directly because balance() adds --out to every command.
    EXPECT_EQ(run(program() + " balance --seeds 2 2>/dev/null"), 2) << "--out is needed";
    EXPECT_EQ(balance("--remote-config " + (dir_ / "missing.json").string(), "missing"), 2);
}

} // namespace
