// The memory the audio path touches is resident before the first process
// call: from the first block after resume, with levels sweeping the whole
// gain table, and again after Ratio and Knee changes, the processing thread
// takes no page fault (getrusage, RUSAGE_THREAD). Code and stack pages of a
// first process call in the executable are the loader's and the thread's,
// not the instance's: one instance plays the same sequence first, so that the
// counts taken on a second, fresh one are those of its own memory.
// Also prints the resident memory one instance adds, after it is made and
// resumed, and after it has swept its table.
// Built once per plug-in: the audio path's channel count is fixed per process.
#include "tests/realtime/audio_counters.h"
#include "tests/support/plugin_instance.h"
#include "tests/support/quiet_host.h"
#include "tests/support/resident_bytes.h"

#if TMX_REALTIME_SURROUND
#include "effects/surround/tmx5_effect.h"
using Effect = tmx5::TSkarvelEffect;
constexpr int kChannels = 6;
constexpr double kLevelsInTable = 390.0; // table relative to a 0 dB threshold
constexpr int kRatioParameter = 6, kKneeParameter = 7;
#else
#include "effects/stereo/tmx2_effect.h"
using Effect = tmx2::TSkarvelEffect;
constexpr int kChannels = 2;
constexpr double kLevelsInTable = 10.0; // +20 dB over full scale
constexpr int kRatioParameter = 3, kKneeParameter = 4;
#endif

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Instance = tmxtest::PluginInstance<Effect>;
constexpr int kBlock = 64;
constexpr double kRate = 48000.0;

long MinorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Blocks of a square wave whose level rises through every table entry and
// falls back, two table steps of level per frame, in the sample type's path;
// answers the minor faults the processing calls took.
template <typename Sample> long SweepTable(Instance& plugin) {
    const double step = 2.0 / 100.0; // two entries per frame
    const int frames = static_cast<int>(2.0 * kLevelsInTable / step) + kBlock;
    std::vector<std::vector<Sample>> audio(kChannels, std::vector<Sample>(kBlock));
    std::vector<Sample*> pointers;
    for (auto& channel : audio)
        pointers.push_back(channel.data());
    long faults = 0;
    for (int start = 0; start < frames; start += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            const int n = start + i;
            const double rising = n * step;
            const double level = rising <= kLevelsInTable ? rising : 2.0 * kLevelsInTable - rising;
            for (int c = 0; c < kChannels; ++c)
                audio[c][i] = static_cast<Sample>(((n + c) & 1 ? level : -level));
        }
        const long before = MinorFaultsOfThisThread();
        plugin.ProcessBlock(pointers.data(), pointers.data(), kBlock);
        faults += MinorFaultsOfThisThread() - before;
    }
    return faults;
}

struct Faults {
    long afterResume = 0;
    long afterRatio = 0;
    long afterKnee = 0;
};

// From the first block after resume: sweeps, a Ratio change and sweeps, a
// Knee change and sweeps, in the sample type's path.
template <typename Sample> Faults PlaySequence(Instance& plugin) {
    Faults f;
    for (int sweep = 0; sweep < 3; ++sweep)
        f.afterResume += SweepTable<Sample>(plugin);
    plugin.SetParameter(kRatioParameter, 1.0f);
    f.afterRatio = SweepTable<Sample>(plugin);
    plugin.SetParameter(kKneeParameter, 0.8f);
    f.afterKnee = SweepTable<Sample>(plugin);
    return f;
}

// The first instance stays open while the second plays, so that the second's
// memory cannot be what the first has touched and freed.
template <typename Sample> void ExpectNoFaults(const char* path) {
    Instance first(fixture::QuietHost, static_cast<float>(kRate), kBlock);
    const Faults warm = PlaySequence<Sample>(first);
    std::printf("%s path, first instance (code and stack pages included): %ld, %ld, %ld faults\n",
                path, warm.afterResume, warm.afterRatio, warm.afterKnee);
    Instance fresh(fixture::QuietHost, static_cast<float>(kRate), kBlock);
    const Faults f = PlaySequence<Sample>(fresh);
    EXPECT_EQ(f.afterResume, 0) << path << ": blocks after resume";
    EXPECT_EQ(f.afterRatio, 0) << path << ": after a Ratio change";
    EXPECT_EQ(f.afterKnee, 0) << path << ": after a Knee change";
}

TEST(PageFaults, NoneOnTheProcessingThreadFromTheFirstBlockOn) {
    // A sanitizer's shadow memory is committed where first checked: its
    // faults are not the instance's.
    if (!realtime::CountsMalloc()) GTEST_SKIP() << "the sanitizer owns the memory";
    ExpectNoFaults<double>("double");
    ExpectNoFaults<float>("float");
}

// Not a limit, a figure: what one instance adds to the process's resident
// memory, averaged over several.
TEST(PageFaults, ResidentMemoryPerInstance) {
    constexpr int kInstances = 16;
    const long base = tmxtest::ResidentBytes();
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < kInstances; ++i)
        instances.push_back(
            std::make_unique<Instance>(fixture::QuietHost, static_cast<float>(kRate), kBlock));
    const long made = tmxtest::ResidentBytes();
    for (auto& instance : instances)
        SweepTable<double>(*instance);
    const long swept = tmxtest::ResidentBytes();
    std::printf("resident memory per instance: %.0f KiB made and resumed, %.0f KiB after a "
                "sweep of its table\n",
                (made - base) / 1024.0 / kInstances, (swept - base) / 1024.0 / kInstances);
}

} // namespace
#endif
