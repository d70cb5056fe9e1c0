#pragma once
// The player's sound and rumble choices, read from the store. Nothing here
// writes the store: the settings screen writes these keys, and the sound
// output reads them again every frame, so a change is heard at once.
//
// Store keys:
//   "SoundVolume"  float, 0..1, default 0.8 (0 mutes everything; a value out
//                  of range or NaN is clamped or read as the default)
//   "MusicOn"      int, 0 or 1, default 1 (the menu and match music loops)
//   "RumbleOn"     int, 0 or 1, default 1 (a gamepad's rumble)
#include "platform/services/Store.h"

namespace engine {

struct SoundSettings {
    static constexpr const char* kVolumeKey = "SoundVolume";
    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kRumbleKey = "RumbleOn";

    float volume = 0.8f;
    bool musicOn = true;
    bool rumbleOn = true;

    static SoundSettings read(const Store& store);
};

} // namespace engine
