// vsthost PLUGIN.so bench [--seconds S] [--block N] [--rate R] [--runs K]
//                         [--double] [--param I=V ...]
//
// Times the process calls only (input is prepared beforehand; blocks point
// into it). Each run renders the whole signal once; the instance keeps its
// state from run to run. Prints each run and the median.
#include "commands.h"
#include "simd_path_note.h"
#include "test_signal.h"
#include "tool_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tmx::host {

namespace {

// Nanoseconds spent inside the process calls for one pass over signal.
template <typename Sample>
double TimeOneRun(LoadedPlugin& plugin, PlanarBuffer<Sample>& signal, PlanarBuffer<Sample>& out,
                  int blockSize, bool* ok) {
    using Clock = std::chrono::steady_clock;
    // One slot more than the channel count, left null; only the first Channels() entries are
    // rewritten for each block, each pointing into the prepared signal.
    std::vector<Sample*> inputs(static_cast<size_t>(signal.Channels()) + 1, nullptr);
    Clock::duration spent{};
    for (int start = 0; start < signal.Frames(); start += blockSize) {
        // The last block may be short: with 48000 frames and block 512, 93 full blocks cover 47616
        // frames and the final call gets 384.
        const int count = std::min(blockSize, signal.Frames() - start);
        for (int c = 0; c < signal.Channels(); ++c)
            inputs[static_cast<size_t>(c)] = signal.Channel(c) + start;
        // Only the process call sits between the two clock reads, so filling the pointer array is
        // not timed.
        const Clock::time_point before = Clock::now();
        bool done = false;
        // The sample width picks the entry point at compile time: double samples go to the
        // double-precision call, float samples to the single-precision one.
        if constexpr (sizeof(Sample) == sizeof(double)) {
            done = plugin.ProcessDoubleReplacing(inputs.data(), out.Pointers(), count);
        } else {
            done = plugin.ProcessReplacing(inputs.data(), out.Pointers(), count);
        }
        spent += Clock::now() - before;
        // A refused call ends the run at once; the time gathered so far is dropped and the caller
        // sees ok false.
        if (!done) {
            *ok = false;
            return 0.0;
        }
    }
    *ok = true;
    // Time summed over every block of the pass, reported as a double count of nanoseconds.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count());
}

// Converts the double test signal to Sample once, outside any timing, then renders it runs times
// and appends each run's nanoseconds to nsPerRun. The first refused run stops it with false,
// leaving the earlier runs in nsPerRun.
template <typename Sample>
bool Bench(LoadedPlugin& plugin, const PlanarBuffer<double>& source, int blockSize, int runs,
           std::vector<double>* nsPerRun) {
    PlanarBuffer<Sample> signal(source.Channels(), source.Frames());
    for (int c = 0; c < source.Channels(); ++c)
        for (int i = 0; i < source.Frames(); ++i)
            signal.Channel(c)[i] = static_cast<Sample>(source.Channel(c)[i]);
    // The output holds a single block of NumOutputs channels; every block overwrites it, since
    // only the time is kept.
    PlanarBuffer<Sample> out(plugin.NumOutputs(), blockSize);
    for (int run = 0; run < runs; ++run) {
        bool ok = false;
        const double ns = TimeOneRun(plugin, signal, out, blockSize, &ok);
        if (!ok) return false;
        nsPerRun->push_back(ns);
    }
    return true;
}

} // namespace

int RunBench(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kBenchOptions, &line, &error)) return Fail(error);
    if (!line.positional.empty()) return Fail("bench takes only options");
    double seconds = 0.0;
    long block = 0;
    long rate = 0;
    long runs = 0;
    if (!line.Real("seconds", 0.01, 3600.0, 5.0, &seconds, &error) ||
        !line.Int("block", 1, 65536, 512, &block, &error) ||
        !line.Int("rate", 1000, 768000, 48000, &rate, &error) ||
        !line.Int("runs", 1, 1000, 5, &runs, &error))
        return Fail(error);
    const bool useDouble = line.Has("double");

    // The plug-in is opened with the requested rate and block size before any --param is applied.
    auto plugin = OpenForTool(pluginPath, static_cast<double>(rate), static_cast<int>(block));
    if (!plugin) return 1;
    ReportSimdPathCap();
    if (!ApplyParams(*plugin, line.params, &error)) return Fail(error);
    // The chosen precision must be supported before any signal is built or timed.
    if (useDouble ? !plugin->CanDoubleReplacing() : !plugin->CanReplacing())
        return Fail(useDouble ? "plug-in has no processDoubleReplacing"
                              : "plug-in has no processReplacing");

    // Rounded to the nearest frame: 5 s at 48000 Hz gives 240000 frames. The smallest options,
    // 0.01 s at 1000 Hz, still give 10 frames, so the divisions by frames below never divide by
    // zero.
    const int frames = static_cast<int>(seconds * static_cast<double>(rate) + 0.5);
    // The test signal has one channel per plug-in input.
    const auto source = MakeTestSignal(plugin->NumInputs(), frames, static_cast<double>(rate));
    std::vector<double> nsPerRun;
    const bool ok = useDouble ? Bench<double>(*plugin, source, static_cast<int>(block),
                                              static_cast<int>(runs), &nsPerRun)
                              : Bench<float>(*plugin, source, static_cast<int>(block),
                                             static_cast<int>(runs), &nsPerRun);
    if (!ok) return Fail("process call refused");

    // The per-channel figure divides by the larger of the input and output counts, and by 1 for a
    // plug-in with neither.
    const int channels = std::max({plugin->NumInputs(), plugin->NumOutputs(), 1});
    std::printf("bench: %d in, %d out, %ld Hz, block %ld, %.2f s, %s, %s\n", plugin->NumInputs(),
                plugin->NumOutputs(), rate, block, seconds, useDouble ? "double" : "float",
                Counted(runs, "run").c_str());
    for (size_t run = 0; run < nsPerRun.size(); ++run)
        std::printf("run %zu: %.3f ns/frame\n", run + 1, nsPerRun[run] / frames);
    std::vector<double> sorted(nsPerRun);
    std::sort(sorted.begin(), sorted.end());
    // runs is at least 1, so sorted is never empty: 5 runs pick sorted[2], while 4 runs average
    // sorted[1] and sorted[2].
    const size_t middle = sorted.size() / 2;
    const double medianNs =
        sorted.size() % 2 == 1 ? sorted[middle] : 0.5 * (sorted[middle - 1] + sorted[middle]);
    const double nsPerFrame = medianNs / frames;
    // The realtime factor compares the signal's length with the median render time: 5 s (5e9 ns)
    // rendered in 50 ms prints x100.0; a zero median prints 0 instead of dividing by it.
    const double audioNs = seconds * 1e9;
    std::printf("median: %.3f ns/frame, %.3f ns/frame/channel, realtime x%.1f\n", nsPerFrame,
                nsPerFrame / channels, medianNs > 0.0 ? audioNs / medianNs : 0.0);
    return 0;
}

} // namespace tmx::host
