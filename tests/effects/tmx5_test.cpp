// TMX-5 as a host sees it: description, parameters, life cycle, chunks, block
// hook and audio, through its AEffect. Every instance here has six channels.
#include "effects/stereo/tmx2_effect.h" // its slider table: a chunk TMX-5 refuses
#include "effects/surround/tmx5_effect.h"
#include "tests/effects/chunk_checks.h"
#include "tests/effects/handover_checks.h"
#include "tests/effects/plugin_host.h"
#include "tests/effects/settings_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vst2;
using tmx5::TSkarvelEffect;

namespace {

using Host = PluginHost<TSkarvelEffect>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The checksum of RenderSequence (handover_checks.h) rendered with every
// setting built before its write returned.
constexpr uint64_t kSynchronousRender = 0xc0c6f9238c3747bcull;
constexpr double kInf = std::numeric_limits<double>::infinity();

class Tmx5 : public ::testing::Test {
  protected:
    void SetUp() override { FakeHost::Reset(); }
};

} // namespace

TEST_F(Tmx5, Description) {
    Host host;
    ASSERT_NE(host.record, nullptr);
    EXPECT_EQ(host.record->uniqueID, 0x544D5835);
    EXPECT_EQ(host.record->numInputs, 6);
    EXPECT_EQ(host.record->numOutputs, 6);
    EXPECT_EQ(host.record->numParams, 15);
    EXPECT_EQ(host.Dispatch(effGetVendorVersion), 1002);
    EXPECT_EQ(Text(host, effGetEffectName), "5.1 Blended Bus Compactor");
    EXPECT_EQ(Text(host, effGetVendorString), "Quarry Lights");
    EXPECT_EQ(Text(host, effGetProductString), "TMX-5 5.1 Blended Bus Compactor");
    EXPECT_EQ(host.effect->programName, "TMX-5 5.1 Blended Bus Compactor");
    EXPECT_EQ(host.effect->editorWidth, 590);
    EXPECT_EQ(host.effect->editorHeight, 450);
}

TEST_F(Tmx5, SliderDefinitions) {
    // clang-format off
    const struct {
        int number;
        const char* name;
        double defaultValue, minimum, maximum, step;
    } expected[] = {
        {1, "Threshold L/R", 0, -40, 0, 1},  {2, "Threshold C", 0, -40, 0, 1},
        {3, "Threshold LFE", 0, -40, 0, 1},  {4, "Threshold Ls/Rs", 0, -40, 0, 1},
        {6, "Attack", 1, 0, 100, 1},         {7, "Release", 500, 20, 5000, 1},
        {8, "Ratio", 4, 1, 20, 1},           {9, "Knee", 0, 0, 20, 1},
        {10, "RMS/Peak Ratio", 0.5, 0, 1, 0.1}, {11, "RMS Time", 0, -1, 1, 0.1},
        {12, "Channel Mode", 0, 0, 1, 1},    {14, "Output L/R", 0, -20, 20, 1},
        {15, "Output C", 0, -20, 20, 1},     {16, "Output LFE", 0, -20, 20, 1},
        {17, "Output Ls/Rs", 0, -20, 20, 1},
    };
    // clang-format on
    TSkarvelEffect effect;
    ASSERT_EQ(effect.sliderDefs.size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
        const SliderDef& def = effect.sliderDefs[i];
        const auto& e = expected[i];
        EXPECT_EQ(def.number, e.number);
        EXPECT_EQ(def.name, e.name);
        EXPECT_EQ(effect.sliders[e.number], e.defaultValue) << e.name;
        EXPECT_EQ(def.minimum, e.minimum) << e.name;
        EXPECT_EQ(def.maximum, e.maximum) << e.name;
        EXPECT_EQ(def.step, e.step) << e.name;
        EXPECT_EQ(def.bound, nullptr);
        EXPECT_TRUE(def.label.empty() && def.path.empty());
        EXPECT_EQ(def.choices.size(), e.number == 12 ? 2u : 0u) << e.name;
    }
    EXPECT_EQ(effect.sliderDefs[10].choices, (std::vector<std::string>{"SMPTE ITU", "FILM"}));
}

