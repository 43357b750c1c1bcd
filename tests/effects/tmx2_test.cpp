// TMX-2 as a host sees it: description, parameters, life cycle, chunks, the
// Stereo and M/S paths and the channel link, through its AEffect. Every
// instance here has two channels.
#include "effects/stereo/tmx2_effect.h"
#include "effects/surround/tmx5_effect.h" // its slider table: a chunk TMX-2 refuses
#include "tests/effects/chunk_checks.h"
#include "tests/effects/handover_checks.h"
#include "tests/effects/plugin_host.h"
#include "tests/effects/settings_checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

using namespace vst2;
using tmx2::TSkarvelEffect;

namespace {

using Host = PluginHost<TSkarvelEffect>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The checksum of RenderSequence (handover_checks.h) rendered with every
// setting built before its write returned.
constexpr uint64_t kSynchronousRender = 0x53dc366b0bc77f3aull;

class Tmx2 : public ::testing::Test {
  protected:
    void SetUp() override { FakeHost::Reset(); }
};

} // namespace

TEST_F(Tmx2, DescriptionAndSliders) {
    Host host;
    ASSERT_NE(host.record, nullptr);
    EXPECT_EQ(host.record->uniqueID, 0x544D5832);
    EXPECT_EQ(host.record->numInputs, 2);
    EXPECT_EQ(host.record->numOutputs, 2);
    EXPECT_EQ(host.record->numParams, 10);
    EXPECT_EQ(host.Dispatch(effGetVendorVersion), 1002);
    EXPECT_EQ(Text(host, effGetEffectName), "Stereo Blended Bus Compactor");
    EXPECT_EQ(Text(host, effGetVendorString), "Quarry Lights");
    EXPECT_EQ(Text(host, effGetProductString), "TMX-2 Stereo Blended Bus Compactor");
    EXPECT_EQ(host.effect->programName, "TMX-2 Stereo Blended Bus Compactor");
    EXPECT_EQ(host.effect->editorWidth, 500);
    EXPECT_EQ(host.effect->editorHeight, 400);

    // clang-format off
    const struct {
        const char* name;
        double defaultValue, minimum, maximum, step;
    } expected[] = {
        {"Threshold", 0, -40, 0, 1},         {"Attack", 1, 0, 100, 1},
        {"Release", 500, 20, 5000, 1},       {"Ratio", 4, 1, 20, 1},
        {"Knee", 0, 0, 20, 1},               {"RMS/Peak Ratio", 0.5, 0, 1, 0.1},
        {"RMS Time", 0, -1, 1, 0.1},         {"Channel Processing", 0, 0, 1, 1},
        {"Channel Link", 0, 0, 100, 10},     {"Output", 0, -20, 20, 1},
    };
    // clang-format on
    TSkarvelEffect effect;
    ASSERT_EQ(effect.sliderDefs.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const SliderDef& def = effect.sliderDefs[static_cast<size_t>(i)];
        EXPECT_EQ(def.number, i + 1);
        EXPECT_EQ(def.name, expected[i].name);
        EXPECT_EQ(effect.sliders[i + 1], expected[i].defaultValue);
        EXPECT_EQ(def.minimum, expected[i].minimum);
        EXPECT_EQ(def.maximum, expected[i].maximum);
        EXPECT_EQ(def.step, expected[i].step);
        EXPECT_TRUE(def.label.empty() && def.path.empty() && def.bound == nullptr);
    }
    EXPECT_EQ(effect.sliderDefs[7].choices, (std::vector<std::string>{"Stereo", "M/S"}));
}

