#pragma once
// Mixes the bank's sounds into mono float frames: up to kMaxVoices effects
// at once (a new one past that replaces the oldest) and one music loop.
// The output device pulls frames with mix(); no device is needed to use it.
//
// Levels: effects at `volume`, music at `volume` × kMusicLevel when music is
// on. Muted (volume 0) or paused, mix() writes silence; paused, the voices
// and the music hold their place, and effects started meanwhile are dropped
// (they would play late, at the resume). Output is clamped to -1..1.
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundCues.h"

namespace engine {

class Mixer : public SoundOutput {
public:
    static constexpr int kMaxVoices = 12;
    static constexpr float kMusicLevel = 0.6f;

    explicit Mixer(const SoundBank& bank) : bank_(bank) {}

    // An effect from the bank (an unknown name or a pitch that is not
    // positive and finite is skipped with a warning; while paused, quietly).
    // Pitch is the playback rate.
    void start(const std::string& name, float pitch) override;
    void music(const std::string& name) override;

    void setVolume(float volume);
    void setMusicOn(bool on) { musicOn_ = on; }
    void setPaused(bool paused) { paused_ = paused; }

    // Writes `frames` samples into out.
    void mix(float* out, int frames);

    int activeVoices() const { return static_cast<int>(voices_.size()); }
    const std::string& musicName() const { return musicName_; }

private:
    struct Voice {
        const std::vector<float>* samples;
        double position; // in samples of the sound
        float rate;
    };
    const SoundBank& bank_;
    std::vector<Voice> voices_;
    const std::vector<float>* music_ = nullptr;
    std::string musicName_;
    size_t musicPosition_ = 0;
    float volume_ = 0.8f;
    bool musicOn_ = true;
    bool paused_ = false;
};

} // namespace engine
