// The vsthost binary run as a user runs it, against the fake plug-in.
#include "effects/common/dsp/simd_path.h"
#include "planar_buffer.h"
#include "run_vsthost.h"
#include "scratch_folder.h"
#include "test_signal.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tmx::host {
namespace {

// Each test gets its own scratch folder from ScratchFolderTest, and File() names paths inside it.
class VsthostTool : public ScratchFolderTest {};

TEST_F(VsthostTool, InfoDescribesThePlugin) {
    const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "info"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The second parameter's name is longer than the tool's limit, so the tool appends a note
    // giving the name's size and the limit.
    for (const char* expected :
         {"effect name:  Fake Gain\n", "vendor:       tmx tests\n",
          "product:      Fake Gain Fixture\n", "vendor ver:   4321\n",
          "unique id:    1415998309 'Tfke'\n", "inputs:       2\n", "outputs:      2\n",
          "flags:        0x00001031 HasEditor CanReplacing ProgramChunks CanDoubleReplacing\n",
          "delay:        7\n", "parameters:   3\n",
          "param 0: name \"Gain\" long \"Gain\" display \"0.00\" label \"dB\" value 0.500000\n",
          "param 1: name \"MixAmountOfTheDryPath\" long \"Dry/Wet Mix Amount\" display \"100%\" "
          "label \"\" "
          "value 1.000000 [name: 22 bytes > 17]\n"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
}

// A name without a slash is the file in the current folder, as a user in the
// plug-in's folder means it, never a library the loader's search would find.
TEST_F(VsthostTool, TakesABareNameAsTheFileInTheCurrentFolder) {
    const std::filesystem::path plugin(TMX_PLUGIN_PATH);
    const std::string name = plugin.filename().string();
    // The tool runs from the plug-in's own folder and is given only the file name.
    const RunResult run = RunVsthost({name, "info"}, plugin.parent_path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("plugin:       " + name + "\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("effect name:  Fake Gain\n"), std::string::npos) << run.output;

    // The C library is on the loader's path but not in this folder.
    const RunResult elsewhere = RunVsthost({"libc.so.6", "info"}, dir.string());
    EXPECT_EQ(elsewhere.exitCode, 1) << elsewhere.output;
    EXPECT_NE(elsewhere.output.find("vsthost: error: cannot load libc.so.6: "), std::string::npos)
        << elsewhere.output;
}

TEST_F(VsthostTool, FailsCleanlyOnBadLibraries) {
    // Each library path must make the tool exit with 1 and print an error line, not crash.
    for (const std::string& path :
         {std::string("/nonexistent/plugin.so"), std::string(FAKE_NO_ENTRY_PATH),
          std::string(FAKE_NULL_ENTRY_PATH)}) {
        const RunResult run = RunVsthost({path, "info"});
        EXPECT_EQ(run.exitCode, 1) << path << "\n" << run.output;
        EXPECT_NE(run.output.find("vsthost: error: "), std::string::npos) << run.output;
    }
}

TEST_F(VsthostTool, FailsCleanlyOnBadArguments) {
    // These cases are: no words at all, a plug-in with no command, an unknown command, index 7 on
    // a plug-in that has three parameters, a missing input file, render with only one file, zero
    // runs, and a missing chunk file.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {TMX_PLUGIN_PATH},
        {TMX_PLUGIN_PATH, "dance"},
        {TMX_PLUGIN_PATH, "info", "--param", "7=0.5"},
        {TMX_PLUGIN_PATH, "render", File("missing.wav"), File("out.wav")},
        {TMX_PLUGIN_PATH, "render", "only-one.wav"},
        {TMX_PLUGIN_PATH, "bench", "--runs", "0"},
        {TMX_PLUGIN_PATH, "chunk", "load", File("missing.chunk")},
    };
    for (const auto& words : cases) {
        const RunResult run = RunVsthost(words);
        EXPECT_EQ(run.exitCode, 1) << run.output;
    }
    const RunResult notNumber = RunVsthost({TMX_PLUGIN_PATH, "info", "--param", "0=abc"});
    EXPECT_EQ(notNumber.exitCode, 1);
    // The parser's message reaches the user word for word, after the "vsthost: error: " prefix.
    EXPECT_EQ(notNumber.output, "vsthost: error: --param 0=abc: the value 'abc' is not a number\n");
    const RunResult noParam = RunVsthost({"gen-signal", File("a.wav"), "--param", "0=1"});
    EXPECT_EQ(noParam.exitCode, 1);
    EXPECT_EQ(noParam.output, "vsthost: error: this command takes no --param\n");
}

TEST_F(VsthostTool, RendersThroughThePlugin) {
    // 0.5 seconds at 44100 Hz is 22050 frames.
    const RunResult gen = RunVsthost(
        {"gen-signal", File("in.wav"), "--channels", "2", "--seconds", "0.5", "--rate", "44100"});
    ASSERT_EQ(gen.exitCode, 0) << gen.output;
    // 22050 frames do not divide evenly into blocks of 100, so the last block is a short one.
    const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "render", File("in.wav"), File("out.wav"),
                                      "--param", "0=0.25", "--block", "100"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("rendered 22050 frames at 44100 Hz, block 100, float, 2 in -> 2 out"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("out 2: peak "), std::string::npos) << run.output;

    AudioFile in, out;
    std::string error;
    ASSERT_TRUE(ReadAudioFile(File("in.wav"), &in, &error)) << error;
    ASSERT_TRUE(ReadAudioFile(File("out.wav"), &out, &error)) << error;
    EXPECT_EQ(out.sampleRate, 44100);
    ASSERT_EQ(out.audio.Channels(), 2);
    ASSERT_EQ(out.audio.Frames(), in.audio.Frames());
    const auto expected = MakeTestSignal(2, 22050, 44100.0);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.audio.Frames(); ++i) {
            // gen-signal must write the three-argument MakeTestSignal samples, rounded to float.
            ASSERT_EQ(in.audio.Channel(c)[i], static_cast<float>(expected.Channel(c)[i]));
            // Parameter 0 at 0.25 halves each sample exactly. This agrees with the other tests:
            // 0.5 shows "0.00" dB, and 0.125 shows -12.04 dB, which is a factor of 0.25.
            ASSERT_EQ(out.audio.Channel(c)[i], static_cast<float>(in.audio.Channel(c)[i]) * 0.5f)
                << c << " " << i;
        }
}

TEST_F(VsthostTool, RefusesAChannelCountThatDiffersFromTheInputs) {
    // Both one-channel and three-channel files must be refused by a plug-in with two inputs when
    // --remix is not given.
    for (const char* channels : {"1", "3"}) {
        ASSERT_EQ(
            RunVsthost({"gen-signal", File("in.wav"), "--channels", channels, "--seconds", "0.1"})
                .exitCode,
            0);
        const RunResult run =
            RunVsthost({TMX_PLUGIN_PATH, "render", File("in.wav"), File("out.wav")});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The count reads "1 channel" in the singular and "3 channels" in the plural.
        const std::string has = std::string(channels) == "1" ? "1 channel" : "3 channels";
        EXPECT_NE(run.output.find(" has " + has + " but the plug-in takes 2; give --remix"),
                  std::string::npos)
            << run.output;
        // The refusal happens before the output file is created.
        EXPECT_FALSE(std::filesystem::exists(File("out.wav")));
    }
}

std::string Contents(const std::string& path) {
    // Returns an empty string when the file cannot be opened.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The output named as the input, by the same words or by another path to the
// same file, is refused before anything is written: the input stays as it was.
TEST_F(VsthostTool, RefusesToWriteOverItsInput) {
    ASSERT_EQ(RunVsthost({"gen-signal", File("in.wav"), "--seconds", "0.1"}).exitCode, 0);
    const std::string original = Contents(File("in.wav"));
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_hard_link(dir / "in.wav", dir / "hard.wav");
    std::filesystem::create_symlink(dir / "in.wav", dir / "soft.wav");
    struct Case {
        std::string output, folder;
    };
    // These are six names for one file: its full path, a path through sub/.., a bare name and a
    // ./sub/.. name resolved in the scratch folder as the current folder, a hard link, and a
    // symbolic link.
    const Case cases[] = {
        {File("in.wav"), ""},     {(dir / "sub" / ".." / "in.wav").string(), ""},
        {"in.wav", dir.string()}, {"./sub/../in.wav", dir.string()},
        {File("hard.wav"), ""},   {File("soft.wav"), ""},
    };
    for (const Case& c : cases) {
        const RunResult run =
            RunVsthost({TMX_PLUGIN_PATH, "render", File("in.wav"), c.output}, c.folder);
        EXPECT_EQ(run.exitCode, 1) << c.output << "\n" << run.output;
        // The message repeats the output name exactly as the user wrote it.
        EXPECT_EQ(run.output, "vsthost: error: " + c.output +
                                  " is the input file; the output needs a file of its own\n");
        EXPECT_EQ(Contents(File("in.wav")), original) << c.output;
    }
}

// A file cut short of what its header promises renders as far as it goes
// (exit code 0: the output is whole for the input there is) and says so.
TEST_F(VsthostTool, WarnsWhenTheInputEndsBeforeItsHeaderSays) {
    const struct {
        size_t cutBytes;
        // With --seconds 0.1 and no --rate, the header promises 4800 frames. Cutting 6403 bytes
        // leaves 38400 - 6403 = 31997 bytes, which is 3999 whole frames plus 5 stray bytes that
        // are not rendered.
        int framesLeft; // 4800 promised, 8 bytes a frame
    } cases[] = {{0, 4800}, {8, 4799}, {6400, 4000}, {6403, 3999}, {38400, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(RunVsthost({"gen-signal", File("in.wav"), "--seconds", "0.1"}).exitCode, 0);
        const auto size = std::filesystem::file_size(File("in.wav"));
        // The expected counts treat every byte cut from the end as sample data.
        std::filesystem::resize_file(File("in.wav"), size - c.cutBytes);
        const RunResult run =
            RunVsthost({TMX_PLUGIN_PATH, "render", File("in.wav"), File("out.wav")});
        ASSERT_EQ(run.exitCode, 0) << c.cutBytes << "\n" << run.output;
        const std::string warning = "vsthost: warning: " + File("in.wav") +
                                    " ends early: its header promises 4800 frames, the file "
                                    "holds " +
                                    std::to_string(c.framesLeft) + "; rendering those\n";
        // An uncut file must produce no warning of any kind.
        if (c.framesLeft < 4800) {
            EXPECT_NE(run.output.find(warning), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
        }
        EXPECT_NE(run.output.find("rendered " + std::to_string(c.framesLeft) + " frames"),
                  std::string::npos)
            << run.output;
        AudioFile out;
        std::string error;
        ASSERT_TRUE(ReadAudioFile(File("out.wav"), &out, &error)) << error;
        // The output holds exactly the frames that were rendered, even when that is 0.
        EXPECT_EQ(out.audio.Frames(), c.framesLeft);
    }
}

// TMX_SIMD_PATH in any letter case caps the detectors' path, and the tool says
// which path they take; a value they do not know is named in a warning.
TEST_F(VsthostTool, SaysWhichDetectorPathTheEnvironmentLeaves) {
    // SupportedSimdPath is read while the variable is unset, so it gives the widest path with no
    // cap; the next line asserts that the variable is unset.
    const SimdPath widest = SupportedSimdPath(); // unset in this process
    ASSERT_EQ(SimdPathCapSetting(), nullptr);
    // Picks the lower of the cap and the widest path by enum order, so "AVX2" on a machine without
    // AVX2 still leaves the widest path it has.
    const auto narrower = [widest](SimdPath cap) {
        return static_cast<int>(cap) < static_cast<int>(widest) ? cap : widest;
    };
    const struct {
        const char* setting;
        SimdPath path;
        bool known;
    } cases[] = {
        {"sse2", SimdPath::kSse2, true},
        {"SSE2", SimdPath::kSse2, true},
        {"AVX2", narrower(SimdPath::kAvx2), true},
        {"Avx2", narrower(SimdPath::kAvx2), true},
        {"AVX-512", widest, true},
        {"avx3", widest, false},
    };
    for (const auto& c : cases) {
        // The child started by popen inherits this process's environment. Unsetting the variable
        // right after the run keeps later cases and tests uncapped.
        ASSERT_EQ(setenv("TMX_SIMD_PATH", c.setting, 1), 0);
        const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "bench", "--seconds", "0.02"});
        unsetenv("TMX_SIMD_PATH");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Even for an unknown setting, the path line is printed and names the setting as the user
        // gave it.
        EXPECT_NE(run.output.find(std::string("detector path: ") + SimdPathName(c.path) +
                                  " (TMX_SIMD_PATH=" + c.setting + ")\n"),
                  std::string::npos)
            << c.setting << "\n"
            << run.output;
        EXPECT_EQ(run.output.find("vsthost: warning: TMX_SIMD_PATH=" + std::string(c.setting) +
                                  " is not a detector path") != std::string::npos,
                  !c.known)
            << c.setting << "\n"
            << run.output;
    }
    // Unset, or set to nothing (as `TMX_SIMD_PATH= command` does): no cap, no word.
    for (const char* setting : {static_cast<const char*>(nullptr), ""}) {
        // nullptr stands for the variable being unset; the empty string sets it to nothing. Both
        // must leave the output silent.
        if (setting != nullptr) {
            ASSERT_EQ(setenv("TMX_SIMD_PATH", setting, 1), 0);
        }
        const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "bench", "--seconds", "0.02"});
        unsetenv("TMX_SIMD_PATH");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("detector path"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    }
}

TEST_F(VsthostTool, MapsFileChannelsToPluginInputs) {
    ASSERT_EQ(RunVsthost({"gen-signal", File("mono.wav"), "--channels", "1", "--seconds", "0.1"})
                  .exitCode,
              0);
    ASSERT_EQ(RunVsthost({"gen-signal", File("three.wav"), "--channels", "3", "--seconds", "0.1"})
                  .exitCode,
              0);
    for (const char* name : {"mono", "three"}) {
        // With --remix, a mono file feeds input 0 and leaves input 1 silent, while a three-channel
        // file feeds its first two channels.
        const RunResult run =
            RunVsthost({TMX_PLUGIN_PATH, "render", File(std::string(name) + ".wav"),
                        File("out.wav"), "--double", "--remix"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        AudioFile in, out;
        std::string error;
        ASSERT_TRUE(ReadAudioFile(File(std::string(name) + ".wav"), &in, &error));
        ASSERT_TRUE(ReadAudioFile(File("out.wav"), &out, &error));
        ASSERT_EQ(out.audio.Channels(), 2);
        for (int i = 0; i < out.audio.Frames(); ++i) {
            // Parameter 0 is at its default of 0.5, which the info test shows as 0.00 dB, so the
            // output must equal the input exactly.
            ASSERT_EQ(out.audio.Channel(0)[i], in.audio.Channel(0)[i]); // unity gain
            ASSERT_EQ(out.audio.Channel(1)[i],
                      in.audio.Channels() > 1 ? in.audio.Channel(1)[i] : 0.0);
        }
    }
}

// Reads the little-endian field of `size` bytes at `offset`.
uint32_t Field(const std::string& bytes, size_t offset, int size) {
    uint32_t value = 0;
    // Starting from the highest byte, each byte is shifted in below the earlier ones. For example,
    // bytes 0x10 0x00 at the offset, with size 2, give 16.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + size_t(i)));
    return value;
}

TEST_F(VsthostTool, WritesWavFilesThatReadersTakeWithoutWarnings) {
    struct Case {
        int channels;
        uint32_t formatTag, fmtBytes;
    };
    // This asks the shell whether sox exists. Without sox, the header checks still run.
    const bool haveSox = std::system("command -v sox >/dev/null 2>&1") == 0;
    // One and two channels must use format tag 3 with an 18-byte fmt chunk. Three or more channels
    // must use tag 0xFFFE with a 42-byte fmt chunk.
    for (const Case& c : {Case{1, 3, 18}, Case{2, 3, 18}, Case{3, 0xFFFE, 42}, Case{6, 0xFFFE, 42},
                          Case{8, 0xFFFE, 42}}) {
        SCOPED_TRACE(c.channels);
        const std::string path = File("out.wav");
        ASSERT_EQ(RunVsthost({"gen-signal", path, "--channels", std::to_string(c.channels),
                              "--seconds", "0.01"})
                      .exitCode,
                  0);
        std::ifstream stream(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)),
                                std::istreambuf_iterator<char>());
        // The file must hold at least the 12-byte RIFF header, the 8-byte fmt header and its body,
        // a 12-byte fact chunk and the 8-byte data header.
        ASSERT_GT(bytes.size(), 12 + 8 + c.fmtBytes + 12 + 8);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The RIFF size counts every byte after its own first 8.
        EXPECT_EQ(Field(bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Field(bytes, 16, 4), c.fmtBytes);
        EXPECT_EQ(Field(bytes, 20, 2), c.formatTag);
        EXPECT_EQ(Field(bytes, 22, 2), uint32_t(c.channels));
        EXPECT_EQ(Field(bytes, 36, 2), c.fmtBytes - 18); // extension size
        if (c.formatTag == 0xFFFE) {
            EXPECT_EQ(Field(bytes, 44, 2), 3u); // IEEE float inside
        }
        // The fact chunk follows fmt at 12 + 8 + fmtBytes, so at offset 38 for an 18-byte fmt.
        const size_t fact = 20 + c.fmtBytes;
        EXPECT_EQ(bytes.substr(fact, 4), "fact");
        // 0.01 seconds at the default 48000 Hz is 480 frames. Each sample takes 4 bytes, so the
        // data size is 480 * 4 * channels.
        EXPECT_EQ(Field(bytes, fact + 8, 4), 480u); // frames
        EXPECT_EQ(bytes.substr(fact + 12, 4), "data");
        EXPECT_EQ(Field(bytes, fact + 16, 4), 480u * 4u * uint32_t(c.channels));

        AudioFile read;
        std::string error;
        ASSERT_TRUE(ReadAudioFile(path, &read, &error)) << error;
        EXPECT_EQ(read.audio.Channels(), c.channels);
        EXPECT_EQ(read.audio.Frames(), 480);
        if (haveSox) {
            // sox reads the whole file for its statistics and would print any complaint about the
            // header as a line containing "WARN".
            const std::string command = "sox " + Quote(path) + " -n stat 2>&1";
            FILE* pipe = popen(command.c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            std::string said;
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                said += buffer;
            EXPECT_EQ(pclose(pipe), 0) << said;
            EXPECT_EQ(said.find("WARN"), std::string::npos) << said;
            EXPECT_NE(said.find("Samples read:"), std::string::npos) << said;
        }
    }
    // The skip comes after all the header checks, so the result still shows that sox was missing.
    if (!haveSox) GTEST_SKIP() << "sox is not installed; the headers were checked";
}

TEST_F(VsthostTool, ChunkSaveThenLoad) {
    const RunResult save = RunVsthost({TMX_PLUGIN_PATH, "chunk", "save", File("state.chunk"),
                                       "--param", "0=0.125", "--param", "1=0.5"});
    ASSERT_EQ(save.exitCode, 0) << save.output;
    // The saved chunk must be 16 bytes, and the file on disk must be exactly that size.
    EXPECT_NE(save.output.find("saved 16 bytes (bank chunk)"), std::string::npos) << save.output;
    EXPECT_EQ(std::filesystem::file_size(File("state.chunk")), 16u);
    const RunResult load = RunVsthost({TMX_PLUGIN_PATH, "chunk", "load", File("state.chunk")});
    ASSERT_EQ(load.exitCode, 0) << load.output;
    // The tool prints the number the plug-in answered. This plug-in answers 1, while the chunk
    // tool test expects 260 from other plug-ins.
    EXPECT_NE(load.output.find("plug-in answered 1\n"), std::string::npos) << load.output;
    EXPECT_NE(load.output.find("display \"-12.04\" label \"dB\" value 0.125000"), std::string::npos)
        << load.output;
    EXPECT_NE(load.output.find("value 0.500000"), std::string::npos) << load.output;

    // A chunk the plug-in answers 0 to (this one refuses a wrong marker).
    std::ofstream(File("wrong.chunk"), std::ios::binary) << "not a chunk of ours";
    const RunResult refused = RunVsthost({TMX_PLUGIN_PATH, "chunk", "load", File("wrong.chunk")});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_EQ(refused.output, "vsthost: error: the plug-in refused the chunk in " +
                                  File("wrong.chunk") + " (19 bytes; it answered 0)\n");
}

// A count of one names one thing: a file of one channel and one frame made,
// refused for its channel count and rendered, one frame promised by a file
// that holds none, a chunk of one byte refused, a bench of one run.
TEST_F(VsthostTool, CountsOneInTheSingular) {
    const std::string one = File("one.wav"), cut = File("cut.wav"), out = File("out.wav");
    // 0.001 seconds at 1000 Hz is a single frame. With the default of two float channels that
    // frame is 8 bytes, so the cut leaves a header that promises 1 frame and a file that holds
    // none.
    ASSERT_EQ(RunVsthost({"gen-signal", cut, "--seconds", "0.001", "--rate", "1000"}).exitCode, 0);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 8); // its frame
    std::ofstream(File("byte.chunk"), std::ios::binary) << "x";

    const struct {
        std::vector<std::string> words;
        int exitCode;
        std::string said;
    } cases[] = {
        {{"gen-signal", one, "--channels", "1", "--seconds", "0.001", "--rate", "1000"},
         0,
         "wrote " + one + ": 1 channel, 1 frame at 1000 Hz\n"},
        {{TMX_PLUGIN_PATH, "render", one, out}, 1, " has 1 channel but the plug-in takes 2;"},
        {{TMX_PLUGIN_PATH, "render", one, out, "--remix"},
         0,
         "rendered 1 frame at 1000 Hz, block 512, float, 1 in -> 2 out\n"},
        {{TMX_PLUGIN_PATH, "render", cut, out},
         0,
         "its header promises 1 frame, the file holds 0; rendering those\n"},
        {{TMX_PLUGIN_PATH, "chunk", "load", File("byte.chunk")}, 1, "(1 byte; it answered 0)\n"},
        {{TMX_PLUGIN_PATH, "bench", "--seconds", "0.01", "--runs", "1"}, 0, ", float, 1 run\n"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunVsthost(c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.said << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.said << "\n" << run.output;
    }
}

TEST_F(VsthostTool, BenchPrintsMedian) {
    // The bench must print its settings, one line per run and a median, and express speed both as
    // time per frame and channel and as a multiple of realtime.
    const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "bench", "--seconds", "0.2", "--runs", "3",
                                      "--block", "256", "--rate", "48000"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("bench: 2 in, 2 out, 48000 Hz, block 256, 0.20 s, float, 3 runs"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("run 3: "), std::string::npos);
    EXPECT_NE(run.output.find("median: "), std::string::npos);
    EXPECT_NE(run.output.find("ns/frame/channel, realtime x"), std::string::npos);
    // The default run count must also work with --double.
    EXPECT_EQ(RunVsthost({TMX_PLUGIN_PATH, "bench", "--seconds", "0.05", "--double"}).exitCode, 0);
}

} // namespace
} // namespace tmx::host