TEST_F(Tmx2, ParameterWrites) {
    Host host;
    TSkarvelEffect& e = *host.effect;
    EXPECT_EQ(Text(host, effGetParamDisplay, 7), "Stereo");
    host.SetParameter(7, 1.0f);
    EXPECT_EQ(Text(host, effGetParamDisplay, 7), "M/S");
    EXPECT_EQ(host.SettingsInForce().channelProcessing, 1.0);
    host.SetParameter(8, 0.37f);
    EXPECT_EQ(e.sliders[9], 40.0);
    EXPECT_EQ(Text(host, effGetParamDisplay, 8), "40.00");
    EXPECT_NEAR(host.SettingsInForce().channelLink, 0.4, 1e-12);
    EXPECT_NEAR(host.SettingsInForce().channelLinkComplement, 0.6, 1e-12);
    host.SetParameter(5, 0.44f);
    EXPECT_NEAR(e.sliders[6], 0.4, 1e-12);
    EXPECT_NEAR(host.SettingsInForce().detector.rmsWeight, 0.6, 1e-12);
    host.SetParameter(9, 0.75f);
    EXPECT_EQ(e.sliders[10], 10.0);
    host.SetParameter(9, 0.5f);
    EXPECT_EQ(e.sliders[10], 0.0);
    EXPECT_EQ(host.SettingsInForce().outputGain, 1.0);
    EXPECT_EQ(e.sliderCopy[9], 40.0);
}

TEST_F(Tmx2, LifeCycle) {
    Host host;
    TSkarvelEffect& e = *host.effect;
    EXPECT_EQ(e.gateOpenInterval, 12000.0);
    EXPECT_EQ(e.meterLayout.meterTop, 6.0);
    EXPECT_EQ(e.meterLayout.meterColumnX[2], 440.0);
    EXPECT_EQ(e.meterLayout.readoutCentreX[0], 416.0);
    EXPECT_EQ(e.meterLayout.readoutCentreX[1], 444.0);
    EXPECT_EQ(e.imageNames[2], "tmx2_gfx\\lr.png");

    std::vector<std::vector<double>> audio(2, Square(4800, 0.8));
    host.Process(audio);
    const double rmsPart = e.handOver.bank.rmsPart[0];
    EXPECT_GT(e.handOver.bank.meanSquare[0], 1.2);
    // A second resume: meanSquare and peakGain back to 1, rmsPart kept.
    host.Dispatch(effMainsChanged, 0, 0);
    host.Dispatch(effMainsChanged, 0, 1);
    host.Boundary();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e.handOver.bank.meanSquare[i], 1.0);
        EXPECT_EQ(e.handOver.bank.peakGain[i], 1.0);
    }
    EXPECT_EQ(e.handOver.bank.rmsPart[0], rmsPart);
    EXPECT_EQ(e.handOver.meters.rmsPart[0], rmsPart);
    EXPECT_EQ(e.handOver.meters.rmsWeight, 0.5);

    // Opening twice leaves one run's strings and the same four image names.
    host.Dispatch(effOpen);
    e.SetString(12345, "stale");
    host.Dispatch(effOpen);
    EXPECT_EQ(e.strings.size(), 7u);
    EXPECT_EQ(e.imageNames.size(), 4u);
    EXPECT_EQ(e.env.sampleRate, 0.0);
}

TEST_F(Tmx2, ChunkRestoresEverySlider) {
    Host host;
    const double values[] = {-1.5, 3, 450, 6, 7.5, 0.5, -0.5, 1, 13.5, 15};
    for (int n = 1; n <= 10; ++n)
        host.effect->sliders[n] = values[n - 1];
    const auto chunk = host.SaveChunk();
    ASSERT_EQ(chunk.size(), 260u);
    Host other;
    EXPECT_EQ(other.LoadChunk(chunk), 260);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(other.effect->sliders[n], values[n - 1]);
    EXPECT_EQ(other.SettingsInForce().tableKey.knee, 7.5);
    EXPECT_NEAR(other.SettingsInForce().channelLink, 0.135, 1e-12);
    std::vector<unsigned char> tooShort(chunk.begin(), chunk.begin() + 3);
    other.effect->sliders[1] = -9;
    EXPECT_EQ(other.LoadChunk(tooShort), 0);
    EXPECT_EQ(other.effect->sliders[1], -9.0);
}

TEST_F(Tmx2, ChunksSavedAtEveryExtremeLoadExactly) {
    chunk_checks::ExpectSavedChunksLoadExactly<TSkarvelEffect>(tmx2::kEditorLayout);
}

TEST_F(Tmx2, ChunksNoSaveCouldHaveMadeAreRefused) {
    chunk_checks::ExpectRefused<TSkarvelEffect>(
        chunk_checks::RefusedChunks(tmx2::kSliderTable, tmx2::kEditorLayout));
    chunk_checks::ExpectOtherEffectsChunksRefused<TSkarvelEffect>(tmx5::kSliderTable);
}

