/*
 * Keeps one installed haptics device for the whole program, with a silent one as fallback, so
 * current() has a device to return even after setCurrent(nullptr).
 */
#include "platform/input/Haptics.h"

namespace engine {

namespace {
Haptics* installed = nullptr;
}

const char* toString(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Light:
        return "light";
    case HapticPulse::Medium:
        return "medium";
    case HapticPulse::Success:
        return "success";
    case HapticPulse::Failure:
        return "failure";
    }
    return "?";
}

Haptics& Haptics::current() {
    return installed ? *installed : NullHaptics::shared();
}

void Haptics::setCurrent(Haptics* device) {
    installed = device;
}

NullHaptics& NullHaptics::shared() {
    // Built on the first call; later calls return the same object.
    static NullHaptics haptics;
    return haptics;
}

} // namespace engine
