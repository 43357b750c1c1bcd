// Whether a long silent tail after a loud passage slows the audio path: the
// cost per frame of loud noise, of the first seconds of silence after it, and
// of silence a minute later (when anything decaying toward zero would long
// have reached the subnormal range), and of a tail whose samples are
// themselves subnormal (a reverb dying out), through the float and double entries,
// at the default release and at the shortest one (fastest decay). Also counts
// subnormal values in the detector state after the silent tail. Prints figures only;
// the run takes a few seconds. Subnormals are not flushed: the thread runs
// with the floating-point environment a host's audio thread starts with.
#include "tests/support/plugin_instance.h"
#include "tests/support/quiet_host.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#if TMX_BENCH_SURROUND
#include "effects/surround/tmx5_effect.h"
using Effect = tmx5::TSkarvelEffect;
constexpr int kChannels = 6;
constexpr const char* kName = "TMX-5";
constexpr int kReleaseParameter = 5; // slider 7
#else
#include "effects/stereo/tmx2_effect.h"
using Effect = tmx2::TSkarvelEffect;
constexpr int kChannels = 2;
constexpr const char* kName = "TMX-2";
constexpr int kReleaseParameter = 2; // slider 3
#endif

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

template <typename Sample> struct Run {
    tmxtest::PluginInstance<Effect> plugin{fixture::QuietHost, float(kRate), kBlock};
    Effect* effect = plugin.effect;
    std::vector<std::vector<Sample>> buffers;
    std::vector<Sample*> pointers;
    uint32_t noiseState = 12345;

    explicit Run(float releaseParameter) : buffers(kChannels, std::vector<Sample>(kBlock)) {
        plugin.SetParameter(0, 0.5f); // threshold -20 dB: the noise is compressed
        if (releaseParameter >= 0.0f) plugin.SetParameter(kReleaseParameter, releaseParameter);
        for (auto& b : buffers)
            pointers.push_back(b.data());
    }

    void Fill(double amplitude) {
        for (auto& b : buffers)
            for (Sample& s : b) {
                noiseState = noiseState * 1664525u + 1013904223u;
                s = static_cast<Sample>(amplitude *
                                        (static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0));
            }
    }
    // Processes `seconds` of noise of `amplitude` (0: silence) and answers ns per frame.
    double Play(double seconds, double amplitude) {
        const int blocks = static_cast<int>(seconds * kRate / kBlock);
        double elapsedNs = 0.0;
        for (int i = 0; i < blocks; ++i) {
            Fill(amplitude); // not timed
            const auto start = std::chrono::steady_clock::now();
            plugin.ProcessBlock(pointers.data(), pointers.data(), kBlock);
            elapsedNs +=
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                    .count();
        }
        return elapsedNs / (static_cast<double>(blocks) * kBlock);
    }
    int SubnormalsInDetector() const {
        const auto& bank = effect->handOver.bank;
        std::vector<double> values(sizeof bank / sizeof(double));
        std::memcpy(values.data(), &bank, values.size() * sizeof(double));
        int count = 0;
        for (double v : values)
            count += std::fpclassify(v) == FP_SUBNORMAL;
        return count;
    }
};

template <typename Sample> void Report(const char* path, const char* release, float parameter) {
    Run<Sample> run(parameter);
    run.Play(2.0, 1.0);
    const double noise = run.Play(5.0, 1.0);
    run.Play(2.0, 1.0); // loud passage
    const double firstSilence = run.Play(5.0, 0.0);
    run.Play(60.0, 0.0); // the long tail
    const double lateSilence = run.Play(5.0, 0.0);
    const int subnormals = run.SubnormalsInDetector();
    // Subnormal samples of this sample type: amplitude a little above its
    // smallest subnormal, times noise.
    const double tiny = std::numeric_limits<Sample>::denorm_min() * 1e6;
    const double subnormalTail = run.Play(5.0, tiny);
    std::printf("%-6s %-7s %-9s %8.1f %14.1f %15.1f %15.1f %11d\n", kName, path, release, noise,
                firstSilence, lateSilence, subnormalTail, subnormals);
}

} // namespace

int main() {
    std::printf("ns per frame (all %d channels), 512-frame blocks at 48 kHz\n", kChannels);
    std::printf("%-6s %-7s %-9s %8s %14s %15s %15s %11s\n", "", "path", "release", "noise",
                "silence 0-5 s", "silence 67-72 s", "subnormal tail", "subnormals");
    Report<float>("float", "default", -1.0f);
    Report<double>("double", "default", -1.0f);
    Report<float>("float", "shortest", 0.0f);
    Report<double>("double", "shortest", 0.0f);
    return 0;
}