TEST_F(Tmx2, ChannelLinkExamples) {
    const struct {
        double link, in1, in2, out1, out2;
    } cases[] = {
        {1.0, 0.9, -0.1, 0.9, 0.9}, {1.0, -0.9, 0.1, 0.1, 0.1}, {0.5, 0.8, 0.2, 0.8, 0.5},
        {0.0, 0.8, 0.2, 0.8, 0.2},  {0.1, 0.8, 0.2, 0.8, 0.26},
    };
    for (const auto& c : cases) {
        double a = c.in1, b = c.in2;
        tmx2::ApplyChannelLink(a, b, c.link, 1.0 - c.link);
        EXPECT_NEAR(a, c.out1, 1e-12) << c.link;
        EXPECT_NEAR(b, c.out2, 1e-12) << c.link;
    }
}

TEST_F(Tmx2, StereoReducesTheLoudChannelOnly) {
    Host host;
    host.SetParameter(0, 0.5f); // Threshold -20
    host.SetParameter(6, 0.0f); // RMS Time -1
    const size_t frames = 48000 * 3;
    std::vector<std::vector<double>> audio = {Square(frames, 1.0), Square(frames, 0.02)};
    host.Process(audio);
    const tmx::GainTableView table = host.effect->gainTable.View();
    const double divisor =
        0.5 * tmx::LookupGain(3.16, 1.0, table) + 0.5 * tmx::LookupGain(1.0, 1.0, table);
    // Held peak 3.16 (+10 dB): 30 dB over, 22.5 dB off; peak 1.0: 15 dB off.
    EXPECT_NEAR(divisor, 0.5 * std::pow(10.0, 0.75 * 20.0 * std::log10(31.6) / 20.0) + 0.5 * 5.6234,
                0.001);
    EXPECT_NEAR(Db(PeakOf(audio[0], frames - 4800)), -Db(divisor), 0.05);
    EXPECT_NEAR(PeakOf(audio[1], frames - 4800), 0.02, 1e-6);

    // Full link: the quiet channel is reduced as much as the loud one (the
    // link takes the larger signed value, so both are positive here).
    Host linked;
    linked.SetParameter(0, 0.5f);
    linked.SetParameter(6, 0.0f);
    linked.SetParameter(8, 1.0f);
    std::vector<std::vector<double>> both = {std::vector<double>(frames, 1.0),
                                             std::vector<double>(frames, 0.02)};
    linked.Process(both);
    EXPECT_NEAR(Db(PeakOf(both[1], frames - 4800) / 0.02), -Db(divisor), 0.05);
}

TEST_F(Tmx2, MidSide) {
    // Identical channels: side is 0, its gate shuts and its divisor is 1;
    // both outputs are mid / divisor of channel 1.
    Host host;
    host.SetParameter(7, 1.0f);
    host.SetParameter(0, 0.5f);
    const size_t frames = 48000 * 2;
    std::vector<std::vector<double>> audio = {Square(frames, 1.0), Square(frames, 1.0)};
    host.Process(audio);
    const tmx::DetectorBank<2>& c = host.effect->handOver.bank;
    EXPECT_EQ(c.gateActive[1], 0.0);
    EXPECT_NEAR(c.gainDivisor[1], 1.0, 1e-6);
    EXPECT_EQ(audio[0].back(), audio[1].back());
    EXPECT_NEAR(std::fabs(audio[0].back()), 1.0 / c.gainDivisor[0], 1e-12);

    // Quiet material (both divisors 1): outputs are the inputs times the
    // output gain, whatever the side content.
    Host quiet;
    quiet.SetParameter(7, 1.0f);
    quiet.SetParameter(9, 0.75f); // +10 dB
    std::vector<std::vector<double>> in = {Square(4800, 0.01), Square(4800, -0.004, 30)};
    auto out = in;
    quiet.Process(out);
    for (size_t i = 0; i < 4800; ++i) {
        ASSERT_NEAR(out[0][i], in[0][i] * std::sqrt(10.0), 1e-9) << i;
        ASSERT_NEAR(out[1][i], in[1][i] * std::sqrt(10.0), 1e-9) << i;
    }
}

