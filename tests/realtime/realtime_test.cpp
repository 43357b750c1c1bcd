// The audio path allocates nothing and takes no lock: from the first block
// after resume, every process call (float and double, any frame count, any
// input, right after parameter changes, chunk restores and suspend/resume)
// is counted with the counters of audio_counters.h and must count zero.
// Built once per plug-in: the audio path's channel count is fixed per process.
#include "tests/realtime/audio_counters.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/quiet_host.h"

#if TMX_REALTIME_SURROUND
#include "effects/surround/tmx5_effect.h"
using Effect = tmx5::TSkarvelEffect;
constexpr int kChannels = 6;
#else
#include "effects/stereo/tmx2_effect.h"
using Effect = tmx2::TSkarvelEffect;
constexpr int kChannels = 2;
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>
#include <vector>

namespace {

// Audio buffers for every channel and both sample types, filled by a pattern.
template <typename Sample> struct Buffers {
    explicit Buffers(int frames)
        : in(kChannels, std::vector<Sample>(static_cast<size_t>(frames))),
          out(kChannels, std::vector<Sample>(static_cast<size_t>(frames))) {
        for (int c = 0; c < kChannels; ++c) {
            inPointers.push_back(in[c].data());
            outPointers.push_back(out[c].data());
        }
    }
    std::vector<std::vector<Sample>> in, out;
    std::vector<Sample*> inPointers, outPointers;
};

enum class Signal { kNoise, kSilence, kLoud, kSpecial };

template <typename Sample> void Fill(Buffers<Sample>& b, Signal signal, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const Sample special[] = {std::numeric_limits<Sample>::quiet_NaN(),
                              std::numeric_limits<Sample>::infinity(),
                              -std::numeric_limits<Sample>::infinity(),
                              std::numeric_limits<Sample>::denorm_min(),
                              static_cast<Sample>(1e30), 0, static_cast<Sample>(-1e-30)};
    for (auto& channel : b.in)
        for (size_t j = 0; j < channel.size(); ++j) {
            switch (signal) {
            case Signal::kNoise: channel[j] = static_cast<Sample>(0.3 * noise(random)); break;
            case Signal::kSilence: channel[j] = 0; break;
            case Signal::kLoud: channel[j] = static_cast<Sample>(4.0 * noise(random)); break;
            case Signal::kSpecial: channel[j] = special[(j + seed) % 7]; break;
            }
        }
}

class AudioPath : public tmxtest::PluginFixture<Effect> {
  protected:
    AudioPath() : PluginFixture(fixture::QuietHost, 48000.0f, 512) {}

    template <typename Sample> void Call(Buffers<Sample>& b, int frames, bool inPlace) {
        plugin.ProcessBlock(b.inPointers.data(),
                            inPlace ? b.inPointers.data() : b.outPointers.data(), frames);
    }

    // Runs blocks of every signal and several frame counts on one path with the
    // counters armed; answers what they counted.
    template <typename Sample> realtime::Counts ProcessArmed(unsigned seed) {
        static const int kFrames[] = {512, 1, 0, 7, 512, 4096, 333};
        Buffers<Sample> b(4096);
        realtime::Counts total;
        int round = 0;
        for (Signal signal : {Signal::kNoise, Signal::kLoud, Signal::kSilence, Signal::kSpecial,
                              Signal::kNoise}) {
            Fill(b, signal, seed + static_cast<unsigned>(round));
            for (int frames : kFrames) {
                realtime::Arm();
                Call(b, frames, (round++ & 1) != 0);
                const realtime::Counts counts = realtime::Disarm();
                total.allocations += counts.allocations;
                total.locks += counts.locks;
            }
        }
        return total;
    }

    // Host-thread work between blocks: every parameter to a random value, a
    // chunk saved and restored.
    void ChangeEverything(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < record->numParams; ++i) record->setParameter(record, i, unit(random));
        void* data = nullptr;
        const auto size = Dispatch(vst2::effGetChunk, 0, 0, &data);
        ASSERT_GT(size, 0);
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(data),
                                        static_cast<const unsigned char*>(data) + size);
        for (int i = 0; i < record->numParams; ++i) record->setParameter(record, i, unit(random));
        Dispatch(vst2::effSetChunk, 0, size, copy.data());
    }

    template <typename Sample> void ExpectSilentPath() {
        realtime::Counts counts = ProcessArmed<Sample>(1);
        EXPECT_EQ(counts.allocations, 0) << "right after resume";
        EXPECT_EQ(counts.locks, 0) << "right after resume";
        for (unsigned round = 0; round < 4; ++round) {
            ChangeEverything(100 + round);
            counts = ProcessArmed<Sample>(10 + round);
            EXPECT_EQ(counts.allocations, 0) << "after parameter and chunk changes " << round;
            EXPECT_EQ(counts.locks, 0) << "after parameter and chunk changes " << round;
        }
        Dispatch(vst2::effMainsChanged, 0, 0);
        Dispatch(vst2::effMainsChanged, 0, 1);
        counts = ProcessArmed<Sample>(50);
        EXPECT_EQ(counts.allocations, 0) << "after suspend and resume";
        EXPECT_EQ(counts.locks, 0) << "after suspend and resume";
    }

};

// The counters themselves see what they must.
TEST(AudioCounters, CountAllocationsAndLocks) {
    static void* volatile sink;
    std::mutex mutex;
    realtime::Arm();
    sink = new int(1);
    delete static_cast<int*>(sink);
    if (realtime::CountsMalloc()) {
        sink = std::malloc(16);
        std::free(sink);
    }
    mutex.lock();
    mutex.unlock();
    const realtime::Counts counts = realtime::Disarm();
    EXPECT_EQ(counts.allocations, realtime::CountsMalloc() ? 2 : 1);
    EXPECT_EQ(counts.locks, 1);
}

TEST_F(AudioPath, FloatBlocksAllocateNothingAndLockNothing) { ExpectSilentPath<float>(); }

TEST_F(AudioPath, DoubleBlocksAllocateNothingAndLockNothing) { ExpectSilentPath<double>(); }

} // namespace
