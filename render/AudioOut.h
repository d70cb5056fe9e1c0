#pragma once
// The windowed program's sound: the synthesized bank mixed into an SDL audio
// device, and the gamepad's rumble. The mixing runs on the main thread: each
// frame, pump() tops the device's queue up to about kQueueSeconds ahead.
// Without an audio device (none on the machine, SDL_AUDIODRIVER=dummy) the
// game runs silent and says so once in the log.
#include <SDL.h>

#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/input/GamepadRumble.h"

namespace render {

class AudioOut {
public:
    static constexpr double kQueueSeconds = 0.08;
    // At the close, effects still sounding (the press that quit, a click in
    // the last frame) play out for at most this long before the device goes.
    static constexpr double kPlayOutSeconds = 0.6;

    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Reads the sound settings and queues what the next frames play. paused
    // (the game paused, the window unfocused): silence, the device stopped.
    void pump(bool paused);
    bool hasDevice() const { return device_ != 0; }

private:
    void topUp();
    void playOut();

    engine::SoundBank bank_;
    engine::Mixer mixer_{bank_};
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = engine::SoundBank::kDefaultSampleRate;
    bool devicePaused_ = true;
};

// The pad's rumble (SDL_GameControllerRumble); pad is the window's open pad
// slot, read at each pulse.
class PadRumbler : public engine::Rumbler {
public:
    explicit PadRumbler(SDL_GameController* const& pad) : pad_(pad) {}
    bool present() const override { return pad_ != nullptr; }
    void rumble(const engine::RumblePattern& pattern) override;

private:
    SDL_GameController* const& pad_;
};

} // namespace render
