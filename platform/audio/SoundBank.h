#pragma once
// The game's sounds, synthesized by code when the bank is made (no sample
// files): mono float samples in -1..1 at the bank's sample rate.
//
// Effects peak at kEffectPeak so that a handful playing together stays
// below full scale; the two music loops peak at kMusicPeak and end where
// they begin, so they loop without a click.
//
// Names: "eat", "powerup", "sword_cut", "kill", "death", "second_chance",
// "dig_in", "dig_out", "win", "lose", "button", "tick", "ad" (effects) and
// "music_menu", "music_match" (loops).
#include <map>
#include <string>
#include <vector>

namespace engine {

class SoundBank {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr float kEffectPeak = 0.5f;
    static constexpr float kMusicPeak = 0.18f;

    // Synthesizes every sound at that rate (samples per second).
    explicit SoundBank(int sampleRate = kDefaultSampleRate);

    int sampleRate() const { return sampleRate_; }
    // The samples of a sound; nullptr for a name the bank does not have.
    const std::vector<float>* find(const std::string& name) const;
    bool isMusic(const std::string& name) const;
    std::vector<std::string> names() const;

    // The playback rate that makes a thing of that size sound its size: 1 at
    // size 1, an octave lower at size 2.5 or so; sizes below 0.25 count as 0.25.
    static float pitchForSize(float size);

    static const std::vector<std::string>& effectNames();
    static const std::vector<std::string>& musicNames();

private:
    int sampleRate_;
    std::map<std::string, std::vector<float>> sounds_;
};

} // namespace engine
