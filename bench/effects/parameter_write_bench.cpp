// What a setting change costs the thread that makes it, parameter by
// parameter (64-frame blocks, as fast as they run; the host answers 0 when
// asked for the process level):
//   between  each parameter written on the thread that calls process, between
//            process calls (as Ardour applies automation);
//   inside   each parameter written from inside process (the host's answer to
//            the block's time-info request), while another thread drags the
//            knee and restores saved chunks on the same instance;
//   restore  a saved chunk restored between process calls;
// each as median, 99.9th percentile and worst of one call (target: worst under
// 20 us, 99.9% under 5 us on a quiet core), next to the same clock read
// around nothing and around a fixed computation of about a write's length,
// which show what the machine's scheduling adds (the thread here has no
// real-time priority). Then what one instance costs to make
// ready (entry point, open, rate, block size, resume) in time, in bytes
// allocated and in resident memory, with the instances kept open as a host
// loading a session keeps them. Figures only, nothing is gated.
#include "binding/entry_point.h"
#include "tests/support/quiet_host.h"
#include "tests/support/resident_bytes.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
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
constexpr int kWritesPerParameter = 50000;

double Micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Times of one kind of call, per parameter (index numParams: all together).
struct Timings {
    std::vector<std::vector<double>> micros;
    // Room for every time up front, its pages touched: storing a time must
    // neither allocate nor fault a page in (the inside-process times are
    // stored on the audio thread).
    explicit Timings(int parameters) : micros(static_cast<size_t>(parameters) + 1) {
        for (auto& m : micros)
            Prepare(m, kWritesPerParameter + 64);
        Prepare(micros.back(), static_cast<size_t>(parameters) * (kWritesPerParameter + 64));
    }
    static void Prepare(std::vector<double>& m, size_t count) {
        m.assign(count, 0.0);
        m.clear();
    }
    void Add(int parameter, double us) {
        micros[static_cast<size_t>(parameter)].push_back(us);
        micros.back().push_back(us);
    }
};

struct InProcess {
    std::atomic<vst2::AEffect*> record{nullptr};
    Timings* timings = nullptr;
    unsigned step = 0;
};
InProcess inProcess;

// Writes every parameter, timing each write, at the block's time-info request.
vst2::intptr VST_CALL TimingHost(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                 vst2::intptr value, void* ptr, float opt) {
    vst2::AEffect* record = inProcess.record.load(std::memory_order_relaxed);
    if (opcode == vst2::audioMasterGetTime && record) {
        for (int i = 0; i < record->numParams; ++i) {
            const float x = static_cast<float>((inProcess.step++ * 37u) % 101u) / 100.0f;
            const auto start = Clock::now();
            record->setParameter(record, i, x);
            inProcess.timings->Add(i, Micros(start, Clock::now()));
        }
    }
    return fixture::QuietHost(effect, opcode, index, value, ptr, opt);
}

struct Figures {
    double median, p999, worst;
};
Figures Summarise(std::vector<double> micros) {
    if (micros.empty()) return {0, 0, 0};
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(fraction * micros.size()))];
    };
    return {at(0.5), at(0.999), micros.back()};
}

void PrintTable(const char* what, vst2::AEffect* record, const Timings& timings) {
    std::printf("%s %s (us per call: median, 99.9%%, worst)\n", kName, what);
    char name[64];
    for (int i = 0; i <= record->numParams; ++i) {
        if (i < record->numParams)
            record->dispatcher(record, vst2::effGetParamName, i, 0, name, 0.0f);
        else
            std::snprintf(name, sizeof name, "every parameter");
        const Figures f = Summarise(timings.micros[static_cast<size_t>(i)]);
        std::printf("  %-20s %8.3f %8.2f %8.2f\n", name, f.median, f.p999, f.worst);
    }
}

void PrintLine(const char* what, const std::vector<double>& micros) {
    const Figures f = Summarise(micros);
    std::printf("%s %s: median %.3f us, 99.9%% %.2f us, worst %.2f us (%zu calls)\n", kName, what,
                f.median, f.p999, f.worst, micros.size());
}

vst2::intptr Dispatch(vst2::AEffect* record, vst2::int32 opcode, vst2::int32 index = 0,
                      vst2::intptr value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}

