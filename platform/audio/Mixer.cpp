/*
 * Adds up playing effects and one looping track into a buffer the caller supplies. start() and
 * music() only record pointers to the bank's samples and a position, and each mix() call moves
 * those positions on, so the bank must outlive the mixer.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace engine {

void Mixer::start(const std::string& name, float pitch) {
    if (paused_)
        return; // a press on a pause screen would otherwise play late, at the resume
    const std::vector<float>* samples = bank_.find(name);
    // Empty sounds must not become voices: mix() computes size() - 1, which would wrap around for
    // a size of zero.
    if (!samples || samples->empty()) {
        Log::warning("No sound named " + name + "; not played");
        return;
    }
    if (!std::isfinite(pitch) || pitch <= 0.f) {
        Log::warning("Sound " + name + " asked at pitch " + std::to_string(pitch) + "; not played");
        return;
    }
    if (static_cast<int>(voices_.size()) >= kMaxVoices)
        voices_.erase(voices_.begin());
    voices_.push_back({samples, 0.0, pitch});
}

void Mixer::music(const std::string& name) {
    if (name == musicName_)
        return;
    musicName_ = name;
    music_ = name.empty() ? nullptr : bank_.find(name);
    // The new loop may be shorter than the old one, so a kept position could index past its end.
    musicPosition_ = 0;
    if (!name.empty() && !music_)
        Log::warning("No music named " + name);
}

void Mixer::setVolume(float volume) {
    // std::clamp would let a NaN through, hence the finite test first.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0)
        return;
    std::fill(out, out + frames, 0.f);
    if (paused_)
        return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const double last = static_cast<double>(s.size() - 1);
        for (int i = 0; i < frames && v.position <= last; ++i) {
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            // On the last sample there is no neighbour to read. Elsewhere the two are blended: at
            // rate 1.5 the second frame sits at 1.5, halfway between samples 1 and 2.
            const float next = k + 1 < s.size() ? s[k + 1] : 0.f;
            out[i] += volume_ * (s[k] + (next - s[k]) * frac);
            v.position += v.rate;
        }
    }
    voices_.erase(std::remove_if(
                      voices_.begin(), voices_.end(),
                      [](const Voice& v) { return v.position > static_cast<double>(v.samples->size() - 1); }),
                  voices_.end());
    if (music_ && !music_->empty()) {
        // Switched off, the music still advances at level 0, so it comes back further along.
        const float level = musicOn_ ? volume_ * kMusicLevel : 0.f;
        for (int i = 0; i < frames; ++i) {
            out[i] += level * (*music_)[musicPosition_];
            if (++musicPosition_ >= music_->size())
                musicPosition_ = 0;
        }
    }
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

} // namespace engine
