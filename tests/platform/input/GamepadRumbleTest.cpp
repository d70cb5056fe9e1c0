/*
 * Checks how haptic pulses become motor patterns and when those patterns reach a pad. A fake pad
 * records each pattern it is given, so the tests can compare it with what rumbleFor returns for
 * the same pulse. The pad comes either from the constructor or from the program-wide current one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/GamepadRumble.h"
#include "platform/input/Haptics.h"

using namespace engine;

namespace {

// The pad's motors, recorded.
class FakeRumbler : public Rumbler {
public:
    bool present() const override { return plugged; }
    // Records even while unplugged, so a caller that ignores present() is caught by an extra
    // entry.
    void rumble(const RumblePattern& pattern) override { rumbles.push_back(pattern); }
    bool plugged = true;
    std::vector<RumblePattern> rumbles;
};

TEST(GamepadRumble, EachPulseKindHasItsOwnStrengthAndLength) {
    const HapticPulse kinds[] = {HapticPulse::Light, HapticPulse::Medium, HapticPulse::Success,
                                 HapticPulse::Failure};
    for (HapticPulse kind : kinds) {
        const RumblePattern p = rumbleFor(kind);
        EXPECT_GT(p.lowStrength, 0.f) << toString(kind);
        EXPECT_LE(p.lowStrength, 1.f) << toString(kind);
        EXPECT_GE(p.highStrength, 0.f) << toString(kind);
        EXPECT_LE(p.highStrength, 1.f) << toString(kind);
        EXPECT_GT(p.milliseconds, 0) << toString(kind);
        EXPECT_LE(p.milliseconds, 500) << toString(kind) << ": a pulse, not a buzz";
    }
    // A light tap is the weakest and shortest; a death the strongest.
    EXPECT_LT(rumbleFor(HapticPulse::Light).lowStrength, rumbleFor(HapticPulse::Medium).lowStrength);
    EXPECT_LT(rumbleFor(HapticPulse::Light).milliseconds, rumbleFor(HapticPulse::Medium).milliseconds);
    EXPECT_LT(rumbleFor(HapticPulse::Medium).milliseconds, rumbleFor(HapticPulse::Success).milliseconds);
    EXPECT_GT(rumbleFor(HapticPulse::Failure).lowStrength, rumbleFor(HapticPulse::Success).lowStrength);
}

TEST(GamepadRumble, PulsesRumbleOnlyWithAPadAndTheSettingOnAndAlwaysReachTheSounds) {
    FakeRumbler pad;
    bool enabled = true;
    std::vector<HapticPulse> heard;
    // The setting is a callback, so flipping enabled later affects this same object without
    // rebuilding it.
    RumbleHaptics haptics(
        &pad, [&] { return enabled; }, [&](HapticPulse p) { heard.push_back(p); });

    haptics.medium();
    ASSERT_EQ(pad.rumbles.size(), 1u);
    EXPECT_EQ(pad.rumbles[0].milliseconds, rumbleFor(HapticPulse::Medium).milliseconds);
    EXPECT_FLOAT_EQ(pad.rumbles[0].lowStrength, rumbleFor(HapticPulse::Medium).lowStrength);

    enabled = false;
    haptics.failure();
    // The setting goes back on before the pad is unplugged, so that the missing pad alone can hold
    // back the next rumble.
    enabled = true;
    pad.plugged = false;
    haptics.success();
    EXPECT_EQ(pad.rumbles.size(), 1u) << "rumble switched off, then no pad";
    EXPECT_EQ(heard,
              (std::vector<HapticPulse>{HapticPulse::Medium, HapticPulse::Failure, HapticPulse::Success}));
}

TEST(GamepadRumble, WithoutItsOwnPadTheProgramsPadIsUsed) {
    FakeRumbler pad;
    // The setting callback is left empty, and the rumble expected below shows that this counts as
    // switched on.
    RumbleHaptics haptics(nullptr, {});
    haptics.light(); // no pad installed: nothing, no crash
    // Installed after haptics was built, so the current pad has to be looked up at each pulse, not
    // once in the constructor.
    Rumbler::setCurrent(&pad);
    haptics.light();
    // The pad is a local object, so it is uninstalled before it goes out of scope and leaves a
    // dangling pointer.
    Rumbler::setCurrent(nullptr);
    ASSERT_EQ(pad.rumbles.size(), 1u);
    EXPECT_EQ(pad.rumbles[0].milliseconds, rumbleFor(HapticPulse::Light).milliseconds);
}

} // namespace
