/*
 * Reads and writes the player's preferences directly in the shared store and keeps no cached copy,
 * so a getter returns what the last setter stored. Floats are limited to their range both when
 * written and when read, while switches are stored as 1 or 0 and read as on for any nonzero
 * integer. Changing the palette also calls a hook installed from outside.
 */
#include "config/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Store.h"

namespace {

engine::Store& store() {
    return engine::Store::shared();
}

float clampedFloat(const char* key, float fallback, float lo, float hi) {
    const float v = store().getFloat(key, fallback);
    // std::clamp would pass NaN through, since comparisons with it are false, so non-finite values
    // are replaced first. A finite steering value of 3 becomes 2.
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

void setFlag(const char* key, bool on) {
    store().setInt(key, on ? 1 : 0);
    store().flush();
}

} // namespace

float GameSettings::SoundVolume() {
    return clampedFloat(kSoundVolumeKey, kDefaultSoundVolume, 0.f, 1.f);
}
bool GameSettings::MusicOn() {
    return store().getInt(kMusicOnKey, 1) != 0;
}
bool GameSettings::RumbleOn() {
    return store().getInt(kRumbleOnKey, 1) != 0;
}
float GameSettings::SteeringSensitivity() {
    return clampedFloat(kSteeringSensitivityKey, 1.f, kMinSteering, kMaxSteering);
}
bool GameSettings::SafePalette() {
    return store().getInt(kSafePaletteKey, 0) != 0;
}
bool GameSettings::ReducedCameraMotion() {
    return store().getInt(kReducedCameraMotionKey, 0) != 0;
}

void GameSettings::SetSoundVolume(float volume) {
    store().setFloat(kSoundVolumeKey,
                     std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : kDefaultSoundVolume);
    store().flush();
}
void GameSettings::SetMusicOn(bool on) {
    setFlag(kMusicOnKey, on);
}
void GameSettings::SetRumbleOn(bool on) {
    setFlag(kRumbleOnKey, on);
}
void GameSettings::SetSteeringSensitivity(float factor) {
    store().setFloat(kSteeringSensitivityKey,
                     std::isfinite(factor) ? std::clamp(factor, kMinSteering, kMaxSteering) : 1.f);
    store().flush();
}
void GameSettings::SetSafePalette(bool on) {
    setFlag(kSafePaletteKey, on);
    // Calling an empty std::function throws, so the hook is optional.
    if (applyPalette)
        applyPalette(on);
}
void GameSettings::SetReducedCameraMotion(bool on) {
    setFlag(kReducedCameraMotionKey, on);
}
