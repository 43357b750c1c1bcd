// vsthost gen-signal OUT.wav [--channels C] [--seconds S] [--rate R]
#include "commands.h"
#include "test_signal.h"
#include "tool_session.h"
#include "wav_file.h"

#include <cstdio>

namespace tmx::host {

// Parses the options, builds the test signal and writes it as a float WAV. It returns 0 on
// success, or Fail's code for any parse, range or write error.
int RunGenSignal(const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kGenSignalOptions, &line, &error)) return Fail(error);
    if (line.positional.size() != 1) return Fail("gen-signal wants OUT.wav");
    long channels = 0;
    long rate = 0;
    double seconds = 0.0;
    // Any option left out takes its default of 2 channels, 1.0 second or 48000 Hz. One
    // out-of-range value fails the whole command.
    if (!line.Int("channels", 1, 64, 2, &channels, &error) ||
        !line.Real("seconds", 0.001, 3600.0, 1.0, &seconds, &error) ||
        !line.Int("rate", 1000, 768000, 48000, &rate, &error))
        return Fail(error);
    // Rounds to the nearest frame: 0.0015 s at 1000 Hz gives 1.5 + 0.5 = 2.0, so 2 frames. The
    // smallest allowed case, 0.001 s at 1000 Hz, still gives 1 frame.
    const int frames = static_cast<int>(seconds * static_cast<double>(rate) + 0.5);
    const auto signal =
        MakeTestSignal(static_cast<int>(channels), frames, static_cast<double>(rate));
    if (!WriteFloatWav(line.positional[0], signal, static_cast<int>(rate), &error))
        return Fail(error);
    std::printf("wrote %s: %s, %s at %ld Hz\n", line.positional[0].c_str(),
                Counted(channels, "channel").c_str(), Counted(frames, "frame").c_str(), rate);
    return 0;
}

} // namespace tmx::host
