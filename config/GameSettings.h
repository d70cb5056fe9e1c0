#pragma once
// The player's settings, kept in the store so they survive a restart and read
// from it wherever they apply (so a change applies at once):
//   "SoundVolume"          float 0..1, default 0.8
//   "MusicOn"              int 0/1, default 1
//   "RumbleOn"             int 0/1, default 1
//   "SteeringSensitivity"  float, a factor on the player's steering, 0.5..2, default 1
//   "SafePalette"          int 0/1, default 0: worm colours told apart under
//                          colour-vision deficiencies
//   "ReducedCameraMotion"  int 0/1, default 0: slower camera turns, no swing
//                          and no fly-over
// Values out of range read as the nearest value in range. Every setter
// flushes the store.
#include <functional>

class GameSettings {
public:
    static constexpr const char* kSoundVolumeKey = "SoundVolume";
    static constexpr const char* kMusicOnKey = "MusicOn";
    static constexpr const char* kRumbleOnKey = "RumbleOn";
    static constexpr const char* kSteeringSensitivityKey = "SteeringSensitivity";
    static constexpr const char* kSafePaletteKey = "SafePalette";
    static constexpr const char* kReducedCameraMotionKey = "ReducedCameraMotion";

    static constexpr float kDefaultSoundVolume = 0.8f;
    static constexpr float kMinSteering = 0.5f;
    static constexpr float kMaxSteering = 2.f;

    static float SoundVolume();
    static bool MusicOn();
    static bool RumbleOn();
    static float SteeringSensitivity();
    static bool SafePalette();
    static bool ReducedCameraMotion();

    static void SetSoundVolume(float volume);
    static void SetMusicOn(bool on);
    static void SetRumbleOn(bool on);
    static void SetSteeringSensitivity(float factor);
    // Also recolours the worm colour materials (through applyPalette).
    static void SetSafePalette(bool on);
    static void SetReducedCameraMotion(bool on);

    // Set by the content: recolours the worm colour materials for a palette
    // (true: the colour-blind-safe one).
    static inline std::function<void(bool)> applyPalette;
};
