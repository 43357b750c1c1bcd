// The audio path allocates nothing and takes no lock: from the first block
// after resume, every process call (float and double, any frame count, any
// input, right after parameter changes, chunk restores and suspend/resume)
// is counted with the counters of audio_counters.h and must count zero. So
// must the host's calls from inside a process call: every parameter written,
// read and described, and a chunk restored, from the host's answer to the
// block's time-info request; and every parameter written between process
// calls on the thread the host reports as its real-time one.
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
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <vector>

namespace {

// The host's requests made from inside a process call: while `record` is set,
// the first time-info request of each block writes every parameter (to
// values that walk through 0..1), reads it back and asks for its three texts
// and its properties, and restores `chunk` when it holds one.
struct InProcessCalls {
    vst2::AEffect* record = nullptr;
    bool doneThisBlock = false;
    unsigned step = 0;
    std::vector<unsigned char> chunk;
    float readSum = 0.0f;       // keeps the reads
    bool realtimeLevel = false; // the host calls the test's thread its real-time one
};
InProcessCalls inProcess;

vst2::intptr VST_CALL CallingHost(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                  vst2::intptr value, void* ptr, float opt) {
    if (opcode == vst2::audioMasterGetCurrentProcessLevel) return inProcess.realtimeLevel ? 2 : 0;
    vst2::AEffect* record = inProcess.record;
    if (opcode == vst2::audioMasterGetTime && record && !inProcess.doneThisBlock) {
        inProcess.doneThisBlock = true;
        char text[256];
        vst2::VstParameterProperties properties;
        for (int i = 0; i < record->numParams; ++i) {
            const unsigned n = inProcess.step++;
            record->setParameter(record, i, static_cast<float>((n * 37u) % 101u) / 100.0f);
            inProcess.readSum += record->getParameter(record, i);
            for (vst2::int32 request :
                 {vst2::effGetParamName, vst2::effGetParamLabel, vst2::effGetParamDisplay})
                record->dispatcher(record, request, i, 0, text, 0.0f);
            record->dispatcher(record, vst2::effGetParameterProperties, i, 0, &properties, 0.0f);
        }
        if (!inProcess.chunk.empty())
            record->dispatcher(record, vst2::effSetChunk, 0,
                               static_cast<vst2::intptr>(inProcess.chunk.size()),
                               inProcess.chunk.data(), 0.0f);
    }
    return fixture::QuietHost(effect, opcode, index, value, ptr, opt);
}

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
                              static_cast<Sample>(1e30),
                              0,
                              static_cast<Sample>(-1e-30)};
    for (auto& channel : b.in)
        for (size_t j = 0; j < channel.size(); ++j) {
            // clang-format off
            switch (signal) {
            case Signal::kNoise: channel[j] = static_cast<Sample>(0.3 * noise(random)); break;
            case Signal::kSilence: channel[j] = 0; break;
            case Signal::kLoud: channel[j] = static_cast<Sample>(4.0 * noise(random)); break;
            case Signal::kSpecial: channel[j] = special[(j + seed) % 7]; break;
            }
            // clang-format on
        }
}

class AudioPath : public tmxtest::PluginFixture<Effect> {
  protected:
    AudioPath() : PluginFixture(CallingHost, 48000.0f, 512) {}
    ~AudioPath() override { inProcess = InProcessCalls(); }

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
        for (Signal signal :
             {Signal::kNoise, Signal::kLoud, Signal::kSilence, Signal::kSpecial, Signal::kNoise}) {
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
        for (int i = 0; i < record->numParams; ++i)
            record->setParameter(record, i, unit(random));
        void* data = nullptr;
        const auto size = Dispatch(vst2::effGetChunk, 0, 0, &data);
        ASSERT_GT(size, 0);
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(data),
                                        static_cast<const unsigned char*>(data) + size);
        for (int i = 0; i < record->numParams; ++i)
            record->setParameter(record, i, unit(random));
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

        inProcess.record = record;
        counts = ProcessArmed<Sample>(60);
        EXPECT_GT(inProcess.step, 0u) << "the host's calls ran";
        EXPECT_EQ(counts.allocations, 0) << "host calls from inside process";
        EXPECT_EQ(counts.locks, 0) << "host calls from inside process";
        inProcess.chunk = SavedChunk();
        counts = ProcessArmed<Sample>(70);
        EXPECT_EQ(counts.allocations, 0) << "restores from inside process";
        EXPECT_EQ(counts.locks, 0) << "restores from inside process";
        inProcess.record = nullptr;

