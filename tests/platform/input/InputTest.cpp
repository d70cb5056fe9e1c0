/*
 * Checks stick directions and haptic pulses, along with the way test doubles stand in for the
 * program-wide instances. Joystick::current() and Haptics::current() return a shared default until
 * a fake is constructed, and the fake gives the place back when its scope ends. Directions pass
 * through the same clamp whether they come from a drag, from setDirection or from a fake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/input/FakeJoystick.h"
#include "platform/input/Haptics.h"
#include "platform/input/Joystick.h"
#include "platform/input/RecordingHaptics.h"

using namespace engine;

namespace {

void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST(Joystick, DirectionsAreKeptInsideTheUnitDisc) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec2 in, out;
        const char* what;
    };
    // Components are clamped to [-1, 1] before the length is. So (-3, 0.5) becomes (-1, 0.5), of
    // length 1.118, and then (-0.894, 0.447); scaling by length alone would give (-0.986, 0.164).
    const Case cases[] = {
        {{0.3f, -0.4f}, {0.3f, -0.4f}, "inside stays"},
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}, "corner shrinks to length 1"},
        {{5.0f, 0.0f}, {1.0f, 0.0f}, "far right"},
        {{-3.0f, 0.5f}, {-0.8944272f, 0.4472136f}, "component clamped, then length"},
        {{nan, 0.5f}, {0.0f, 0.5f}, "not a number counts as 0"},
    };
    for (const Case& c : cases)
        expectNear(Joystick::clampDirection(c.in), c.out, c.what);
}

TEST(Joystick, OnScreenStickFollowsTheDragFromWhereThePressBegan) {
    JoystickInput stick;
    stick.setRadius(50);
    stick.setDeadZone(0.1f);
    stick.drag({500, 500});
    expectNear(stick.direction(), {0, 0}, "dragging without a press does nothing");
    stick.press({100, 200});
    struct Case {
        glm::vec2 point, direction;
        const char* what;
    };
    // Each direction is the offset from the press point (100, 200) divided by the radius of 50,
    // not the offset from the previous drag. The point (103, 202) is 3.6 units away, or 0.07,
    // which is under the dead zone of 0.1. Outside that zone the value is not rescaled: 25 units
    // give exactly 0.5.
    const Case cases[] = {
        {{125, 200}, {0.5f, 0}, "half way right"},         {{100, 150}, {0, -1}, "full deflection"},
        {{300, 200}, {1, 0}, "beyond the radius still 1"}, {{103, 202}, {0, 0}, "inside the dead zone"},
        {{130, 240}, {0.6f, 0.8f}, "a full diagonal"},
    };
    for (const Case& c : cases) {
        stick.drag(c.point);
        expectNear(stick.direction(), c.direction, c.what);
    }
    stick.release();
    EXPECT_FALSE(stick.pressed());
    expectNear(stick.direction(), {0, 0}, "released");
    // No press is needed for a direction set this way, unlike for a drag.
    stick.setDirection({2, 0});
    expectNear(stick.direction(), {1, 0}, "set directly, clamped");
}

TEST(Joystick, FakeJoystickIsCurrentWhileItLives) {
    EXPECT_EQ(&Joystick::current(), &JoystickInput::shared());
    {
        FakeJoystick fake;
        EXPECT_EQ(&Joystick::current(), &fake);
        // The length of (0.25, -1) is 1.0308, so both components are divided by it.
        fake.set(0.25f, -1.0f);
        expectNear(Joystick::current().direction(), {0.2425356f, -0.9701425f}, "through current(), clamped");
        EXPECT_FLOAT_EQ(Joystick::current().horizontal(), Joystick::current().direction().x);
        {
            // Fakes nest like a stack: the inner one must restore the fake it replaced, not the
            // shared stick.
            FakeJoystick inner;
            EXPECT_EQ(&Joystick::current(), &inner);
        }
        EXPECT_EQ(&Joystick::current(), &fake) << "the outer one is back";
        fake.release();
        expectNear(fake.direction(), {0, 0}, "at rest");
    }
    EXPECT_EQ(&Joystick::current(), &JoystickInput::shared());
}

TEST(Haptics, SilentByDefaultAndRecordedInTests) {
    EXPECT_EQ(&Haptics::current(), &NullHaptics::shared());
    Haptics::current().success(); // nothing happens, nothing breaks
    {
        RecordingHaptics rec;
        // Taken after rec is constructed, so the pulses go to the recorder and not to the silent
        // default.
        Haptics& h = Haptics::current();
        h.light();
        h.success();
        h.light();
        h.failure();
        h.medium();
        EXPECT_EQ(rec.pulses(),
                  (std::vector<HapticPulse>{HapticPulse::Light, HapticPulse::Success, HapticPulse::Light,
                                            HapticPulse::Failure, HapticPulse::Medium}));
        EXPECT_EQ(rec.count(HapticPulse::Light), 2);
        rec.clear();
        EXPECT_TRUE(rec.pulses().empty());
    }
    EXPECT_EQ(&Haptics::current(), &NullHaptics::shared());
    EXPECT_STREQ(toString(HapticPulse::Failure), "failure");
}

} // namespace
