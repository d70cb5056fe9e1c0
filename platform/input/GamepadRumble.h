#pragma once
// Haptic pulses on a gamepad's rumble motors. RumbleHaptics is a Haptics
// device: each pulse becomes one rumble of the pulse kind's strength and
// length on the pad, when a pad is present and rumble is switched on.
//
//   light    0.25 strength,  40 ms   (food eaten)
//   medium   0.55 strength, 110 ms   (a worm killed)
//   success  0.45 strength, 300 ms   (a level won)
//   failure  0.90 strength, 350 ms   (the worm died)
//
// Strength is 0..1 of the motors' full speed (the strength above is the
// low-frequency motor's; the high-frequency one buzzes the short pulses
// sharper and the long ones softer).
#include <functional>

#include "platform/input/Haptics.h"

namespace engine {

struct RumblePattern {
    float lowStrength = 0.f;  // 0..1
    float highStrength = 0.f; // 0..1
    int milliseconds = 0;
};

RumblePattern rumbleFor(HapticPulse pulse);

// The pad's motors (the windowed program's SDL pad; a double in tests).
class Rumbler {
public:
    virtual ~Rumbler() = default;
    virtual bool present() const = 0;
    virtual void rumble(const RumblePattern& pattern) = 0;

    // The program's pad, or nullptr (no window, no pad code). The caller
    // keeps ownership and must uninstall it before it goes away.
    static Rumbler* current();
    static void setCurrent(Rumbler* rumbler);
};

class RumbleHaptics : public Haptics {
public:
    // rumbler nullptr: Rumbler::current() at each pulse. enabled is asked at every pulse (the player's rumble
    // setting); an empty one means always on. A pulse is also passed on to `also` when set (the program's
    // sounds).
    RumbleHaptics(Rumbler* rumbler, std::function<bool()> enabled, std::function<void(HapticPulse)> also = {})
        : rumbler_(rumbler), enabled_(std::move(enabled)), also_(std::move(also)) {}

    void setRumbler(Rumbler* rumbler) { rumbler_ = rumbler; }
    void play(HapticPulse pulse) override;

private:
    Rumbler* rumbler_;
    std::function<bool()> enabled_;
    std::function<void(HapticPulse)> also_;
};

} // namespace engine
