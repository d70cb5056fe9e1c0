/*
 * Turns three store entries into one settings value whose volume is finite and within 0..1.
 */
#include "platform/audio/SoundSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundSettings SoundSettings::read(const Store& store) {
    SoundSettings s;
    const float volume = store.getFloat(kVolumeKey, s.volume);
    // std::clamp would let NaN through, hence the finite check; 1.7 becomes 1.
    s.volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : SoundSettings{}.volume;
    s.musicOn = store.getInt(kMusicKey, 1) != 0;
    s.rumbleOn = store.getInt(kRumbleKey, 1) != 0;
    return s;
}

} // namespace engine
