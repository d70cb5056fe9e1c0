/*
 * Synthesizes every sound once, in the constructor, and keeps the samples by name. Recipes layer
 * tone() and noise() into one buffer by adding, so layers may overlap and their gains matter only
 * relative to each other; normalize() then brings the finished sum to a common peak. Music goes
 * through musicLoop(), which builds its bars from the same tone(). After construction the lookups
 * only read the stored samples.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source (the sounds are the same every run).
class Noise {
public:
    // The top 24 bits of the state fit a float exactly and map to -1 up to just under 1. The
    // unsigned state wraps around by design.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
    }

private:
    uint32_t state_ = 12345u;
};

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz. Fractional notes work too.
float midi(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

// Writes one tone into out from sample `from`: a frequency gliding from f0 to
// f1 over the tone's length, shaped by a short attack and an exponential
// decay (decay: time constant in seconds). shape 0 is a sine, 1 a soft square.
void tone(std::vector<float>& out, int rate, float startSeconds, float seconds, float f0, float f1,
          float gain, float decay, float shape = 0.f) {
    const int from = static_cast<int>(startSeconds * static_cast<float>(rate));
    const int n = static_cast<int>(seconds * static_cast<float>(rate));
    // The buffer only grows, so a layer never cuts off an earlier one. In second_chance at 8,000
    // Hz the first tone fills 4,000 samples; the second starts at 2,000 with 2,400 more and
    // extends it to 4,400.
    if (static_cast<int>(out.size()) < from + n)
        out.resize(from + n, 0.f);
    float phase = 0.f;
    // A quarter of the length caps the attack, which matters only for tones under 20 ms.
    const float attack = std::min(0.005f, seconds * 0.25f);
    // The decay as a running product (one exp per tone, not per sample).
    const float fall = std::exp(-1.f / (decay * static_cast<float>(rate)));
    float decayed = 1.f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const float f = f0 + (f1 - f0) * u;
        // The phase is accumulated rather than computed from t, so it stays continuous while the
        // frequency glides. Subtracting one turn is enough as long as f is below the sample rate.
        phase += kTau * f / static_cast<float>(rate);
        if (phase > kTau)
            phase -= kTau;
        float s = std::sin(phase);
        // tanh flattens the peaks: at s = 0.5 it gives about 0.96, and a shape of 0.5 blends that
        // to about 0.73.
        if (shape > 0.f)
            s = (1.f - shape) * s + shape * std::tanh(4.f * s);
        float env = decayed;
        decayed *= fall;
        if (t < attack)
            env *= t / attack;
        // The last 5 ms fade to silence: no click at the end.
        const float tail = static_cast<float>(n - i) / (0.005f * static_cast<float>(rate));
        // At 8,000 Hz the fade falls from 39/40 to 1/40 over the final 39 samples.
        if (tail < 1.f)
            env *= tail;
        out[from + i] += gain * env * s;
    }
}

// A noise burst through a one-pole low-pass whose cut-off glides (in Hz).
void noise(std::vector<float>& out, int rate, float startSeconds, float seconds, float cut0, float cut1,
           float gain, float decay) {
    // A fresh source per call restarts the same sequence, so a burst does not depend on the ones
    // made before it.
    Noise source;
    const int from = static_cast<int>(startSeconds * static_cast<float>(rate));
    const int n = static_cast<int>(seconds * static_cast<float>(rate));
    if (static_cast<int>(out.size()) < from + n)
        out.resize(from + n, 0.f);
    float low = 0.f;
    const float fall = std::exp(-1.f / (decay * static_cast<float>(rate)));
    float decayed = 1.f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const float cut = cut0 + (cut1 - cut0) * u;
        // The share of the gap to the new noise value closed per sample. It stays between 0 and 1
        // for a positive cut-off, which keeps the filter stable: at 8,000 Hz, dig_in's glide from
        // 1,200 to 200 Hz takes it from about 0.61 to 0.15.
        const float a = 1.f - std::exp(-kTau * cut / static_cast<float>(rate));
        low += a * (source.next() - low);
        float env = decayed;
        decayed *= fall;
        if (t < 0.003f)
            env *= t / 0.003f;
        const float tail = static_cast<float>(n - i) / (0.005f * static_cast<float>(rate));
        if (tail < 1.f)
            env *= tail;
        out[from + i] += gain * env * low;
    }
}

void normalize(std::vector<float>& s, float peak) {
    float top = 0.f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    // A silent or empty buffer has no peak to scale by; going on would divide by zero.
    if (top <= 0.f)
        return;
    for (float& v : s)
        v *= peak / top;
}

// A loop of `bars` chords, each `barSeconds` long: soft pad notes and, when
// `pulse`, a plucked arpeggio over them. Every note ends inside its bar, so
// the loop's end meets its start.
std::vector<float> musicLoop(int rate, const std::vector<std::vector<float>>& chords, float barSeconds,
                             bool pulse) {
    std::vector<float> out(static_cast<size_t>(chords.size() * barSeconds * rate), 0.f);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const float start = static_cast<float>(bar) * barSeconds;
        for (float note : chords[bar])
            tone(out, rate, start, barSeconds, midi(note), midi(note), 0.25f, 1.6f);
        // The bass: the chord's first note an octave down, so that note should be the root.
        tone(out, rate, start, barSeconds, midi(chords[bar][0] - 12), midi(chords[bar][0] - 12), 0.35f, 1.2f);
        if (pulse) {
            const int steps = 8;
            for (int k = 0; k < steps; ++k) {
                // Steps 3 to 5 go up an octave: a chord of 60, 64, 67 plays 60, 64, 67, 72, 76,
                // 79, 60, 64.
                const float note = chords[bar][k % chords[bar].size()] + ((k / 3) % 2 ? 12.f : 0.f);
                tone(out, rate, start + barSeconds * k / steps, barSeconds / steps, midi(note), midi(note),
                     0.18f, 0.08f, 0.3f);
            }
        }
    }
    // Rounding of start and length can let a tone() call grow the buffer slightly; trimming
    // restores the exact loop length and keeps the beat steady across the seam.
    out.resize(static_cast<size_t>(chords.size() * barSeconds * rate));
    return out;
}

} // namespace

// Bigger means lower: size 1 gives 1, size 2 about 0.59. The floor of 0.25 limits the pitch to
// about 2.83 and keeps zero or negative sizes out of the power, so the result is positive and
// finite, as Mixer::start() requires.
float SoundBank::pitchForSize(float size) {
    if (!std::isfinite(size))
        size = 1.f;
    return std::pow(std::max(size, 0.25f), -0.75f);
}

// This list is separate from the effect() calls in the constructor; a new effect has to be entered
// in both, under the same name.
const std::vector<std::string>& SoundBank::effectNames() {
    static const std::vector<std::string> names{"eat",           "powerup", "sword_cut", "kill", "death",
                                                "second_chance", "dig_in",  "dig_out",   "win",  "lose",
                                                "button",        "tick",    "ad"};
    return names;
}

const std::vector<std::string>& SoundBank::musicNames() {
    static const std::vector<std::string> names{"music_menu", "music_match"};
    return names;
}

// The 8,000 Hz floor keeps the highest tone frequency used below, 2,200 Hz, under half the sample
// rate.
SoundBank::SoundBank(int sampleRate) : sampleRate_(std::max(8000, sampleRate)) {
    const int r = sampleRate_;
    auto effect = [&](const std::string& name, const std::function<void(std::vector<float>&)>& make) {
        std::vector<float> s;
        make(s);
        normalize(s, kEffectPeak);
        sounds_[name] = std::move(s);
    };
    effect("eat", [&](auto& s) { tone(s, r, 0, 0.08f, 700, 1050, 1, 0.04f); });
    effect("powerup", [&](auto& s) {
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            tone(s, r, 0.07f * i, 0.14f, midi(notes[i]), midi(notes[i]), 1, 0.08f, 0.4f);
    });
    effect("sword_cut", [&](auto& s) {
        noise(s, r, 0, 0.18f, 6000, 1500, 1, 0.06f);
        tone(s, r, 0, 0.18f, 2200, 500, 0.5f, 0.07f);
    });
    effect("kill", [&](auto& s) {
        tone(s, r, 0, 0.3f, 240, 90, 1, 0.12f, 0.6f);
        noise(s, r, 0, 0.2f, 2500, 300, 0.6f, 0.06f);
    });
    // Two slightly detuned glides beat against each other, about 6 times a second at the start
    // (440 against 446 Hz) and slowing to 2 at the end.
    effect("death", [&](auto& s) {
        tone(s, r, 0, 0.75f, 440, 110, 1, 0.35f, 0.3f);
        tone(s, r, 0, 0.75f, 446, 112, 0.6f, 0.35f);
    });
    effect("second_chance", [&](auto& s) {
        tone(s, r, 0, 0.5f, 330, 880, 1, 0.3f);
        tone(s, r, 0.25f, 0.3f, midi(84), midi(84), 0.6f, 0.12f);
    });
    effect("dig_in", [&](auto& s) {
        noise(s, r, 0, 0.28f, 1200, 200, 1, 0.12f);
        tone(s, r, 0, 0.28f, 300, 120, 0.6f, 0.12f);
    });
    effect("dig_out", [&](auto& s) {
        noise(s, r, 0, 0.28f, 200, 1500, 1, 0.12f);
        tone(s, r, 0, 0.28f, 140, 420, 0.6f, 0.12f);
    });
    effect("win", [&](auto& s) {
        // The last of the four notes is held: it starts at 0.36 s and lasts 0.6 s, so the sound
        // runs 0.96 s.
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            tone(s, r, 0.12f * i, i == 3 ? 0.6f : 0.2f, midi(notes[i]), midi(notes[i]), 1,
                 i == 3 ? 0.3f : 0.12f, 0.25f);
    });
    effect("lose", [&](auto& s) {
        // Three falling notes, the last sliding a further 6 % down, from about 262 to 246 Hz.
        const float notes[] = {67, 63, 60};
        for (int i = 0; i < 3; ++i)
            tone(s, r, 0.22f * i, i == 2 ? 0.6f : 0.26f, midi(notes[i]),
                 midi(notes[i]) * (i == 2 ? 0.94f : 1.f), 1, 0.25f, 0.2f);
    });
    effect("button", [&](auto& s) { tone(s, r, 0, 0.04f, 1300, 1100, 1, 0.015f); });
    effect("tick", [&](auto& s) { tone(s, r, 0, 0.06f, 880, 880, 1, 0.025f, 0.5f); });
    effect("ad", [&](auto& s) {
        tone(s, r, 0, 0.2f, midi(81), midi(81), 1, 0.1f);
        tone(s, r, 0.15f, 0.3f, midi(88), midi(88), 1, 0.15f);
    });

    // A calm C–Am–F–G for the menu; the match's loop adds a plucked pulse.
    const std::vector<std::vector<float>> menu{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const std::vector<std::vector<float>> match{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    sounds_["music_menu"] = musicLoop(r, menu, 2.4f, false);
    sounds_["music_match"] = musicLoop(r, match, 2.0f, true);
    // Needed because the layers can add up past full scale: three pad notes at 0.25 and the bass
    // at 0.35 already reach 1.1. The names must match the two keys above, since operator[] would
    // quietly create an empty sound for any other.
    for (const std::string& name : musicNames())
        normalize(sounds_[name], kMusicPeak);
}

// The pointer leads into the bank's own storage, so callers may hold it only while the bank lives.
// An unknown name gives null.
const std::vector<float>* SoundBank::find(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

bool SoundBank::isMusic(const std::string& name) const {
    const auto& music = musicNames();
    return std::find(music.begin(), music.end(), name) != music.end();
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, samples] : sounds_)
        out.push_back(name);
    return out;
}

} // namespace engine