TEST_F(Tmx2, EveryLevelBelowTheTablesFirstEntryTakesItsGainSilenceToo) {
    // The table is over the absolute level and starts at -40 dBFS: with the
    // knee starting below that, every quieter level, silence included, gets
    // the entry's reduction o^2 / (o + knee) * (1 - 1 / ratio), o = dB from
    // the knee start up to -40 dBFS. Ratio 20:1, "RMS/Peak Ratio" 0.5.
    const struct {
        float threshold, knee; // host values
        double reductionDb;
    } cases[] = {
        {0.0f, 0.5f, 4.75},  // -40 dB, knee 10 dB
        {0.0f, 1.0f, 9.50},  // -40 dB, knee 20 dB
        {0.25f, 1.0f, 3.17}, // -30 dB, knee 20 dB
    };
    for (const auto& c : cases) {
        for (double level : {-50.0, -60.0, -80.0}) {
            Host host;
            host.SetParameter(0, c.threshold);
            host.SetParameter(3, 1.0f);
            host.SetParameter(4, c.knee);
            const double amplitude = std::pow(10.0, level / 20.0);
            std::vector<std::vector<double>> audio(2, Square(48000 * 8, amplitude));
            host.Process(audio); // the RMS path settles within a few seconds
            EXPECT_NEAR(Db(std::fabs(audio[0].back()) / amplitude), -c.reductionDb, 0.01)
                << c.threshold << " " << c.knee << " " << level;
        }
        // Silence: the gate shuts the peak path (divisor 1), the RMS path
        // holds the entry's gain, and the meters show their blend.
        Host host;
        host.SetParameter(0, c.threshold);
        host.SetParameter(3, 1.0f);
        host.SetParameter(4, c.knee);
        std::vector<std::vector<double>> silence(2, std::vector<double>(48000 * 8, 0.0));
        host.Process(silence);
        host.Boundary();
        EXPECT_EQ(PeakOf(silence[0], 0), 0.0);
        EXPECT_NEAR(Db(host.effect->handOver.meters.gainDivisor[0]),
                    Db(0.5 * std::pow(10.0, c.reductionDb / 20.0) + 0.5), 0.01)
            << c.threshold << " " << c.knee;
    }
}

TEST_F(Tmx2, RmsPeakRatioEndsAndTheFirstFrames) {
    for (float ratio : {0.0f, 0.5f, 1.0f}) {
        Host host;
        host.SetParameter(5, ratio);
        // Quiet signal: unity from the very first frame.
        std::vector<std::vector<double>> audio = {Square(40, 0.001), Square(40, 0.001)};
        const auto in = audio;
        host.Process(audio);
        for (size_t i = 0; i < 40; ++i)
            ASSERT_NEAR(audio[0][i], in[0][i], 1e-9) << ratio << i;
    }
    // Ratio 1: the divisor is the peak path alone; 0: the RMS path alone.
    for (float ratio : {0.0f, 1.0f}) {
        Host host;
        host.SetParameter(5, ratio);
        host.SetParameter(0, 0.5f);
        std::vector<std::vector<double>> audio = {Square(48000, 1.0), Square(48000, 1.0)};
        host.Process(audio);
        const tmx::ChannelDetector c = host.effect->handOver.bank.Channel(0);
        if (ratio == 1.0f)
            EXPECT_EQ(c.gainDivisor, c.peakGain);
        else
            EXPECT_EQ(c.gainDivisor, std::sqrt(c.meanSquare));
    }
}

