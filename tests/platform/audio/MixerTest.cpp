/*
 * Checks three parts of the sound path: the mixer that turns named sounds into samples, the cue
 * list that keeps names and forwards them, and the settings read from a store. The mixer tests
 * start sounds, pull blocks of samples and judge their peak or compare them. Mixing moves the
 * playing sounds on unless the mixer is paused, so the order and length of the blocks matter. The
 * cue test needs no mixer, because a recording output takes its place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundCues.h"
#include "platform/audio/SoundSettings.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

using namespace engine;

namespace {

const SoundBank& bank() {
    // Built on the first call and kept until the program ends, so it outlives the mixers that
    // share it.
    static const SoundBank b(22050);
    return b;
}

std::vector<float> mixFrames(Mixer& mixer, int frames) {
    // Filled with 7, far outside the sample range, so a block that mix fails to write cannot pass
    // for silence.
    std::vector<float> out(static_cast<size_t>(frames), 7.f);
    mixer.mix(out.data(), frames);
    return out;
}

float peak(const std::vector<float>& s) {
    float top = 0.f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    return top;
}

TEST(Mixer, VolumeScalesEffectsAndZeroIsSilence) {
    Mixer loud(bank()), quiet(bank()), muted(bank());
    loud.setVolume(1.f);
    quiet.setVolume(0.25f);
    muted.setVolume(0.f);
    for (Mixer* m : {&loud, &quiet, &muted})
        m->start("kill", 1.f);
    const float loudPeak = peak(mixFrames(loud, 4000));
    EXPECT_NEAR(loudPeak, SoundBank::kEffectPeak, 0.02f);
    EXPECT_NEAR(peak(mixFrames(quiet, 4000)), loudPeak * 0.25f, 0.01f);
    EXPECT_EQ(peak(mixFrames(muted, 4000)), 0.f);
}

TEST(Mixer, PausedWritesSilenceAndHoldsTheSoundsPlace) {
    Mixer playing(bank()), paused(bank());
    playing.setVolume(1.f);
    paused.setVolume(1.f);
    playing.start("death", 1.f);
    paused.start("death", 1.f);
    paused.music("music_match");
    paused.setPaused(true);
    EXPECT_EQ(peak(mixFrames(paused, 3000)), 0.f) << "neither effects nor music while paused";
    paused.start("button", 1.f);
    EXPECT_EQ(paused.activeVoices(), 1) << "a sound asked while paused is dropped, not played late";
    // The other mixer plays no music, so the loop must go before the two blocks can be compared
    // sample by sample.
    paused.music("");
    paused.setPaused(false);
    EXPECT_EQ(mixFrames(paused, 3000), mixFrames(playing, 3000)) << "resumes where it stopped";
}

TEST(Mixer, ManySoundsAtOnceNeverPassFullScaleAndOldestMakeRoom) {
    Mixer mixer(bank());
    mixer.setVolume(1.f);
    mixer.music("music_match");
    for (int i = 0; i < 40; ++i)
        mixer.start(i % 2 ? "kill" : "death", 1.f);
    EXPECT_EQ(mixer.activeVoices(), Mixer::kMaxVoices);
    const std::vector<float> out = mixFrames(mixer, 6000);
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v) && v >= -1.f && v <= 1.f);
    // Every effect runs out; the loop goes on.
    for (int i = 0; i < 20; ++i)
        mixFrames(mixer, 4096);
    // By now 6000 + 20 * 4096 = 87920 samples have been mixed, enough for the effects to end. The
    // music loop plays on but is not counted as a voice.
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_GT(peak(mixFrames(mixer, 4096)), 0.f);
}

TEST(Mixer, MusicOffLeavesEffectsAndBadRequestsAreSkippedWithAWarning) {
    Mixer mixer(bank());
    mixer.setVolume(1.f);
    mixer.setMusicOn(false);
    mixer.music("music_menu");
    EXPECT_EQ(peak(mixFrames(mixer, 4096)), 0.f);
    mixer.start("tick", 1.f);
    EXPECT_GT(peak(mixFrames(mixer, 1024)), 0.f);

    LogCapture capture;
    mixer.start("no such sound", 1.f);
    // A pitch of zero or NaN is refused like an unknown name, so the three requests give three
    // warnings and no new voice.
    mixer.start("tick", 0.f);
    mixer.start("tick", NAN);
    EXPECT_EQ(mixer.activeVoices(), 1) << "only the first tick, still playing";
    EXPECT_EQ(capture.count(LogLevel::Warning), 3u);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "no such sound"));
}

class RecordingOutput : public SoundOutput {
public:
    void start(const std::string& name, float pitch) override {
        started.push_back(name + "@" + std::to_string(pitch));
    }
    void music(const std::string& name) override { musics.push_back(name); }
    std::vector<std::string> started, musics;
};

TEST(SoundCues, KeepsNamesUntilTakenAndPassesThemToTheOutput) {
    SoundCues cues;
    RecordingOutput output;
    // Played before an output is set, so the name is kept for takeStarted but never reaches the
    // output.
    cues.play("eat", 2.f);
    cues.setOutput(&output);
    cues.playMusic("music_menu");
    cues.playMusic("music_menu");
    cues.play("button");
    cues.playMusic("music_match");
    EXPECT_EQ(cues.takeStarted(), (std::vector<std::string>{"eat", "music_menu", "button", "music_match"}))
        << "a loop already playing is not started again";
    EXPECT_TRUE(cues.takeStarted().empty()) << "taken once";
    EXPECT_EQ(output.started, (std::vector<std::string>{"button@1.000000"}));
    EXPECT_EQ(output.musics, (std::vector<std::string>{"music_menu", "music_match"}));

    // Ten more than fit, and the first ten are named "old", so dropping from the front removes
    // exactly those.
    for (size_t i = 0; i < SoundCues::kMaxKept + 10; ++i)
        cues.play(i < 10 ? "old" : "new");
    const std::vector<std::string> kept = cues.takeStarted();
    EXPECT_EQ(kept.size(), SoundCues::kMaxKept);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "old"), 0) << "the oldest go when nobody asks";
}

TEST(SoundSettings, DefaultsAndStoredValuesWithBadOnesRepaired) {
    Store store;
    SoundSettings defaults = SoundSettings::read(store);
    EXPECT_FLOAT_EQ(defaults.volume, 0.8f);
    EXPECT_TRUE(defaults.musicOn);
    EXPECT_TRUE(defaults.rumbleOn);

    store.setFloat("SoundVolume", 0.3f);
    store.setInt("MusicOn", 0);
    store.setInt("RumbleOn", 0);
    SoundSettings set = SoundSettings::read(store);
    EXPECT_FLOAT_EQ(set.volume, 0.3f);
    EXPECT_FALSE(set.musicOn);
    EXPECT_FALSE(set.rumbleOn);

    // Finite values are clamped to the range 0 to 1: 1.7 gives 1 and -0.5 gives 0. NaN and
    // infinity fall back to the default 0.8, so infinity does not become full volume.
    const struct { float stored, read; } cases[] = {{1.7f, 1.f}, {-0.5f, 0.f}, {NAN, 0.8f}, {INFINITY, 0.8f}};
    for (const auto& c : cases) {
        store.setFloat("SoundVolume", c.stored);
        EXPECT_FLOAT_EQ(SoundSettings::read(store).volume, c.read) << c.stored;
    }
}

} // namespace