TEST_F(Tmx5, ParameterWrites) {
    Host host;
    EXPECT_EQ(host.effect->GetParameterDisplay(10), "SMPTE ITU");
    EXPECT_EQ(Text(host, effGetParamDisplay, 10), "SMPTE ITU");
    host.SetParameter(10, 1.0f);
    EXPECT_EQ(Text(host, effGetParamDisplay, 10), "FILM");
    EXPECT_EQ(host.SettingsInForce().channelMode, 1.0);
    EXPECT_EQ(Text(host, effGetParamName, 0), "Threshold L/R");
    host.SetParameter(11, 1.0f);
    EXPECT_EQ(host.effect->sliders[14], 20.0);
    EXPECT_NEAR(host.SettingsInForce().outputGain[0], 10.0, 1e-12);
    EXPECT_NEAR(host.SettingsInForce().outputGain[1], 10.0, 1e-12);
    EXPECT_EQ(host.effect->sliderCopy[14], 20.0);
    host.SetParameter(0, 0.5f);
    EXPECT_EQ(host.effect->sliders[1], -20.0);
    EXPECT_NEAR(host.SettingsInForce().detector.inverseThreshold[0], 10.0, 1e-12);
    EXPECT_NEAR(host.SettingsInForce().detector.inverseThreshold[1], 10.0, 1e-12);
}

TEST_F(Tmx5, OpenClearsAndInitStarts) {
    Host host;
    TSkarvelEffect& e = *host.effect;
    EXPECT_EQ(e.env.sampleRate, 48000.0);
    EXPECT_EQ(e.gateOpenInterval, 12000.0);
    EXPECT_EQ(e.env.buildTextId, 10000.0);
    EXPECT_EQ(e.redrawRate, 30.0);
    EXPECT_EQ(e.meterLayout.meterColumnX[11], 520.0);
    EXPECT_EQ(e.meterLayout.readoutCentreX[2], 460.0);
    EXPECT_EQ(e.GetString(10046), "Arial");
    EXPECT_EQ(e.imageNames[3], "tmx5_gfx\\sur2.png");
    std::vector<std::vector<double>> audio(6, Square(4800, 0.5));
    host.Process(audio);
    host.Boundary();
    EXPECT_NE(e.handOver.meters.gainDivisor[0], 0.0);

    e.sliders[9] = 7.0; // settings made before an open survive it
    host.Dispatch(effOpen);
    EXPECT_EQ(e.sliders[9], 7.0);
    EXPECT_EQ(e.env.sampleRate, 0.0);
    EXPECT_EQ(e.meterLayout.meterLeft, 0.0);
    EXPECT_EQ(e.PageCount(), 0);
    host.Boundary(); // the audio side clears at its block boundary
    for (int i = 0; i < 6; ++i) {
        const tmx::ChannelDetector c = e.handOver.bank.Channel(i);
        EXPECT_EQ(c.meanSquare, 0.0);
        EXPECT_EQ(c.peakGain, 0.0);
        EXPECT_EQ(c.gainDivisor, 0.0);
    }
    EXPECT_EQ(e.handOver.meters.gainDivisor[0], 0.0);

    host.Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    host.Dispatch(effMainsChanged, 0, 1);
    host.Boundary();
    EXPECT_EQ(e.handOver.bank.gateOpenInterval, 44100.0 * 0.25);
    EXPECT_EQ(e.handOver.bank.meanSquare[5], 1.0);
    EXPECT_EQ(e.handOver.bank.peakGain[5], 1.0);
    EXPECT_EQ(e.handOver.bank.gateInterval[5], 10.0);
    EXPECT_EQ(e.handOver.bank.rmsDecimation, 10.0);
}

