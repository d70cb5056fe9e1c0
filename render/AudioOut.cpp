#include "render/AudioOut.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/SoundCues.h"
#include "platform/audio/SoundSettings.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace render {

namespace {

// Standard error sent to /dev/null while alive.
class MutedStderr {
public:
    MutedStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        if (quiet >= 0)
            close(quiet);
    }
    ~MutedStderr() {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    MutedStderr(const MutedStderr&) = delete;
    MutedStderr& operator=(const MutedStderr&) = delete;

private:
    int saved_ = -1;
};

// Opens a device on the first driver that has one: SDL_AUDIODRIVER when set,
// else SDL's own order with ALSA (the noisiest when it fails) tried last. The sound servers' and ALSA's
// own complaints about a machine without sound stay off the console (the
// log says what happened).
SDL_AudioDeviceID openDevice(const SDL_AudioSpec& want, SDL_AudioSpec& have) {
    MutedStderr muted;
    auto tryDriver = [&](const char* name) -> SDL_AudioDeviceID {
        if (SDL_AudioInit(name) != 0)
            return 0;
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0)
            SDL_AudioQuit();
        return id;
    };
    if (SDL_getenv("SDL_AUDIODRIVER"))
        return tryDriver(nullptr);
    bool alsa = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (std::strcmp(name, "alsa") == 0)
            alsa = true;
        if (std::strcmp(name, "alsa") == 0 || std::strcmp(name, "dummy") == 0 ||
            std::strcmp(name, "disk") == 0)
            continue;
        if (SDL_AudioDeviceID id = tryDriver(name))
            return id;
    }
    return alsa ? tryDriver("alsa") : 0;
}

} // namespace

AudioOut::AudioOut() {
    SDL_AudioSpec want{};
    want.freq = engine::SoundBank::kDefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = openDevice(want, have);
    if (device_ == 0)
        engine::Log::info(std::string("Sound: no audio device (") + SDL_GetError() + "); playing silent");
    else
        engine::Log::info(
            "Sound: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
            " at " + std::to_string(have.freq) + " Hz");
    engine::SoundCues::shared().setOutput(&mixer_);
    mixer_.music(engine::SoundCues::shared().currentMusic());
}

AudioOut::~AudioOut() {
    engine::SoundCues::shared().setOutput(nullptr);
    playOut();
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_AudioQuit();
    }
    device_ = 0;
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
        if (paused)
            SDL_ClearQueuedAudio(device_);
        devicePaused_ = paused;
    }
    if (!paused)
        topUp();
}

void AudioOut::topUp() {
    const Uint32 queuedFrames = SDL_GetQueuedAudioSize(device_) / sizeof(float);
    const Uint32 wanted = static_cast<Uint32>(kQueueSeconds * sampleRate_);
    if (queuedFrames >= wanted)
        return;
    std::vector<float> buffer(wanted - queuedFrames);
    mixer_.mix(buffer.data(), static_cast<int>(buffer.size()));
    SDL_QueueAudio(device_, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(float)));
}

void AudioOut::playOut() {
    if (device_ == 0 || devicePaused_)
        return;
    // Keeps the queue topped up while effects sound, then lets the device
    // play what is queued; a long level load just before the close would
    // otherwise cut a press that was heard nowhere.
    const Uint64 start = SDL_GetTicks64();
    const Uint64 limit = start + static_cast<Uint64>(kPlayOutSeconds * 1000.0);
    while (SDL_GetTicks64() < limit) {
        if (mixer_.activeVoices() > 0) {
            topUp();
        } else if (SDL_GetQueuedAudioSize(device_) == 0) {
            break;
        }
        SDL_Delay(5);
    }
}

void PadRumbler::rumble(const engine::RumblePattern& pattern) {
    if (!pad_)
        return;
    auto motor = [](float strength) { return static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f); };
    SDL_GameControllerRumble(pad_, motor(pattern.lowStrength), motor(pattern.highStrength),
                             static_cast<Uint32>(std::max(pattern.milliseconds, 0)));
}

} // namespace render
