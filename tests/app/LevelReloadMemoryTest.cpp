// The program's resident memory across many level loads: a retry loads the
// level scene again, and memory after a hundred loads stays near memory
// after ten (it once grew by 2.6 MB a load, then by 0.6 MB through the
// allocator's holes).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ProgramProcess.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through `__has_feature`. That query sits
// in its own nested #if because a preprocessor without it could not parse the call.
#define ORBIT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIT_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using orbit_test::ProgramProcess;

// VmRSS of a process in kB, or -1.
long residentKb(int pid) {
    // Reads the first word of each line and throws the rest away until the key matches: "VmRSS:
    // 51234 kB" gives 51234. A file that cannot be opened, or one without that key, falls through
    // to -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return -1;
}

TEST(LevelReloadMemory, AHundredRetriesKeepTheMemoryOfTen) {
#ifdef ORBIT_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory on purpose";
#endif
    if (!fs::exists(ProgramProcess::programPath()))
        GTEST_SKIP() << "the program is not built";
    char pattern[] = "/tmp/orbit-reload-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    {
        // The inner scope destroys the process object before the folder it writes to is removed.
        ProgramProcess program(
            {"--headless", "--control", "--seed", "3", "--level", "4", "--data-dir", (dir / "data").string()},
            dir / "stderr.txt");
        ASSERT_TRUE(program.started());
        // An ASSERT in a lambda leaves only the lambda, so the loop below tests HasFatalFailure to
        // stop after the first failed command.
        auto ok = [&](const std::string& line) {
            const std::optional<std::string> answer = program.ask(line);
            ASSERT_TRUE(answer.has_value()) << line;
            const nlohmann::json parsed = nlohmann::json::parse(*answer, nullptr, false);
            ASSERT_TRUE(parsed.is_object() && parsed.value("ok", false)) << line << " -> " << *answer;
        };
        auto click = [](const std::string& button) {
            return nlohmann::json{{"cmd", "click"}, {"button", button}}.dump();
        };
        ok(R"({"cmd":"run","seconds":2})");
        ok(click("StartGameButton"));
        ok(R"({"cmd":"run","seconds":0.5})");
        ok(click("BoostersStartButton"));
        ok(R"({"cmd":"run","seconds":0.5})");
        long afterTen = -1;
        for (int load = 1; load <= 100 && !HasFatalFailure(); ++load) {
            ok(click("PauseButton"));
            ok(R"({"cmd":"frames","count":2})");
            ok(click("PauseRestartButton"));
            ok(R"({"cmd":"run","seconds":0.5})");
            // The baseline waits for ten loads so that caches and pools filled early do not count
            // as growth. If the loop stops sooner it stays -1 and the check below fails.
            if (load == 10)
                afterTen = residentKb(program.pid());
        }
        const long afterHundred = residentKb(program.pid());
        ASSERT_GT(afterTen, 0);
        // 4 MB over the 90 loads between the readings is about 45 kB a load; a steady 0.6 MB a
        // load would add 54 MB.
        EXPECT_LT(afterHundred - afterTen, 4 * 1024)
            << "resident kB after 10 loads " << afterTen << ", after 100 " << afterHundred;
        program.closeInput();
        EXPECT_TRUE(program.wait(30.0).has_value());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
