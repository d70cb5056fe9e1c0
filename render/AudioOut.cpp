#include "render/AudioOut.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/SoundCues.h"
#include "platform/audio/SoundSettings.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace render {

AudioOut::AudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::info(std::string("Sound: no audio (") + SDL_GetError() + "); playing silent");
    } else {
        SDL_AudioSpec want{};
        want.freq = engine::SoundBank::kDefaultSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0)
            engine::Log::info(std::string("Sound: no audio device (") + SDL_GetError() + "); playing silent");
        else
            engine::Log::info("Sound: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                              " at " + std::to_string(have.freq) + " Hz");
    }
    engine::SoundCues::shared().setOutput(&mixer_);
    mixer_.music(engine::SoundCues::shared().currentMusic());
}

AudioOut::~AudioOut() {
    engine::SoundCues::shared().setOutput(nullptr);
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::pump(bool paused) {
    const engine::SoundSettings settings = engine::SoundSettings::read(engine::Store::shared());
    mixer_.setVolume(settings.volume);
    mixer_.setMusicOn(settings.musicOn);
    mixer_.setPaused(paused);
    if (device_ == 0) {
        // Still let the voices run out, so that a device-less run does not
        // keep every sound ever started.
        if (!paused) {
            std::vector<float> sink(static_cast<size_t>(sampleRate_ / 60));
            mixer_.mix(sink.data(), static_cast<int>(sink.size()));
        }
        return;
    }
    if (paused != devicePaused_) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
        if (paused) SDL_ClearQueuedAudio(device_);
        devicePaused_ = paused;
    }
    if (paused) return;
    const Uint32 queuedFrames = SDL_GetQueuedAudioSize(device_) / sizeof(float);
    const Uint32 wanted = static_cast<Uint32>(kQueueSeconds * sampleRate_);
    if (queuedFrames >= wanted) return;
    std::vector<float> buffer(wanted - queuedFrames);
    mixer_.mix(buffer.data(), static_cast<int>(buffer.size()));
    SDL_QueueAudio(device_, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(float)));
}

void PadRumbler::rumble(const engine::RumblePattern& pattern) {
    if (!pad_) return;
    auto motor = [](float strength) { return static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f); };
    SDL_GameControllerRumble(pad_, motor(pattern.lowStrength), motor(pattern.highStrength),
                             static_cast<Uint32>(std::max(pattern.milliseconds, 0)));
}

} // namespace render