        // Automation between process calls on the thread that processes,
        // whether the host calls it real-time (2) or answers 0 (as Ardour
        // does), with a restore among the writes.
        const std::vector<unsigned char> chunk = SavedChunk();
        for (bool realtimeLevel : {true, false}) {
            inProcess.realtimeLevel = realtimeLevel;
            realtime::Arm();
            for (unsigned n = 0; n < 20; ++n) {
                for (int i = 0; i < record->numParams; ++i)
                    record->setParameter(record, i, static_cast<float>((n * 7 + i) % 11) / 10.0f);
                if (n % 5 == 0)
                    Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(chunk.size()),
                             const_cast<unsigned char*>(chunk.data()));
            }
            counts = realtime::Disarm();
            inProcess.realtimeLevel = false;
            EXPECT_EQ(counts.allocations, 0) << "writes between process calls " << realtimeLevel;
            EXPECT_EQ(counts.locks, 0) << "writes between process calls " << realtimeLevel;
        }
    }

    std::vector<unsigned char> SavedChunk() {
        void* data = nullptr;
        const auto size = Dispatch(vst2::effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        return size > 0 ? std::vector<unsigned char>(bytes, bytes + size)
                        : std::vector<unsigned char>();
    }
};

// A fresh instance's first restore of a chunk of its own size allocates
// nothing and locks nothing: the buffers are sized when it is made.
TEST_F(AudioPath, FirstRestoreOfAnInstanceAllocatesNothing) {
    std::vector<float> values(65, 0.0f);
    values[0] = kChunkMarker;
    std::vector<unsigned char> chunk(values.size() * sizeof(float));
    std::memcpy(chunk.data(), values.data(), chunk.size());
    realtime::Arm();
    Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(chunk.size()), chunk.data());
    const realtime::Counts counts = realtime::Disarm();
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.locks, 0);
}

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

TEST_F(AudioPath, FloatBlocksAllocateNothingAndLockNothing) {
    ExpectSilentPath<float>();
}

TEST_F(AudioPath, DoubleBlocksAllocateNothingAndLockNothing) {
    ExpectSilentPath<double>();
}

// A chunk the effect refuses is refused before anything is copied: twenty of
// 16 MB (the marker first) and one of its own size holding a NaN leave
// nothing allocated, however large.
TEST_F(AudioPath, RefusedChunksAllocateNothingAndLockNothing) {
    const float marker = -1000.0f;
    std::vector<unsigned char> huge(16u << 20, 0);
    std::memcpy(huge.data(), &marker, sizeof marker);
    std::vector<unsigned char> own = SavedChunk();
    ASSERT_EQ(own.size(), 260u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(own.data() + 8, &nan, sizeof nan);
    realtime::Arm();
    vst2::intptr answers = 0;
    for (int i = 0; i < 20; ++i)
        answers +=
            Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(huge.size()), huge.data());
    answers += Dispatch(vst2::effSetChunk, 0, 260, own.data());
    const realtime::Counts counts = realtime::Disarm();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.locks, 0);
}

} // namespace

// Memory running out while a host makes an instance: at every allocation in
// turn, the entry point answers null (everything made so far freed again;
// the sanitizer build checks for leaks) and nothing is thrown through it.
TEST(OutOfMemory, EntryPointAnswersNullAtEveryFailingAllocation) {
    for (long n = 0;; ++n) {
        realtime::Arm();
        realtime::FailAllocationsFrom(n);
        vst2::AEffect* record = VeSTPluginEntry<Effect>(fixture::QuietHost);
        realtime::Disarm();
        if (record) {
            EXPECT_GT(n, 10) << "making an instance allocates";
            record->dispatcher(record, vst2::effClose, 0, 0, nullptr, 0.0f);
            break;
        }
        ASSERT_LT(n, 100000);
    }
}

// A page of script memory that cannot be made answers the instance's own
// fallback cell: two instances never share one, and the page is made once
// memory is there again.
TEST(OutOfMemory, EachInstanceHasItsOwnFallbackCell) {
    Effect a, b;
    constexpr int32_t kIndex = 5000000; // a page neither effect has made
    realtime::Arm();
    realtime::FailAllocationsFrom(0);
    double& cellA = a.Cell(kIndex);
    double& cellB = b.Cell(kIndex);
    realtime::Disarm();
    EXPECT_NE(&cellA, &cellB);
    cellA = 1.0;
    EXPECT_EQ(cellB, 0.0);
    EXPECT_FALSE(a.HasPage(kIndex >> 16));
    double& made = a.Cell(kIndex);
    EXPECT_TRUE(a.HasPage(kIndex >> 16));
    EXPECT_NE(&made, &cellA);
    EXPECT_EQ(made, 0.0);
}