TEST_F(Tmx5, HostValuesThatAreNotFiniteAreStoredAsZero) {
    VstTimeInfo info{};
    info.tempo = kInf;
    info.timeSigNumerator = 3;
    info.timeSigDenominator = 4;
    FakeHost::Get().timeInfo = &info;
    Host host;
    EXPECT_EQ(host.effect->env.tempo, 0.0);
    EXPECT_EQ(host.effect->env.hostTempo, 0.0);
    host.Boundary(); // the block hook takes the time signature
    EXPECT_EQ(host.effect->env.timeSigNumerator, 3.0);
    EXPECT_EQ(host.effect->env.timeSigDenominator, 4.0);
    FakeHost::Get().timeInfo = nullptr;
}

TEST_F(Tmx5, BlockHookTicksAndReportsLatency) {
    static double now = 1000.0;
    auto clock = []() { return now; };
    Host host;
    TSkarvelEffect& e = *host.effect;
    auto displayUpdates = [] {
        int n = 0;
        for (int32 op : FakeHost::Get().opcodes)
            n += op == audioMasterUpdateDisplay;
        return n;
    };
    tmx::RunBlockHook(e, e.env, e.handOver.block, clock); // first tick
    e.env.displayUpdateRequest = 1.0;
    now += 0.1;
    tmx::RunBlockHook(e, e.env, e.handOver.block, clock);
    EXPECT_EQ(displayUpdates(), 0);
    now += 0.2; // 0.3 s after the last tick
    tmx::RunBlockHook(e, e.env, e.handOver.block, clock);
    EXPECT_EQ(displayUpdates(), 1);
    EXPECT_EQ(e.env.displayUpdateRequest, 0.0);
    EXPECT_EQ(e.handOver.block.lastTickTime, now);

    e.handOver.block.latencySamples = 64.99995;
    tmx::RunBlockHook(e, e.env, e.handOver.block, clock);
    EXPECT_EQ(host.record->initialDelay, 65);
    host.record->initialDelay = 0;
    e.handOver.block.latencySamples = 64.999955; // within 1e-5 of the last report
    tmx::RunBlockHook(e, e.env, e.handOver.block, clock);
    EXPECT_EQ(host.record->initialDelay, 0);
}

TEST_F(Tmx5, ChunkSaveAndRestore) {
    Host host;
    TSkarvelEffect& e = *host.effect;
    e.sliders[10] = 0.1;
    e.sliders[9] = 30.0; // a knee beyond the slider's range, as an editor may leave it
    const auto chunk = host.SaveChunk();
    ASSERT_EQ(chunk.size(), 260u);
    float values[65];
    std::memcpy(values, chunk.data(), 260);
    EXPECT_EQ(values[0], -1000.0f);
    for (int n : {5, 13, 18, 40, 64})
        EXPECT_EQ(values[n], 0.0f) << n;
    EXPECT_EQ(values[7], 500.0f);

    Host other;
    EXPECT_EQ(other.LoadChunk(chunk), 260);
    EXPECT_EQ(other.effect->sliders[10], 0.10000000149011612);
    EXPECT_EQ(other.effect->sliders[9], 30.0);
    EXPECT_EQ(other.SettingsInForce().tableKey.knee, 30.0);
    EXPECT_EQ(other.effect->sliderCopy[9], 30.0);
    for (int n = 1; n <= 64; ++n)
        EXPECT_EQ(other.effect->sliders[n], static_cast<double>(values[n]));

    // Marker and 10 values: sliders 1 to 10 restored, the rest kept.
    std::vector<unsigned char> shortChunk(chunk.begin(), chunk.begin() + 44);
    other.effect->sliders[11] = 0.7;
    other.effect->sliders[1] = -3;
    EXPECT_EQ(other.LoadChunk(shortChunk), 44);
    EXPECT_EQ(other.effect->sliders[1], 0.0);
    EXPECT_EQ(other.effect->sliders[11], 0.7);

    // A wrong marker is refused and changes nothing.
    auto wrong = chunk;
    const float marker = 1000.0f;
    std::memcpy(wrong.data(), &marker, 4);
    other.effect->sliders[7] = 77.0;
    EXPECT_EQ(other.LoadChunk(wrong), 0);
    EXPECT_EQ(other.effect->sliders[7], 77.0);
}