TEST_F(Tmx2, BadInputGivesDefinedOutput) {
    for (float mode : {0.0f, 1.0f}) {
        Host a, b;
        a.SetParameter(7, mode);
        b.SetParameter(7, mode);
        a.SetParameter(8, 0.5f);
        b.SetParameter(8, 0.5f);
        std::vector<std::vector<double>> withNaN(2, std::vector<double>(4800)), reference;
        for (size_t i = 0; i < 4800; ++i) {
            withNaN[0][i] = 1.2 * std::sin(0.02 * i);
            withNaN[1][i] = 0.7 * std::sin(0.031 * i);
        }
        reference = withNaN;
        withNaN[0][777] = kNaN;
        withNaN[1][777] = kNaN;
        reference[0][777] = reference[1][777] = 0.0;
        a.Process(withNaN);
        b.Process(reference);
        for (size_t i = 0; i < 4800; ++i) {
            if (i == 777) {
                ASSERT_TRUE(std::isnan(withNaN[0][i]) && std::isnan(withNaN[1][i]));
                continue;
            }
            ASSERT_EQ(withNaN[0][i], reference[0][i]) << mode << " " << i;
            ASSERT_EQ(withNaN[1][i], reference[1][i]) << mode << " " << i;
        }
        std::vector<std::vector<double>> extreme(2, std::vector<double>(4800, 0.3));
        extreme[0][5] = std::numeric_limits<double>::infinity();
        extreme[1][5] = -std::numeric_limits<double>::infinity();
        extreme[0][9] = 1e308;
        extreme[1][9] = 1e308;
        a.Process(extreme);
        for (size_t i = 10; i < 4800; ++i)
            ASSERT_TRUE(std::isfinite(extreme[0][i]) && std::isfinite(extreme[1][i])) << i;
    }
}

TEST_F(Tmx2, WritersAndAudioOnTwoThreads) {
    // A host thread sets parameters, saves and restores chunks and recomputes
    // while the audio thread processes; the audio must stay finite and the
    // meters readable. Run under ThreadSanitizer this checks the hand-over.
    Host host;
    host.SetParameter(0, 0.5f);
    const auto saved = host.SaveChunk();
    // The first restore runs OnInit, which asks the host for its tempo; the
    // test host records requests without a lock, so that one runs here.
    host.LoadChunk(saved);
    std::atomic<bool> audioDone{false};
    std::thread writer([&] {
        uint32_t seed = 1;
        int round = 0;
        while (!audioDone.load()) {
            seed = seed * 1664525u + 1013904223u;
            host.SetParameter(static_cast<int>(seed % 10),
                              static_cast<float>((seed >> 8) % 1001) / 1000.0f);
            if (++round % 16 == 0) host.LoadChunk(saved);
            if (round % 16 == 8) host.effect->UpdateParameters();
            if (round % 32 == 4) host.SaveChunk();
            (void)host.effect->handOver.meters.gainDivisor[0].Get();
        }
    });
    std::vector<std::vector<double>> audio = {Square(512, 0.9), Square(512, -0.4, 20)};
    bool finite = true;
    for (int block = 0; block < 400; ++block) {
        auto buffers = audio;
        host.Process(buffers);
        for (const auto& channel : buffers)
            for (double x : channel)
                finite = finite && std::isfinite(x);
    }
    audioDone = true;
    writer.join();
    EXPECT_TRUE(finite);
}

// With an "RMS/Peak Ratio" beyond 0..1 in its slider (no chunk brings one in,
// so it is set directly) the detector still blends the two paths, so the
// divisor stays positive: no sample changes sign and none grows (output gain
// 0 dB).
TEST_F(Tmx2, BlendBeyondItsRangeStillDivides) {
    Host host;
    host.effect->sliders[1] = -40.0; // Threshold
    host.effect->sliders[4] = 20.0;  // Ratio
    host.effect->sliders[6] = 3.0;   // RMS/Peak Ratio, far beyond its range
    host.effect->OnSlider();
    std::vector<std::vector<double>> audio(2, std::vector<double>(48000));
    for (size_t i = 0; i < audio[0].size(); ++i) {
        const double level = (i / 4800) % 2 ? 0.05 : 1.5; // loud and quiet turns
        audio[0][i] = level * std::sin(0.05 * i);
        audio[1][i] = level * std::sin(0.07 * i);
    }
    const auto input = audio;
    host.Process(audio);
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < audio[0].size(); ++i) {
            ASSERT_TRUE(std::isfinite(audio[c][i])) << i;
            ASSERT_GE(audio[c][i] * input[c][i], 0.0) << c << " " << i;
            ASSERT_LE(std::fabs(audio[c][i]), std::fabs(input[c][i]) + 1e-12) << c << " " << i;
        }
}

