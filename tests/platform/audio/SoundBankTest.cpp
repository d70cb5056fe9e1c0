/*
 * Checks the synthesized sounds as plain sample arrays, and the eating effect also as the mixer
 * renders it. The tests read from one shared bank, built on first use and never changed
 * afterwards, so they can run in any order. Levels, lengths and loop joins are measured on the
 * stored samples, while the pitch test compares two rendered copies of the same sound by length
 * and by sign changes per sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

using namespace engine;

namespace {

// One bank for the file: synthesizing takes a few tens of milliseconds.
const SoundBank& bank() {
    static const SoundBank b(22050);
    return b;
}

// A NaN would go unnoticed here, because std::max(top, NaN) returns top. The sample test therefore
// checks that the samples are finite before it relies on this.
float peak(const std::vector<float>& s) {
    float top = 0.f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    return top;
}

// Zero counts as positive: -0.1, 0, -0.1 gives two crossings, while 0.1, 0, 0.1 gives none.
int zeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.f) != (s[i] < 0.f))
            ++n;
    return n;
}

// The sound as the mixer plays it at that pitch, until it ends.
std::vector<float> played(const std::string& name, float pitch) {
    Mixer mixer(bank());
    mixer.setVolume(1.f);
    mixer.start(name, pitch);
    std::vector<float> out;
    std::vector<float> block(256);
    // Runs until no voice is left, so only a sound that ends may be passed in.
    while (mixer.activeVoices() > 0) {
        mixer.mix(block.data(), static_cast<int>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    // Output grows in blocks of 256, so the silent tail is cut. Otherwise lengths would be rounded
    // up to whole blocks and the length ratio would be off.
    while (!out.empty() && out.back() == 0.f)
        out.pop_back();
    return out;
}

TEST(SoundBank, EverySoundIsThereWithALengthThatFitsItsUse) {
    const float rate = static_cast<float>(bank().sampleRate());
    for (const std::string& name : SoundBank::effectNames()) {
        const std::vector<float>* s = bank().find(name);
        ASSERT_NE(s, nullptr) << name;
        // At 22050 samples a second, the limits of 0.03 s and 1.2 s mean 662 to 26460 samples.
        const float seconds = static_cast<float>(s->size()) / rate;
        EXPECT_GE(seconds, 0.03f) << name;
        EXPECT_LE(seconds, 1.2f) << name
                                 << ": an effect stays short (the win and lose tunes are the longest)";
        EXPECT_FALSE(bank().isMusic(name)) << name;
    }
    for (const std::string& name : SoundBank::musicNames()) {
        const std::vector<float>* s = bank().find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GE(static_cast<float>(s->size()) / rate, 4.f) << name << ": a loop long enough not to nag";
        EXPECT_TRUE(bank().isMusic(name)) << name;
    }
    EXPECT_EQ(bank().find("no such sound"), nullptr);
}

TEST(SoundBank, SamplesAreFiniteBelowTheirPeakAndStartAndEndSilent) {
    for (const std::string& name : bank().names()) {
        const std::vector<float>& s = *bank().find(name);
        const float limit = bank().isMusic(name) ? SoundBank::kMusicPeak : SoundBank::kEffectPeak;
        for (float v : s)
            ASSERT_TRUE(std::isfinite(v)) << name;
        EXPECT_LE(peak(s), limit + 1e-5f) << name;
        EXPECT_GT(peak(s), limit * 0.99f) << name << ": normalized to its level";
        // No click where it starts or stops (or, for a loop, where it wraps).
        EXPECT_LT(std::abs(s.front()), 0.02f) << name;
        EXPECT_LT(std::abs(s.back()), 0.02f) << name;
    }
}

TEST(SoundBank, MusicLoopsMeetThemselvesWithoutAJump) {
    for (const std::string& name : SoundBank::musicNames()) {
        const std::vector<float>& s = *bank().find(name);
        float largestStep = 0.f;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // When looped, the last sample is followed by the first, so that jump is held to the
        // largest one found inside the tune.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep + 1e-6f)
            << name << ": the wrap is no larger than a step";
    }
}

TEST(SoundBank, BiggerFoodSoundsLowerAndLonger) {
    EXPECT_FLOAT_EQ(SoundBank::pitchForSize(1.f), 1.f);
    EXPECT_GT(SoundBank::pitchForSize(1.f), SoundBank::pitchForSize(1.5f));
    EXPECT_GT(SoundBank::pitchForSize(1.5f), SoundBank::pitchForSize(2.f));
    EXPECT_EQ(SoundBank::pitchForSize(0.f), SoundBank::pitchForSize(0.25f)) << "tiny sizes are bounded";
    EXPECT_EQ(SoundBank::pitchForSize(NAN), 1.f);

    const std::vector<float> small = played("eat", SoundBank::pitchForSize(1.f));
    const std::vector<float> big = played("eat", SoundBank::pitchForSize(2.f));
    // Above 1, since the larger size has the lower pitch. With a ratio of 1.25, 1000 samples would
    // become 1250.
    const float ratio = SoundBank::pitchForSize(1.f) / SoundBank::pitchForSize(2.f);
    // The same number of waves, stretched: frequency falls and length grows by the ratio.
    EXPECT_NEAR(static_cast<float>(big.size()) / static_cast<float>(small.size()), ratio, 0.05f);
    const float smallRate = static_cast<float>(zeroCrossings(small)) / static_cast<float>(small.size());
    const float bigRate = static_cast<float>(zeroCrossings(big)) / static_cast<float>(big.size());
    EXPECT_NEAR(smallRate / bigRate, ratio, 0.1f);
}

} // namespace
