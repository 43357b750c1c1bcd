// vsthost PLUGIN.so render IN.wav OUT.wav [--param I=V ...] [--block N] [--double]
//                            [--remix]
//
// A file whose channel count differs from the plug-in's inputs is refused,
// unless --remix: then file channels map to plug-in inputs in order, missing
// inputs get silence and extra file channels are dropped. The output file has
// one channel per plug-in output, 32-bit float, at the input's sample rate.
// Writing over the input (the same file, by any path) is refused; an input cut
// short of what its header promises is rendered as far as it goes, with a
// warning.
#include "commands.h"
#include "level_meter.h"
#include "simd_path_note.h"
#include "tool_session.h"
#include "wav_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tmx::host {

namespace {

template <typename Sample>
bool RenderBlocks(LoadedPlugin& plugin, const PlanarBuffer<double>& input,
                  PlanarBuffer<double>& output, int blockSize) {
    const int frames = input.Frames();
    PlanarBuffer<Sample> in(plugin.NumInputs(), blockSize);
    PlanarBuffer<Sample> out(plugin.NumOutputs(), blockSize);
    for (int start = 0; start < frames; start += blockSize) {
        const int count = std::min(blockSize, frames - start);
        for (int c = 0; c < in.Channels(); ++c) {
            Sample* dst = in.Channel(c);
            if (c < input.Channels()) {
                const double* src = input.Channel(c) + start;
                for (int i = 0; i < count; ++i)
                    dst[i] = static_cast<Sample>(src[i]);
            } else {
                std::fill(dst, dst + count, Sample(0));
            }
        }
        out.Clear();
        bool done = false;
        if constexpr (sizeof(Sample) == sizeof(double)) {
            done = plugin.ProcessDoubleReplacing(in, out, count);
        } else {
            done = plugin.ProcessReplacing(in, out, count);
        }
        if (!done) return false;
        for (int c = 0; c < out.Channels(); ++c) {
            const Sample* src = out.Channel(c);
            double* dst = output.Channel(c) + start;
            for (int i = 0; i < count; ++i)
                dst[i] = static_cast<double>(src[i]);
        }
    }
    return true;
}

void PrintLevels(const char* direction, const PlanarBuffer<double>& audio) {
    for (int c = 0; c < audio.Channels(); ++c) {
        const Levels levels = MeasureLevels(audio.Channel(c), audio.Frames());
        std::printf("%-3s %d: peak %8s dBFS  rms %8s dBFS\n", direction, c + 1,
                    FormatDb(levels.peakDb).c_str(), FormatDb(levels.rmsDb).c_str());
    }
}

// Both exist and are one file (device and inode, or the system's file index).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

int RunRender(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kRenderOptions, &line, &error)) return Fail(error);
    if (line.positional.size() != 2) return Fail("render wants IN.wav OUT.wav");
    long block = 0;
    if (!line.Int("block", 1, 65536, 512, &block, &error)) return Fail(error);
    const bool useDouble = line.Has("double");
    const std::string& inPath = line.positional[0];
    const std::string& outPath = line.positional[1];
    if (inPath == outPath || SameFile(inPath, outPath))
        return Fail(outPath + " is the input file; the output needs a file of its own");

    AudioFile input;
    if (!ReadAudioFile(inPath, &input, &error)) return Fail(error);
    if (input.declaredFrames > input.audio.Frames())
        Warn(inPath + " ends early: its header promises " + Counted(input.declaredFrames, "frame") +
             ", the file holds " + std::to_string(input.audio.Frames()) + "; rendering those");
    auto plugin = OpenForTool(pluginPath, input.sampleRate, static_cast<int>(block));
    if (!plugin) return 1;
    ReportSimdPathCap();
    if (!ApplyParams(*plugin, line.params, &error)) return Fail(error);
    if (plugin->NumOutputs() <= 0) return Fail("plug-in has no outputs");
    if (input.audio.Channels() != plugin->NumInputs() && !line.Has("remix"))
        return Fail(inPath + " has " + Counted(input.audio.Channels(), "channel") +
                    " but the plug-in takes " + std::to_string(plugin->NumInputs()) +
                    "; give --remix to pad with silence or drop the extra channels");
    if (useDouble ? !plugin->CanDoubleReplacing() : !plugin->CanReplacing())
        return Fail(useDouble ? "plug-in has no processDoubleReplacing"
                              : "plug-in has no processReplacing");

    PlanarBuffer<double> output(plugin->NumOutputs(), input.audio.Frames());
    const bool rendered =
        useDouble ? RenderBlocks<double>(*plugin, input.audio, output, static_cast<int>(block))
                  : RenderBlocks<float>(*plugin, input.audio, output, static_cast<int>(block));
    if (!rendered) return Fail("process call refused");
    plugin->Shutdown();
    if (!WriteFloatWav(outPath, output, input.sampleRate, &error)) return Fail(error);

    std::printf("rendered %s at %d Hz, block %ld, %s, %d in -> %d out\n",
                Counted(input.audio.Frames(), "frame").c_str(), input.sampleRate, block,
                useDouble ? "double" : "float", input.audio.Channels(), output.Channels());
    PrintLevels("in", input.audio);
    PrintLevels("out", output);
    return 0;
}

} // namespace tmx::host
