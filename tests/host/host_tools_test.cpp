// Helpers of the host tool: argument parsing, the usage text, test signal,
// level meter, planar buffers.
#include "command_line.h"
#include "command_options.h"
#include "level_meter.h"
#include "planar_buffer.h"
#include "test_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tmx::host {
namespace {

// "block" is declared as a value option and "double" as a switch, so the parser takes "64" as the
// value of --block and not as a positional word. Options and positional words may come in any
// order. The --param settings keep their command-line order, so index 2 comes before index 0.
TEST(CommandLine, ParsesPositionalOptionsFlagsAndParams) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(
        {"in.wav", "--block", "64", "--param", "2=0.5", "out.wav", "--double", "--param", "0=1"},
        {"block"}, {"double"}, &line, &error))
        << error;
    EXPECT_EQ(line.positional, (std::vector<std::string>{"in.wav", "out.wav"}));
    EXPECT_TRUE(line.Has("double"));
    ASSERT_EQ(line.params.size(), 2u);
    EXPECT_EQ(line.params[0].index, 2);
    EXPECT_FLOAT_EQ(line.params[0].value, 0.5f);
    EXPECT_EQ(line.params[1].index, 0);
    long block = 0;
    // Int takes the name, a minimum, a maximum and a default. The given 64 lies within 1..1024, so
    // it is returned.
    ASSERT_TRUE(line.Int("block", 1, 1024, 512, &block, &error));
    EXPECT_EQ(block, 64);
    double seconds = 0.0;
    // --seconds was never given, so Real succeeds and answers its default of 2.5 rather than
    // failing.
    ASSERT_TRUE(line.Real("seconds", 0.1, 10.0, 2.5, &seconds, &error));
    EXPECT_EQ(seconds, 2.5);
}

TEST(CommandLine, RejectsBadInput) {
    struct Case {
        std::vector<std::string> args;
    };
    // Each of these must fail with a message: an unknown option, a value option with nothing after
    // it, an index that is not a number, a setting without '=', a value above 1, a negative index,
    // a NaN value, and a number followed by stray characters.
    const Case cases[] = {
        {{"--unknown"}},        {{"--block"}},           {{"--param", "x=1"}},
        {{"--param", "1"}},     {{"--param", "1=2"}},    {{"--param", "-1=0.5"}},
        {{"--param", "1=nan"}}, {{"--param", "1=0.5x"}},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, {"block"}, {}, &line, &error)) << c.args[0];
        EXPECT_FALSE(error.empty());
    }
    CommandLine line;
    std::string error;
    // Parsing does not check the range of "0"; only Int does, against its minimum of 1.
    ASSERT_TRUE(ParseCommandLine({"--block", "0"}, {"block"}, {}, &line, &error));
    long block = 0;
    EXPECT_FALSE(line.Int("block", 1, 1024, 512, &block, &error));
}

TEST(CommandLine, SaysWhatIsWrongWithAParameterSetting) {
    const struct {
        const char* setting;
        const char* message;
    } cases[] = {
        {"0=abc", "--param 0=abc: the value 'abc' is not a number"},
        {"0=", "--param 0=: the value '' is not a number"},
        {"x=1", "--param x=1: the index 'x' is not a whole number"},
        {"0.5=1", "--param 0.5=1: the index '0.5' is not a whole number"},
        {"1", "--param wants INDEX=VALUE, got '1'"},
        {"1=2", "--param 1=2: index must be >= 0 and value within 0..1"},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        // This overload takes a whole option set. kInfoOptions accepts --param, so each setting is
        // refused for its own content. The empty value in "0=" is quoted as ''.
        EXPECT_FALSE(ParseCommandLine({"--param", c.setting}, kInfoOptions, &line, &error));
        EXPECT_EQ(error, c.message);
    }
    CommandLine line;
    std::string error;
    // kGenSignalOptions does not accept --param at all, so even a well-formed setting is refused.
    EXPECT_FALSE(ParseCommandLine({"--param", "0=1"}, kGenSignalOptions, &line, &error));
    EXPECT_EQ(error, "this command takes no --param");
}

