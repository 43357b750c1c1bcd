// vsthost PLUGIN.so render IN.wav OUT.wav [--param I=V ...] [--block N] [--double]
//                            [--remix]
//
// A file whose channel count differs from the plug-in's inputs is refused,
// unless --remix: then file channels map to plug-in inputs in order, missing
// inputs get silence and extra file channels are dropped. The output file has
// one channel per plug-in output, 32-bit float, at the input's sample rate.
#include "commands.h"
#include "level_meter.h"
#include "tool_session.h"
#include "wav_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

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

} // namespace

int RunRender(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kRenderOptions, &line, &error)) return Fail(error);
    if (line.positional.size() != 2) return Fail("render wants IN.wav OUT.wav");
    long block = 0;
    if (!line.Int("block", 1, 65536, 512, &block, &error)) return Fail(error);
    const bool useDouble = line.Has("double");

    AudioFile input;
    if (!ReadAudioFile(line.positional[0], &input, &error)) return Fail(error);
    auto plugin = OpenForTool(pluginPath, input.sampleRate, static_cast<int>(block));
    if (!plugin) return 1;
    if (!ApplyParams(*plugin, line.params, &error)) return Fail(error);
    if (plugin->NumOutputs() <= 0) return Fail("plug-in has no outputs");
    if (input.audio.Channels() != plugin->NumInputs() && !line.Has("remix"))
        return Fail(line.positional[0] + " has " + std::to_string(input.audio.Channels()) +
                    " channel(s) but the plug-in takes " + std::to_string(plugin->NumInputs()) +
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
    if (!WriteFloatWav(line.positional[1], output, input.sampleRate, &error)) return Fail(error);

    std::printf("rendered %d frames at %d Hz, block %ld, %s, %d in -> %d out\n",
                input.audio.Frames(), input.sampleRate, block, useDouble ? "double" : "float",
                input.audio.Channels(), output.Channels());
    PrintLevels("in", input.audio);
    PrintLevels("out", output);
    return 0;
}

} // namespace tmx::host