TEST_F(Tmx5, ChunksSavedAtEveryExtremeLoadExactly) {
    chunk_checks::ExpectSavedChunksLoadExactly<TSkarvelEffect>(tmx5::kEditorLayout);
}

TEST_F(Tmx5, ChunksNoSaveCouldHaveMadeAreRefused) {
    chunk_checks::ExpectRefused<TSkarvelEffect>(
        chunk_checks::RefusedChunks(tmx5::kSliderTable, tmx5::kEditorLayout));
    chunk_checks::ExpectOtherEffectsChunksRefused<TSkarvelEffect>(tmx2::kSliderTable);
}

TEST_F(Tmx5, LoudSignalIsReducedByTheTableAmountOnceSettled) {
    Host host;
    host.SetParameter(0, 0.5f); // Threshold L/R -20 dB
    host.SetParameter(9, 0.0f); // RMS Time -1: the shortest RMS window
    const size_t frames = 48000 * 3;
    std::vector<std::vector<double>> audio(6, Square(frames, 0.02));
    audio[0] = Square(frames, 1.0); // L 20 dB over its threshold
    host.Process(audio);
    // Divisor: half the RMS path (held peak x 3.16) and half the peak path.
    const tmx::GainTableView table = host.effect->gainTable.View();
    const double divisor =
        0.5 * tmx::LookupGain(3.16, 10.0, table) + 0.5 * tmx::LookupGain(1.0, 10.0, table);
    EXPECT_GT(Db(divisor), 15.0);
    EXPECT_NEAR(Db(PeakOf(audio[0], frames - 4800)), -Db(divisor), 0.05);
    // R shares L's threshold but not its detector; the others pass.
    for (int c = 1; c < 6; ++c)
        EXPECT_NEAR(PeakOf(audio[c], frames - 4800), 0.02, 1e-6) << c;
}

TEST_F(Tmx5, LevelsMoreThanFortyDecibelsUnderTheThresholdAndSilencePassUntouched) {
    // The table is relative to each threshold and reaches 40 dB below it, and
    // its lowest entry is 1: the knee starts above it, even the widest the
    // editor sets (30 dB). The RMS path looks its held peak up about 10 dB
    // higher, so with an RMS share the knee reaches levels down to 40.5 dB
    // under the threshold (between two entries), and nothing quieter, silence
    // included, is reduced. Every threshold -40 dB, ratio 20:1.
    for (double knee : {20.0, 30.0}) {
        for (float rmsPeakRatio : {0.0f, 0.5f}) {
            for (double amplitude : {std::pow(10.0, -81.0 / 20.0), 1e-5, 0.0}) {
                Host host;
                for (int group = 0; group < 4; ++group)
                    host.SetParameter(group, 0.0f);
                host.SetParameter(6, 1.0f);
                host.SetParameter(8, rmsPeakRatio);
                host.effect->sliders[9] = knee; // as the editor's fader sets it
                host.effect->OnSlider();
                std::vector<std::vector<double>> audio(6, Square(48000 * 4, amplitude));
                const auto in = audio;
                host.Process(audio);
                host.Boundary();
                for (int c = 0; c < 6; ++c) {
                    ASSERT_EQ(audio[c], in[c]) << knee << " " << rmsPeakRatio << " " << amplitude;
                    EXPECT_EQ(host.effect->handOver.meters.gainDivisor[c], 1.0) << c;
                }
            }
        }
    }
}