// Each command's lines of the usage text name every option its parser takes,
// and every command of the usage text is one of these.
TEST(Usage, ListsEveryCommandWithEveryOption) {
    const struct {
        const char* command;
        const CommandOptions& options;
    } commands[] = {
        {"vsthost PLUGIN.so info", kInfoOptions},     {"vsthost PLUGIN.so render", kRenderOptions},
        {"vsthost PLUGIN.so chunk", kChunkOptions},   {"vsthost PLUGIN.so bench", kBenchOptions},
        {"vsthost PLUGIN.so editor", kEditorOptions}, {"vsthost PLUGIN.so window", kWindowOptions},
        {"vsthost gen-signal", kGenSignalOptions},
    };
    // The usage lines of each command: its own and the deeper indented ones
    // that continue it.
    std::vector<std::pair<std::string, std::string>> lines; // command line, its text
    // A line indented by two spaces that starts with "vsthost " opens an entry, keyed by the line
    // without its indent. A line indented by four spaces is appended to the last entry. Lines with
    // any other indent are ignored.
    std::istringstream usage(kUsage);
    for (std::string line; std::getline(usage, line);) {
        if (line.rfind("  vsthost ", 0) == 0)
            lines.push_back({line.substr(2), line});
        else if (line.rfind("    ", 0) == 0 && !lines.empty())
            lines.back().second += line;
    }
    size_t matched = 0;
    for (const auto& command : commands) {
        std::string text;
        for (const auto& line : lines)
            if (line.first.rfind(std::string(command.command) + " ", 0) == 0) {
                text += line.second;
                ++matched;
            }
        ASSERT_FALSE(text.empty()) << command.command;
        // Value options must appear as "[--name " followed by a placeholder, and switches as
        // "[--name]". "[--param I=V ...]" must appear exactly when the command's options accept
        // --param.
        for (const std::string& name : command.options.values)
            EXPECT_NE(text.find("[--" + name + " "), std::string::npos)
                << command.command << " --" << name;
        for (const std::string& name : command.options.switches)
            EXPECT_NE(text.find("[--" + name + "]"), std::string::npos)
                << command.command << " --" << name;
        EXPECT_EQ(text.find("[--param I=V ...]") != std::string::npos, command.options.params)
            << command.command;
    }
    // Every entry except the help line must match some command. An entry matched by two commands
    // would also make the count come out wrong.
    EXPECT_EQ(matched + 1, lines.size()) << kUsage; // and "vsthost --help"
    EXPECT_NE(std::string(kUsage).find("  vsthost --help\n"), std::string::npos);
}

TEST(TestSignal, IsDeterministicDistinctPerChannelAndBelowFullScale) {
    // Three seconds: every half-second level section appears in every channel.
    const auto a = MakeTestSignal(3, 144000, 48000.0);
    const auto b = MakeTestSignal(3, 144000, 48000.0);
    ASSERT_EQ(a.Channels(), 3);
    ASSERT_EQ(a.Frames(), 144000);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(a.ChannelVector(c), b.ChannelVector(c));
    EXPECT_NE(a.ChannelVector(0), a.ChannelVector(1));
    // A fourth argument of 99u must change the samples from those of the three-argument call.
    const auto other = MakeTestSignal(1, 144000, 48000.0, 99u);
    EXPECT_NE(other.ChannelVector(0), a.ChannelVector(0));
    for (int c = 0; c < 3; ++c) {
        const Levels levels = MeasureLevels(a.Channel(c), a.Frames());
        // The peak must lie between -3 and -1 dBFS: near full scale, but below it.
        EXPECT_LT(levels.peakDb, -1.0);
        EXPECT_GT(levels.peakDb, -3.0); // the loud section is there
        EXPECT_LT(levels.rmsDb, levels.peakDb);
    }
}

TEST(LevelMeter, SineSilenceAndNan) {
    std::vector<double> sine(48000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(2.0 * 3.14159265358979323846 * 1000.0 * i / 48000.0);
    const Levels levels = MeasureLevels(sine.data(), static_cast<int>(sine.size()));
    EXPECT_NEAR(levels.peakDb, 0.0, 1e-6);
    EXPECT_NEAR(levels.rmsDb, -3.0103, 1e-3);
    const std::vector<float> silence(100, 0.0f);
    // All-zero samples give -inf dB, and FormatDb prints this as "-inf".
    EXPECT_TRUE(std::isinf(MeasureLevels(silence.data(), 100).peakDb));
    EXPECT_EQ(FormatDb(MeasureLevels(silence.data(), 100).rmsDb), "-inf");
    // FormatDb rounds to two decimals.
    EXPECT_EQ(FormatDb(-6.0206), "-6.02");
    std::vector<float> broken(10, 0.5f);
    broken[3] = std::numeric_limits<float>::quiet_NaN();
    // A single NaN sample is enough to make the peak NaN, which is printed as "nan".
    EXPECT_EQ(FormatDb(MeasureLevels(broken.data(), 10).peakDb), "nan");
}

TEST(PlanarBuffer, PointersFollowCopies) {
    PlanarBuffer<float> a(2, 8);
    a.Channel(1)[3] = 1.5f;
    // The copy must rebuild its pointer table to point at its own channels, not at a's, and it
    // must carry the sample values across.
    PlanarBuffer<float> b = a;
    EXPECT_EQ(b.Pointers()[1], b.Channel(1));
    EXPECT_NE(b.Pointers()[1], a.Channel(1));
    EXPECT_EQ(b.Pointers()[1][3], 1.5f);
    // Even with zero channels, Pointers must not return null.
    PlanarBuffer<double> none(0, 16);
    EXPECT_NE(none.Pointers(), nullptr);
}

} // namespace
} // namespace tmx::host
