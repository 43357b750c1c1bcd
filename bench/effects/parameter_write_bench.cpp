// What a parameter write costs the thread that processes audio: the host
// writes every parameter from inside its process calls (64-frame blocks, as
// fast as they run) while another thread drags the knee and restores saved
// chunks on the same instance. Prints the worst, 99.9th-percentile and median
// cost of one write; figures only, nothing is gated (target: worst under
// 20 us). For comparison, the same writes made from a host thread outside
// process, where the settings are built before the write returns, and the
// same clock read around nothing, which shows what the machine's scheduling
// adds (the audio thread here has no real-time priority).
#include "binding/entry_point.h"
#include "tests/support/quiet_host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#if TMX_BENCH_SURROUND
#include "effects/surround/tmx5_effect.h"
using Effect = tmx5::TSkarvelEffect;
constexpr int kChannels = 6;
constexpr const char* kName = "TMX-5";
constexpr int kKneeParameter = 7; // slider 9
#else
#include "effects/stereo/tmx2_effect.h"
using Effect = tmx2::TSkarvelEffect;
constexpr int kChannels = 2;
constexpr const char* kName = "TMX-2";
constexpr int kKneeParameter = 4; // slider 5
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlock = 64;
constexpr double kSeconds = 2.0;

struct Timing {
    vst2::AEffect* record = nullptr;
    std::vector<double> micros;      // filled up front: the audio thread only writes into it
    std::vector<double> emptyMicros; // the same clock read around nothing: the machine's noise
    size_t count = 0;
    unsigned step = 0;
};
Timing timing;

// Writes every parameter, timing each write, at the block's time-info request.
vst2::intptr VST_CALL TimingHost(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                 vst2::intptr value, void* ptr, float opt) {
    vst2::AEffect* record = timing.record;
    if (opcode == vst2::audioMasterGetTime && record &&
        timing.count + static_cast<size_t>(record->numParams) <= timing.micros.size()) {
        for (int i = 0; i < record->numParams; ++i) {
            const float x = static_cast<float>((timing.step++ * 37u) % 101u) / 100.0f;
            const auto start = Clock::now();
            record->setParameter(record, i, x);
            const auto end = Clock::now();
            const auto emptyEnd = Clock::now();
            timing.emptyMicros[timing.count] =
                std::chrono::duration<double, std::micro>(emptyEnd - end).count();
            timing.micros[timing.count++] =
                std::chrono::duration<double, std::micro>(end - start).count();
        }
    }
    return fixture::QuietHost(effect, opcode, index, value, ptr, opt);
}

void Print(const char* what, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(fraction * micros.size()))];
    };
    const auto over = micros.end() - std::upper_bound(micros.begin(), micros.end(), 20.0);
    std::printf(
        "%s %s: %zu writes, worst %.2f us, 99.9%% %.2f us, median %.3f us, %ld over 20 us\n", kName,
        what, micros.size(), micros.back(), at(0.999), at(0.5), static_cast<long>(over));
}

} // namespace

int main() {
    vst2::AEffect* record = VeSTPluginEntry<Effect>(TimingHost);
    if (!record) return 1;
    const auto dispatch = [record](vst2::int32 opcode, vst2::int32 index, vst2::intptr value,
                                   void* ptr, float opt) {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    };
    dispatch(vst2::effOpen, 0, 0, nullptr, 0.0f);
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(vst2::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    dispatch(vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    void* data = nullptr;
    const auto size = dispatch(vst2::effGetChunk, 0, 0, &data, 0.0f);
    const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                           static_cast<unsigned char*>(data) + size);

    std::vector<std::vector<float>> buffers(kChannels, std::vector<float>(kBlock, 0.25f));
    std::vector<float*> pointers;
    for (auto& b : buffers)
        pointers.push_back(b.data());

    timing.micros.assign(20000000, 0.0);
    timing.emptyMicros.assign(20000000, 0.0);
    timing.record = record;
    std::atomic<bool> running{true};
    std::thread other([&] {
        std::vector<unsigned char> copy = chunk;
        for (unsigned n = 0; running.load(std::memory_order_relaxed); ++n) {
            record->setParameter(record, kKneeParameter, static_cast<float>(n % 21) / 20.0f);
            if (n % 8 == 0)
                dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(copy.size()), copy.data(),
                         0.0f);
        }
    });
    const auto end = Clock::now() + std::chrono::duration<double>(kSeconds);
    while (Clock::now() < end)
        record->processReplacing(record, pointers.data(), pointers.data(), kBlock);
    running = false;
    other.join();
    timing.record = nullptr;
    timing.micros.resize(timing.count);
    timing.emptyMicros.resize(timing.count);
    Print("setParameter inside process", timing.micros);
    Print("nothing inside process (clock and scheduling noise)", timing.emptyMicros);

    std::vector<double> direct;
    for (unsigned n = 0; n < 2000; ++n)
        for (int i = 0; i < record->numParams; ++i) {
            const auto start = Clock::now();
            record->setParameter(record, i, static_cast<float>((n * 37u + i) % 101u) / 100.0f);
            direct.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    Print("setParameter from a host thread (builds before it returns)", direct);
    dispatch(vst2::effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
