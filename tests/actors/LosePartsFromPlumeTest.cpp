// Losing segments on other worms' ribbons on a real plume level: when the
// loss starts and how often a segment goes, and that leaving the ribbons for
// a single frame starts the count again.
#include <vector>

#include "actors/PlumeTestSupport.h"

namespace orbit_test {
namespace {

class LosePartsFromPlumeTest : public PlumeFixture {
protected:
    // Bot 1 paints a ribbon along a line and leaves; returns the middle of it.
    glm::vec3 paintRibbonOfBot1(glm::vec3& dir) {
        glm::vec3 at;
        pickSpot(at, dir);
        Bot& painter = bot(1);
        walk(painter, line(at, dir, 80, 0.05f), dir);
        place(painter, at + glm::cross(dir, surfaceAt(at).normal) * 6.f, dir);
        runFrames(1);
        return surfaceAt(at + dir * 2.f).point;
    }
    // Game seconds (from now) at which bot 0's tail loses a part, over `seconds`.
    std::vector<double> lossTimes(double seconds) {
        std::vector<double> out;
        BotTail& tail = *bot(0).tail;
        const double start = now();
        int parts = tail.PartsCount();
        while (now() < start + seconds) {
            runFrames(1);
            if (tail.PartsCount() < parts)
                out.push_back(now() - start);
            parts = tail.PartsCount();
        }
        return out;
    }
};

TEST_F(LosePartsFromPlumeTest, ASegmentGoesAfterOneSecondThenEveryFifthOfASecondDownToTwo) {
    startPlumeLevel();
    glm::vec3 dir;
    const glm::vec3 middle = paintRibbonOfBot1(dir);
    Bot& b = bot(0);
    BotTail& tail = *b.tail;
    setParts(b, 7);
    place(b, middle, dir);
    const std::vector<double> times = lossTimes(3.0);
    // 7 parts down to 2: five losses.
    ASSERT_EQ(times.size(), 5u);
    const double slack = 2.5 / 60.0; // the frame of the request and the physics step after it
    EXPECT_NEAR(times[0], 1.2, slack);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.2, slack);
    EXPECT_EQ(tail.PartsCount(), 2);
    EXPECT_TRUE(losses[0]->alreadyLoosing);
}

TEST_F(LosePartsFromPlumeTest, LeavingTheRibbonForOneFrameStartsTheCountAgain) {
    startPlumeLevel();
    glm::vec3 dir;
    const glm::vec3 middle = paintRibbonOfBot1(dir);
    Bot& b = bot(0);
    setParts(b, 7);
    const glm::vec3 away = surfaceAt(middle + glm::cross(dir, surfaceAt(middle).normal) * 3.f).point;

    const double start = now();
    place(b, middle, dir);
    runSeconds(0.9);
    EXPECT_NEAR(losses[0]->timeOnOtherColor, 0.9f, 0.02f);
    place(b, away, dir);
    runFrames(1);
    EXPECT_FLOAT_EQ(losses[0]->timeOnOtherColor, 0.f);
    EXPECT_FALSE(losses[0]->alreadyLoosing);
    place(b, middle, dir);
    const double back = now();
    const std::vector<double> times = lossTimes(1.6);
    ASSERT_FALSE(times.empty());
    // 1.2 s after coming back, not 1.2 s after the first arrival.
    EXPECT_NEAR(times[0], 1.2, 2.5 / 60.0);
    EXPECT_GT(back + times[0] - start, 2.0);
}

TEST_F(LosePartsFromPlumeTest, TheOwnRibbonAndDisabledRibbonsCostNothing) {
    startPlumeLevel();
    Bot& b = bot(0);
    glm::vec3 at, dir;
    pickSpot(at, dir);
    BotTail& tail = *b.tail;
    setParts(b, 6);
    // Back and forth over its own ribbon.
    walk(b, line(at, dir, 40, 0.05f), dir);
    walk(b, line(at + dir * 2.f, -dir, 40, 0.05f), -dir);
    EXPECT_EQ(tail.PartsCount(), 6);
    EXPECT_FLOAT_EQ(losses[0]->timeOnOtherColor, 0.f);

    // Bot 1's ribbon, its controller disabled: not registered, not counted.
    place(b, at - glm::cross(dir, surfaceAt(at).normal) * 6.f, dir);
    glm::vec3 dir1;
    const glm::vec3 middle = paintRibbonOfBot1(dir1);
    ribbons[1]->setEnabled(false);
    place(b, middle, dir1);
    runSeconds(1.5);
    EXPECT_EQ(tail.PartsCount(), 6);
    EXPECT_FALSE(losses[0]->OnOtherRibbon());
    ribbons[1]->setEnabled(true);
    EXPECT_TRUE(losses[0]->OnOtherRibbon());
}

} // namespace
} // namespace orbit_test