// A slider may hold a value past its range (fuzz/corpus/tmx2_chunk/fault-output-1e30-db
// was such a chunk): an output of 1e30 dB would make the make-up gain infinite
// and every sample with it, so the output level is held to its slider's range
// (-20 .. 20 dB).
TEST_F(Tmx2, OutputFarOutOfRangePlaysFiniteAudio) {
    ExpectFiniteWithOutputFarOutOfRange<TSkarvelEffect>(10);
}

// With the RMS/peak ratio at 1 the RMS part is 0; switched to 0 between two
// RMS updates (blocks of 512 frames end between two, one every 10th frame),
// the peak part must not become 0 as well, or the block's first frames would
// be divided by 0. The three-thread stress test (tests/stress/) makes such
// switches at random.
TEST_F(Tmx2, RmsPeakRatioFromOneToZeroMidUpdateStaysFinite) {
    ExpectFiniteAfterBlendSwitch<TSkarvelEffect>(5);
}

TEST_F(Tmx2, RenderIsTheSameWhateverTheHostAnswersAndOtherThreadsDo) {
    ExpectRenderIndependentOfThreadTiming<TSkarvelEffect>(3, 4, kSynchronousRender);
}

TEST_F(Tmx2, OverlappingWritesEndAsTheSlidersSay) {
    ExpectOverlappingWritesEndAsTheSlidersSay<TSkarvelEffect>(3, 4);
}

TEST_F(Tmx2, RestoringTheCurrentStateDuringPlaybackChangesNoSample) {
    ExpectRestoreMidStreamChangesNothing<TSkarvelEffect>(0, 3); // threshold, ratio
}

// Names are cut to 16 characters, labels and displays to 24, each with its
// terminator inside the buffer the host allows and nothing written after it.
TEST_F(Tmx2, ParameterTextsFitTheBuffersHostsAllow) {
    Host host;
    // A display of 34 characters; no host write or chunk brings such a value in.
    host.effect->sliders[tmx2::kOutput] = 1e30f;
    const struct {
        int32 opcode;
        int32 index;
        int size;
        const char* expected;
    } cases[] = {
        {effGetParamName, 7, kParamNameLen, "Channel Processi"}, // "Channel Processing"
        {effGetParamName, 8, kParamNameLen, "Channel Link"},
        {effGetParamName, 5, kParamNameLen, "RMS/Peak Ratio"},
        {effGetParamDisplay, 9, kParamDisplayLen, "100000001504746621987668"},
        {effGetParamDisplay, 7, kParamDisplayLen, "Stereo"},
        {effGetParamLabel, 0, kParamLabelLen, ""},
    };
    for (const auto& c : cases) {
        unsigned char buffer[64];
        std::memset(buffer, 0x5A, sizeof buffer);
        host.Dispatch(c.opcode, c.index, 0, buffer);
        EXPECT_STREQ(reinterpret_cast<char*>(buffer), c.expected) << c.opcode << " " << c.index;
        for (int i = c.size; i < static_cast<int>(sizeof buffer); ++i)
            ASSERT_EQ(buffer[i], 0x5A) << "wrote past " << c.size << " bytes";
    }
    VstParameterProperties properties;
    ASSERT_EQ(host.Dispatch(effGetParameterProperties, 7, 0, &properties), 1);
    EXPECT_STREQ(properties.label, "Channel Processing");
    EXPECT_EQ(properties.flags, kVstParameterIsSwitch | kVstParameterUsesFloatStep);
    ASSERT_EQ(host.Dispatch(effGetParameterProperties, 3, 0, &properties), 1); // Ratio 1..20
    EXPECT_EQ(properties.flags, kVstParameterUsesFloatStep);
    EXPECT_FLOAT_EQ(properties.stepFloat, 1.0f / 19.0f);
    EXPECT_FLOAT_EQ(properties.largeStepFloat, 10.0f / 19.0f);
}

TEST_F(Tmx2, EverySliderReachesTheSettingsAndEveryByteOfThemIsWritten) {
    ExpectEverySliderReachesTheSettings<TSkarvelEffect>(tmx2::kSliderTable);
    ExpectEveryByteOfTheSettingsWritten<TSkarvelEffect>(tmx2::kSliderTable);
}
