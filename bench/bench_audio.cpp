// The sound's costs: synthesizing the whole bank at start-up, and mixing one
// 60 Hz frame's worth of samples (735 at 44.1 kHz) with the match music and
// a full set of effects playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

namespace {

void BM_SoundBankSynthesis(benchmark::State& state) {
    for (auto _ : state) {
        engine::SoundBank bank;
        benchmark::DoNotOptimize(bank.find("music_match"));
    }
}
BENCHMARK(BM_SoundBankSynthesis)->Unit(benchmark::kMillisecond);

void BM_MixFrameFullVoices(benchmark::State& state) {
    const engine::SoundBank bank;
    engine::Mixer mixer(bank);
    mixer.music("music_match");
    std::vector<float> frame(735);
    for (auto _ : state) {
        while (mixer.activeVoices() < engine::Mixer::kMaxVoices)
            mixer.start("death", 0.9f);
        mixer.mix(frame.data(), static_cast<int>(frame.size()));
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_MixFrameFullVoices)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