TEST_F(Tmx5, FilmRoutesHostChannelOneAsCentre) {
    // Threshold C -40, output C +6; everything else at 0 dB.
    for (double mode : {0.0, 1.0}) {
        Host host;
        host.SetParameter(1, 0.0f);   // Threshold C -40
        host.SetParameter(12, 0.65f); // Output C +6
        host.SetParameter(10, static_cast<float>(mode));
        const size_t frames = 48000;
        std::vector<std::vector<double>> audio(6, Square(frames, 0.0));
        audio[1] = Square(frames, 0.2);
        host.Process(audio);
        const double out = PeakOf(audio[1], frames - 4800);
        if (mode == 0.0)
            EXPECT_NEAR(out, 0.2, 1e-6); // R: below the L/R threshold, 0 dB out
        else
            EXPECT_LT(Db(out / 0.2), -10.0); // C: 26 dB over -40, then +6 dB
    }
    // 0.5 counts as FILM.
    Host host;
    host.effect->sliders[12] = 0.5;
    host.effect->UpdateParameters();
    host.Boundary();
    std::vector<std::vector<double>> audio(6, Square(480, 0.0));
    audio[1][0] = 0.25;
    host.effect->sliders[15] = 20.0;
    host.effect->UpdateParameters();
    host.Process(audio);
    EXPECT_NEAR(audio[1][0], 2.5, 1e-9); // output C (+20 dB), divisor 1
}

TEST_F(Tmx5, BadInputGivesDefinedOutput) {
    Host a, b;
    const size_t frames = 9600;
    std::vector<std::vector<double>> withBad(6), reference(6);
    for (int c = 0; c < 6; ++c) {
        withBad[c].resize(frames);
        for (size_t i = 0; i < frames; ++i)
            withBad[c][i] = 1.5 * std::sin(0.01 * i * (c + 1));
        reference[c] = withBad[c];
    }
    withBad[2][1000] = kNaN;
    reference[2][1000] = 0.0; // NaN reads as silence does
    a.Process(withBad);
    b.Process(reference);
    for (int c = 0; c < 6; ++c)
        for (size_t i = 0; i < frames; ++i) {
            if (c == 2 && i == 1000) {
                ASSERT_TRUE(std::isnan(withBad[c][i]));
                continue;
            }
            ASSERT_EQ(withBad[c][i], reference[c][i]) << c << " " << i;
        }

    std::vector<std::vector<double>> extreme(6, std::vector<double>(frames, 0.1));
    extreme[0][10] = kInf;
    extreme[1][20] = -1e300;
    extreme[3][30] = std::numeric_limits<double>::max();
    a.Process(extreme);
    EXPECT_EQ(extreme[0][10], kInf);
    for (int c = 0; c < 6; ++c)
        for (size_t i = 40; i < frames; ++i)
            ASSERT_TRUE(std::isfinite(extreme[c][i])) << c;
    std::vector<std::vector<float>> floats(6, std::vector<float>(512, 0.25f));
    floats[4][5] = std::numeric_limits<float>::infinity();
    a.Process(floats);
    for (int c = 0; c < 6; ++c)
        EXPECT_TRUE(std::isfinite(floats[c][511]));
}

TEST_F(Tmx5, SliderValuesThatBreakTheArithmeticKeepTheDetectorFinite) {
    // Put into the sliders directly (a chunk holding them is refused), used
    // made safe.
    constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kFloatInf = std::numeric_limits<float>::infinity();
    const float values[] = {kFloatNaN, kFloatInf, -kFloatInf, 3.4e38f,
                            -3.4e38f,  -50.0f,    0.5f,       0.0f};
    for (float v : values) {
        Host host;
        for (int n = 1; n <= 64; ++n)
            host.effect->sliders[n] = v;
        host.effect->OnSlider();
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(host.effect->sliders[8])); // kept
        }
        std::vector<std::vector<double>> audio(6, Square(9600, 0.5));
        host.Process(audio);
        for (int i = 0; i < 6; ++i) {
            const tmx::ChannelDetector c = host.effect->handOver.bank.Channel(i);
            ASSERT_TRUE(std::isfinite(c.meanSquare)) << v;
            ASSERT_TRUE(std::isfinite(c.peakGain)) << v;
            ASSERT_TRUE(std::isfinite(c.envelope)) << v;
            ASSERT_TRUE(std::isfinite(c.gainDivisor)) << v;
        }
        const tmx::LazyGainTable& table = host.effect->gainTable;
        for (int32_t j = 0; j < table.Size(); j += 7) {
            const double entry = tmx::GainTableEntryAt(j, table.Key());
            ASSERT_TRUE(entry >= 1.0 && entry <= tmx::kMaxDivisor) << v;
        }
    }
}

