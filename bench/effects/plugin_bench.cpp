// Cost of one plug-in as a DAW drives it: 512-frame blocks at 48 kHz through
// the AEffect's float and double process entries, on a deterministic noise
// plus sine signal; and one UpdateParameters. Figures only; nothing gates.
//   ns_per_frame   time per sample frame (all channels)
//   x_realtime     how many times faster than real time at 48 kHz
#include "tests/support/fake_host.h"
#include "tests/support/plugin_instance.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if TMX_BENCH_SURROUND
#include "effects/surround/tmx5_effect.h"
namespace fx = tmx5;
using Effect = tmx5::TSkarvelEffect;
constexpr int kChannels = 6;
#else
#include "effects/stereo/tmx2_effect.h"
namespace fx = tmx2;
using Effect = tmx2::TSkarvelEffect;
constexpr int kChannels = 2;
#endif

namespace {

constexpr int kBlock = 512;
constexpr int kBlocks = 8; // 4096 frames of signal, cycled: buffers stay in cache as a DAW's do

// The plug-in started as a DAW starts it, at a threshold the signal crosses.
struct Plugin : tmxtest::PluginInstance<Effect> {
    Plugin() : tmxtest::PluginInstance<Effect>(FakeHost::Callback, 48000.0f, kBlock) {
        SetParameter(0, 0.6f);
    }
};

// Noise (linear congruential, fixed seed) plus a 997 Hz sine, per channel.
template <typename Sample> std::vector<std::vector<Sample>> Signal() {
    std::vector<std::vector<Sample>> channels(kChannels, std::vector<Sample>(kBlock * kBlocks));
    uint32_t state = 12345;
    for (int c = 0; c < kChannels; ++c)
        for (size_t i = 0; i < channels[c].size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.3;
            const double sine = 0.7 * std::sin(2.0 * M_PI * 997.0 * i / 48000.0 + c);
            channels[c][i] = static_cast<Sample>(noise + sine);
        }
    return channels;
}

template <typename Sample> void BM_Process(benchmark::State& state) {
    Plugin plugin;
    auto input = Signal<Sample>();
    // Output buffers start 64 bytes past a page-aligned position relative to
    // the inputs, so that loads and stores do not falsely alias (4K aliasing)
    // in a way no host's buffers would do on purpose.
    std::vector<std::vector<Sample>> output(
        kChannels, std::vector<Sample>(input[0].size() + 64 / sizeof(Sample)));
    Sample* in[kChannels];
    Sample* out[kChannels];
    int block = 0;
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            in[c] = input[c].data() + block * kBlock;
            out[c] = output[c].data() + 64 / sizeof(Sample) + block * kBlock;
        }
        plugin.ProcessBlock(in, out, kBlock);
        benchmark::ClobberMemory();
        block = (block + 1) % kBlocks;
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["ns_per_frame"] = benchmark::Counter(
        frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] =
        benchmark::Counter(frames / 48000.0, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(frames));
}

// One UpdateParameters after a slider change. `shaping` changes "Ratio",
// which reshapes the gain table (computed anew); otherwise "Attack" changes,
// which leaves the table's shape (copied at most).
void UpdateParameters(benchmark::State& state, bool shaping) {
    Plugin plugin;
    Effect* effect = plugin.effect;
    const int slider = shaping ? fx::kRatio : fx::kAttack;
    double value = 2.0;
    for (auto _ : state) {
        effect->sliders[slider] = value;
        value = value > 19.0 ? 2.0 : value + 1.0;
        effect->UpdateParameters();
    }
}
void BM_UpdateParametersTableRebuilt(benchmark::State& state) {
    UpdateParameters(state, true);
}
void BM_UpdateParametersTableKept(benchmark::State& state) {
    UpdateParameters(state, false);
}

} // namespace

// With --benchmark_repetitions=N the minimum is reported too: on a shared
// machine it is the figure least disturbed by other work.
double Minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK_TEMPLATE(BM_Process, float)->Name("Process/float/512")->ComputeStatistics("min", Minimum);
BENCHMARK_TEMPLATE(BM_Process, double)
    ->Name("Process/double/512")
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_UpdateParametersTableRebuilt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateParametersTableKept)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
