// The real program plays the same seeded autopilot match on the clock with
// each instruction set Embree can run here (--ray-isa) and ends in the same
// state every time, also with the C library's AVX2 and FMA routines masked: a
// seeded run or replay does not depend on the processor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/physics/CollisionWorld.h"

namespace {

namespace fs = std::filesystem;

class RayIsaProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(binary()))
            GTEST_SKIP() << "the program is not built";
        char pattern[] = "/tmp/orbit-rayisa-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Start (the booster offer first, then the match), decline the timed
        // offer whenever it shows, 40 seconds of play, then the state.
        std::ofstream script(dir_ / "match.jsonl");
        script << R"({"cmd":"run","seconds":2})" << '\n'
               << R"({"cmd":"click","button":"StartGameButton"})" << '\n'
               << R"({"cmd":"run","seconds":0.5})" << '\n'
               << R"({"cmd":"click","button":"StartGameButton"})" << '\n';
        for (int i = 0; i < 80; ++i)
            script << R"({"cmd":"run","seconds":0.5})" << '\n'
                   << R"({"cmd":"click","button":"NoThanksOnTimeUIButton"})" << '\n';
        script << R"({"cmd":"state"})" << '\n';
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    static std::string binary() { return std::string(ORBIT_BINARY_DIR) + "/orbit"; }

    // The last answer (the state) of the match with that instruction set.
    std::string endState(const std::string& isa, const std::string& environment = "") {
        // A fresh data folder each time: the same store at the start.
        const fs::path data = dir_ / ("data-" + std::to_string(++runs_));
        std::string command = environment + " " + binary() +
                              " --headless --autopilot --seed 8 --scene Clock_abstract --ray-isa '" + isa +
                              "' --data-dir " + data.string() + " --script " +
                              (dir_ / "match.jsonl").string() + " 2>/dev/null";
        std::string out, last;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return "no program";
        char buffer[8192];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
        size_t end = out.find_last_not_of('\n');
        if (end == std::string::npos)
            return "no answers";
        size_t start = out.rfind('\n', end);
        return out.substr(start == std::string::npos ? 0 : start + 1,
                          end + 1 - (start == std::string::npos ? 0 : start + 1));
    }
    fs::path dir_;
    int runs_ = 0;
};

TEST_F(RayIsaProgramTest, TheSameSeededMatchEndsTheSameWithEveryInstructionSet) {
    const std::string reference = endState("sse2");
    ASSERT_NE(reference.find(R"("scene":"Clock_abstract")"), std::string::npos) << reference;
    ASSERT_EQ(reference.find(R"("stage":"menu")"), std::string::npos)
        << "the match was played: " << reference;
    std::vector<std::string> isas = engine::CollisionWorld::rayIsasOfThisProcessor();
    isas.push_back(""); // Embree's own choice, the widest this processor has
    for (const std::string& isa : isas)
        EXPECT_EQ(endState(isa), reference) << "with " << (isa.empty() ? "Embree's own choice" : isa);
    // The C library picks its maths routines by processor too (FMA and AVX2
    // versions of sin, exp, pow ...): with those masked it is the same match.
    EXPECT_EQ(endState("sse2", "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA"), reference)
        << "with the C library's AVX2 and FMA routines masked";
}

} // namespace