TEST_F(Tmx5, TheTableIsComputedWhereTheDetectorReadsItAndOnlyThere) {
    Host host;
    TSkarvelEffect& e = *host.effect;
    host.SetParameter(7, 1.0f); // knee 20
    std::vector<std::vector<double>> audio(6, Square(4800, 0.5));
    host.Process(audio);
    EXPECT_EQ(e.PageCount(), 0) << "script memory is left to scripts";
    const tmx::LazyGainTable& table = e.gainTable;
    EXPECT_TRUE(table.Key() == (tmx::GainTableKey{0.75, 20.0, -20.0}));
    int computed = 0;
    for (int32_t j = 0; j <= table.Size(); ++j) {
        const double entry = table.Stored(j);
        if (entry == 0.0) continue;
        ++computed;
        ASSERT_EQ(entry, tmx::GainTableEntryAt(j < table.Size() ? j : j - 1, table.Key())) << j;
    }
    EXPECT_GT(computed, 0);
    EXPECT_LT(computed, 100) << "a steady signal reads few entries";
    EXPECT_NEAR(tmx::LookupGain(1.0, 1.0, e.gainTable.View()), 2.3714, 1e-4);
}

// A slider may hold a value past its range (fuzz/corpus/tmx5_chunk/fault-output-1e30-db
// was such a chunk): an output of 1e30 dB would make the make-up gain infinite
// and every sample with it, so the output level is held to its slider's range
// (-20 .. 20 dB).
TEST_F(Tmx5, OutputFarOutOfRangePlaysFiniteAudio) {
    ExpectFiniteWithOutputFarOutOfRange<TSkarvelEffect>(14);
}

// With the RMS/peak ratio at 1 the RMS part is 0; switched to 0 between two
// RMS updates (blocks of 512 frames end between two, one every 10th frame),
// the peak part must not become 0 as well, or the block's first frames would
// be divided by 0. The three-thread stress test (tests/stress/) makes such
// switches at random.
TEST_F(Tmx5, RmsPeakRatioFromOneToZeroMidUpdateStaysFinite) {
    ExpectFiniteAfterBlendSwitch<TSkarvelEffect>(8);
}

TEST_F(Tmx5, RenderIsTheSameWhateverTheHostAnswersAndOtherThreadsDo) {
    ExpectRenderIndependentOfThreadTiming<TSkarvelEffect>(6, 7, kSynchronousRender);
}

TEST_F(Tmx5, OverlappingWritesEndAsTheSlidersSay) {
    ExpectOverlappingWritesEndAsTheSlidersSay<TSkarvelEffect>(6, 7);
}

TEST_F(Tmx5, RestoringTheCurrentStateDuringPlaybackChangesNoSample) {
    ExpectRestoreMidStreamChangesNothing<TSkarvelEffect>(0, 6); // threshold, ratio
}

TEST_F(Tmx5, RestoresFromThePointerItsOwnSaveHandedOut) {
    Host host;
    host.SetParameter(6, 1.0f); // Ratio 20
    void* data = nullptr;
    const auto size = host.Dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 260);
    host.SetParameter(6, 0.0f);
    EXPECT_EQ(host.Dispatch(effSetChunk, 0, size, data), 260);
    EXPECT_EQ(host.effect->sliders[tmx5::kRatio], 20.0);
    EXPECT_EQ(host.SettingsInForce().tableKey.slope, 1.0 - 1.0 / 20.0);
}

TEST_F(Tmx5, EverySliderReachesTheSettingsAndEveryByteOfThemIsWritten) {
    ExpectEverySliderReachesTheSettings<TSkarvelEffect>(tmx5::kSliderTable);
    ExpectEveryByteOfTheSettingsWritten<TSkarvelEffect>(tmx5::kSliderTable);
}