// An instance as a host makes it ready to play.
vst2::AEffect* MakeReady(vst2::HostCallback host) {
    vst2::AEffect* record = VeSTPluginEntry<Effect>(host);
    if (!record) return nullptr;
    Dispatch(record, vst2::effOpen);
    Dispatch(record, vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(record, vst2::effSetBlockSize, 0, kBlock);
    Dispatch(record, vst2::effMainsChanged, 0, 1);
    return record;
}

// The same clock read around a computation that always takes the same work
// (sixteen powers and exponentials, about as long as a write): what remains
// in its tail is the machine's (interrupts, another guest on the core).
std::vector<double> FixedComputation(size_t count) {
    std::vector<double> micros;
    Timings::Prepare(micros, count);
    double x = 0.1, kept = 0.0;
    for (size_t n = 0; n < count; ++n) {
        const auto start = Clock::now();
        double sum = 0.0;
        for (int k = 0; k < 16; ++k)
            sum += std::pow(10.0, (x + k) / 20.0) + std::exp(-1.0 / (x + k));
        kept += sum; // used below, so the work stays
        x += 1e-6;
        micros.push_back(Micros(start, Clock::now()));
    }
    if (kept < 0.0) micros.clear(); // never: the sums are positive
    return micros;
}

size_t AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Instances made one after another and all kept open, as a host loading a
// session makes them, so that none is made in the memory another gave back.
// One is made first and not counted: the code's first use is not an
// instance's cost.
void MeasureCreation() {
    constexpr int kInstances = 16;
    std::vector<vst2::AEffect*> records;
    records.reserve(kInstances + 1);
    records.push_back(MakeReady(fixture::QuietHost));
    std::vector<double> micros;
    const size_t allocatedBefore = AllocatedBytes();
    const long residentBefore = tmxtest::ResidentBytes();
    for (int n = 0; n < kInstances; ++n) {
        const auto start = Clock::now();
        records.push_back(MakeReady(fixture::QuietHost));
        micros.push_back(Micros(start, Clock::now()));
    }
    const double allocated = static_cast<double>(AllocatedBytes() - allocatedBefore);
    const double resident = static_cast<double>(tmxtest::ResidentBytes() - residentBefore);
    for (vst2::AEffect* record : records)
        if (record) Dispatch(record, vst2::effClose);
    const Figures f = Summarise(micros);
    std::printf("%s instance made ready: median %.0f us, worst %.0f us; %.0f KB allocated, %.0f KB "
                "resident (each of %d kept open)\n",
                kName, f.median, f.worst, allocated / 1024.0 / kInstances,
                resident / 1024.0 / kInstances, kInstances);
}

} // namespace

int main() {
    MeasureCreation();
    vst2::AEffect* record = MakeReady(TimingHost);
    if (!record) return 1;
    void* data = nullptr;
    const auto size = Dispatch(record, vst2::effGetChunk, 0, 0, &data);
    const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                           static_cast<unsigned char*>(data) + size);
    std::vector<std::vector<float>> buffers(kChannels, std::vector<float>(kBlock, 0.25f));
    std::vector<float*> pointers;
    for (auto& b : buffers)
        pointers.push_back(b.data());
    const auto process = [&] {
        record->processReplacing(record, pointers.data(), pointers.data(), kBlock);
    };

    // Between process calls, on the thread that processes.
    Timings between(record->numParams);
    std::vector<double> restores, nothing;
    Timings::Prepare(nothing, static_cast<size_t>(record->numParams) * kWritesPerParameter);
    std::vector<unsigned char> copy = chunk;
    for (unsigned n = 0; n < kWritesPerParameter; ++n) {
        for (int i = 0; i < record->numParams; ++i) {
            const float x =
                static_cast<float>((n * 37u + static_cast<unsigned>(i)) % 101u) / 100.0f;
            const auto start = Clock::now();
            record->setParameter(record, i, x);
            const auto end = Clock::now();
            between.Add(i, Micros(start, end));
            nothing.push_back(Micros(end, Clock::now()));
        }
        process();
        if (n % 10 == 0) {
            const auto start = Clock::now();
            Dispatch(record, vst2::effSetChunk, 0, static_cast<vst2::intptr>(copy.size()),
                     copy.data());
            restores.push_back(Micros(start, Clock::now()));
            process();
        }
    }
    PrintTable("setParameter between process calls, host answering 0", record, between);
    PrintLine("chunk restore between process calls", restores);
    PrintLine("nothing (clock and scheduling noise)", nothing);
    PrintLine("a fixed computation of about a write's length (the machine's own tail)",
              FixedComputation(static_cast<size_t>(record->numParams) * kWritesPerParameter));

    // Inside process, with another thread writing and restoring meanwhile.
    Timings inside(record->numParams);
    inProcess.timings = &inside;
    inProcess.record = record;
    std::atomic<bool> running{true};
    std::thread other([&] {
        std::vector<unsigned char> otherCopy = chunk;
        for (unsigned n = 0; running.load(std::memory_order_relaxed); ++n) {
            record->setParameter(record, kKneeParameter, static_cast<float>(n % 21) / 20.0f);
            if (n % 8 == 0)
                Dispatch(record, vst2::effSetChunk, 0, static_cast<vst2::intptr>(otherCopy.size()),
                         otherCopy.data());
        }
    });
    while (inside.micros.back().size() + static_cast<size_t>(record->numParams) <=
           static_cast<size_t>(kWritesPerParameter) * static_cast<size_t>(record->numParams))
        process();
    running = false;
    other.join();
    inProcess.record = nullptr;
    PrintTable("setParameter inside process, another thread writing", record, inside);
    Dispatch(record, vst2::effClose);
    return 0;
}
