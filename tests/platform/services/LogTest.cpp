/*
 * Checks the static engine log from several sides: what a LogCapture records while it lives, which
 * problems takeProblems() hands out, and what reaches the log file, stderr and stdout. The log's
 * settings, open file and read position are static and outlive a single test. Tests therefore
 * drain old problems before counting new ones, close the file they opened, and put the size limit
 * or echo setting back. Files are written to a temporary folder and read back as text after
 * closeFile().
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "TempDir.h"
#include "platform/core/Object.h"
#include "platform/services/Log.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives the log an object with a name chosen by the test. The log is handed a pointer to it, and
// entries carry the result of objectName() as contextName.
struct Named : engine::Object {
    std::string name;
    explicit Named(std::string n) : name(std::move(n)) {}
    const std::string& objectName() const override { return name; }
};

} // namespace

TEST(Log, CaptureCollectsLevelMessageAndContext) {
    LogCapture capture;
    Named player("Player");
    Log::info("hello");
    Log::warning("careful", &player);
    Log::error("broken");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].message, "hello");
    EXPECT_EQ(entries[0].contextName, "");
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[1].contextName, "Player");
    EXPECT_EQ(entries[2].level, LogLevel::Error);
    // Sequence numbers grow in logging order, so entries can be put in order by them.
    EXPECT_LT(entries[0].sequence, entries[1].sequence);
    // The text matches as a substring, so "care" finds "careful", but the level must match too:
    // the same text under Error finds nothing.
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "care"));
    EXPECT_FALSE(capture.contains(LogLevel::Error, "care"));
    EXPECT_TRUE(capture.contains("broke"));
    EXPECT_EQ(capture.count(LogLevel::Error), 1u);
    capture.clear();
    EXPECT_EQ(capture.size(), 0u);
}

TEST(Log, CapturesNestAndSilenceStderrWhileAlive) {
    // Remembered instead of assumed, since the echo setting is shared and the test must find it
    // unchanged at the end.
    const bool before = Log::echoToStderr();
    {
        LogCapture outer;
        EXPECT_FALSE(Log::echoToStderr());
        {
            LogCapture inner;
            Log::warning("both see this");
            EXPECT_TRUE(inner.contains(LogLevel::Warning, "both"));
        }
        Log::warning("only the outer");
        // The outer capture also recorded the warning logged while the inner one was alive, so it
        // holds 1 + 1 = 2.
        EXPECT_EQ(outer.count(LogLevel::Warning), 2u);
    }
    EXPECT_EQ(Log::echoToStderr(), before);
}

TEST(Log, ProblemsSinceLastCallSkipInfoAndAdvance) {
    // Keeps the test's messages off stderr. The problems checked below come from Log itself, not
    // from this capture.
    LogCapture quiet;
    Log::takeProblems(); // start from here
    Log::info("not a problem");
    Log::warning("first problem");
    Log::error("second problem");
    // Starts at a value the call must overwrite, so the later check for 0 shows that the count is
    // written even when nothing was lost.
    std::size_t dropped = 99;
    auto problems = Log::takeProblems(&dropped);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].message, "first problem");
    EXPECT_EQ(problems[1].message, "second problem");
    EXPECT_EQ(dropped, 0u);
    // The previous call moved the read position past both problems, so an immediate second call
    // finds nothing.
    EXPECT_TRUE(Log::takeProblems().empty());
    Log::warning("third");
    problems = Log::takeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "third");
}

TEST(Log, ProblemsKeepTheLatestAndCountTheDropped) {
    LogCapture quiet;
    Log::takeProblems();
    // 1100 warnings exceed the 1024 that are kept, so 1100 - 1024 = 76 are dropped. The oldest go
    // first, which is why w1099 must still be last.
    for (int i = 0; i < 1100; ++i)
        Log::warning("w" + std::to_string(i));
    std::size_t dropped = 0;
    const auto problems = Log::takeProblems(&dropped);
    ASSERT_EQ(problems.size(), 1024u);
    EXPECT_EQ(dropped, 76u);
    EXPECT_EQ(problems.back().message, "w1099");
}

TEST(Log, FileGetsEarlierAndLaterEntriesAndNothingGoesToStdout) {
    orbit_test::TempDir dir;
    // Send stdout to a file for the duration.
    const auto stdoutFile = dir / "stdout.txt";
    // Empties the buffer while descriptor 1 is still the real stdout. Earlier text would otherwise
    // land in the file that has to stay empty.
    std::fflush(stdout);
    const int saved = dup(1);
    std::FILE* redirect = std::fopen(stdoutFile.c_str(), "w");
    ASSERT_NE(redirect, nullptr);
    // Redirects the descriptor itself, so output through printf, std::cout or a plain write()
    // would all be caught.
    dup2(fileno(redirect), 1);

    Log::setEchoToStderr(false);
    Named ctx("Bot 3");
    // Logged while no file is open, yet expected in the file later: opening must also write out
    // earlier entries.
    Log::warning("before the file");
    const auto logFile = dir / Log::kFileName;
    // Leaves a log from a previous run in place. Opening must move it to orbit.log.1 instead of
    // appending to it or erasing it.
    orbit_test::writeFile(logFile, "old run\n");
    ASSERT_TRUE(Log::openFile(logFile));
    Log::error("after the file", &ctx);
    Log::closeFile();
    Log::setEchoToStderr(true);

    // Flushes while descriptor 1 still points at the file, so buffered output counts in the check;
    // then the real stdout is put back.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::fclose(redirect);

    const std::string text = orbit_test::readFile(logFile);
    EXPECT_NE(text.find("[warning] before the file"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] after the file (context: Bot 3)"), std::string::npos) << text;
    EXPECT_EQ(orbit_test::readFile(dir / "orbit.log.1"), "old run\n");
    EXPECT_EQ(orbit_test::readFile(stdoutFile), "");
}

TEST(Log, UnopenableFileIsReportedAndLoggingGoesOn) {
    orbit_test::TempDir dir;
    // A plain file used as a parent folder makes opening fail whatever the user's permissions are,
    // even for root.
    orbit_test::writeFile(dir / "plain", "x");
    LogCapture capture;
    EXPECT_FALSE(Log::openFile(dir / "plain" / "orbit.log"));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "cannot open the log file"));
    EXPECT_FALSE(Log::isFileOpen());
    Log::info("still fine");
    EXPECT_TRUE(capture.contains(LogLevel::Info, "still fine"));
}

TEST(Log, BytesThatAreNotUtf8AreReplacedInEntriesAndTheFile) {
    orbit_test::TempDir dir;
    LogCapture capture;
    // The length 5 covers "Bot " and one byte that starts a two-byte UTF-8 character but lacks its
    // second byte. It becomes a single U+FFFD.
    Named ctx(std::string("Bot \xC3", 5));
    const auto logFile = dir / Log::kFileName;
    ASSERT_TRUE(Log::openFile(logFile));
    // The lone E9 gives one U+FFFD (EF BF BD). ED A0 80 encodes a surrogate, which UTF-8 forbids,
    // and its three bytes give three replacements. C3 A9 is valid and passes through unchanged.
    Log::warning(std::string("key \"caf\xE9\" and \xED\xA0\x80 and ok \xC3\xA9"), &ctx);
    Log::closeFile();
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message,
              "key \"caf\xEF\xBF\xBD\" and \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD and ok \xC3\xA9");
    EXPECT_EQ(entries[0].contextName, "Bot \xEF\xBF\xBD");
    const std::string text = orbit_test::readFile(logFile);
    EXPECT_NE(text.find("caf\xEF\xBF\xBD"), std::string::npos) << text;
}

TEST(Log, TheFileIsRotatedBySizeWhileTheProgramRuns) {
    orbit_test::TempDir dir;
    LogCapture capture;
    const auto logFile = dir / Log::kFileName;
    // Lines of at least 107 bytes, 500 times, make over 53,000 bytes, so a 4096-byte limit forces
    // many rotations.
    Log::setMaxFileBytes(4096);
    ASSERT_TRUE(Log::openFile(logFile));
    const std::string filler(100, 'x');
    for (int i = 0; i < 500; ++i)
        Log::info("line " + std::to_string(i) + " " + filler);
    Log::closeFile();
    // The limit is static, so the normal value is put back for later tests.
    Log::setMaxFileBytes(Log::kMaxFileBytes);
    const auto current = std::filesystem::file_size(logFile);
    const auto previous = std::filesystem::file_size(dir / "orbit.log.1");
    EXPECT_LE(current, 4096u);
    EXPECT_LE(previous, 4096u);
    // A much smaller rotated file would mean that rotation came long before the limit was reached.
    EXPECT_GT(previous, 3000u);
    EXPECT_NE(orbit_test::readFile(logFile).find("line 499 "), std::string::npos)
        << "the latest lines are kept";
}
