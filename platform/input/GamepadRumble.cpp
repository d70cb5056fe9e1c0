/*
 * Turns haptic pulses into pad rumbles and forwards them to an optional second listener.
 */
#include "platform/input/GamepadRumble.h"

namespace engine {

RumblePattern rumbleFor(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Light:
        return {0.25f, 0.35f, 40};
    case HapticPulse::Medium:
        return {0.55f, 0.6f, 110};
    case HapticPulse::Success:
        return {0.45f, 0.2f, 300};
    case HapticPulse::Failure:
        return {0.9f, 0.5f, 350};
    }
    return {};
}

namespace {
Rumbler* installedRumbler = nullptr;
}

Rumbler* Rumbler::current() {
    return installedRumbler;
}
void Rumbler::setCurrent(Rumbler* rumbler) {
    installedRumbler = rumbler;
}

void RumbleHaptics::play(HapticPulse pulse) {
    // Looked up at each pulse, so a pad installed later is used without rebuilding this object.
    Rumbler* rumbler = rumbler_ ? rumbler_ : Rumbler::current();
    if (rumbler && rumbler->present() && (!enabled_ || enabled_()))
        rumbler->rumble(rumbleFor(pulse));
    // Outside the check above: the pulse is forwarded even with no pad or with rumble off.
    if (also_)
        also_(pulse);
}

} // namespace engine
