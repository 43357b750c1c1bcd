// Process calls through LoadedPlugin, and the host state they see.
#include "loaded_plugin.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tmx::host {
namespace {

// Loads the fake plug-in from TMX_PLUGIN_PATH with default options before each test, so every test
// starts from the fake's defaults: gain parameter 0.5, no time info set and a MIDI count of 0.
class HostAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        plugin = LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
        ASSERT_NE(plugin, nullptr) << error;
    }
    // tempo, samplePos, process level and MIDI count from the fake's echo.
    void ReadEcho(double* tempo, double* position, int* level) {
        // Parameter 2's display holds "t<tempo> p<samplePos> l<level> m<midi>" as the fake saw
        // them in its last process call, where it asks the host for the process level and the time
        // info.
        const std::string echo = plugin->ParamDisplay(2).text;
        int midi = 0;
        // All four fields must parse. The MIDI count is read and then dropped. A failed ASSERT
        // here returns only from this helper, not from the test.
        ASSERT_EQ(std::sscanf(echo.c_str(), "t%lf p%lf l%d m%d", tempo, position, level, &midi), 4)
            << echo;
    }
    std::unique_ptr<LoadedPlugin> plugin;
};

// Each channel gets a ramp that crosses zero, scaled by channel so the two differ. For example,
// channel 1, frame 0 is (0 - 50) * 0.01 * 2 = -1.0 and frame 50 is 0.
template <typename Sample> void FillRamp(PlanarBuffer<Sample>& buffer) {
    for (int c = 0; c < buffer.Channels(); ++c)
        for (int i = 0; i < buffer.Frames(); ++i)
            buffer.Channel(c)[i] = static_cast<Sample>((i - 50) * 0.01 * (c + 1));
}

TEST_F(HostAudio, FloatProcessingReplacesOutput) {
    // The fake computes out = in * 2 * value, so 0.25 gives a gain of 0.5.
    plugin->SetParameter(0, 0.25f); // gain 0.5
    PlanarBuffer<float> in(2, 100), out(2, 100);
    FillRamp(in);
    // Output is pre-filled with 9.0 so the check shows that each sample was replaced, not added
    // to.
    for (int c = 0; c < 2; ++c)
        std::fill(out.ChannelVector(c).begin(), out.ChannelVector(c).end(), 9.0f);
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 100));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 100; ++i)
            EXPECT_FLOAT_EQ(out.Channel(c)[i], in.Channel(c)[i] * 0.5f);
}

TEST_F(HostAudio, DoubleProcessingReplacesOutput) {
    // A value of 1.0 gives 2 * 1.0 = gain 2.
    plugin->SetParameter(0, 1.0f); // gain 2
    PlanarBuffer<double> in(2, 64), out(2, 64);
    FillRamp(in);
    ASSERT_TRUE(plugin->ProcessDoubleReplacing(in, out, 64));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            EXPECT_DOUBLE_EQ(out.Channel(c)[i], in.Channel(c)[i] * 2.0);
}

// The fake has 2 inputs and 2 outputs, so a one-channel buffer on either side is refused. The
// frame count may not exceed a buffer's frames, but a shorter buffer passes with a matching count,
// and so do zero frames.
TEST_F(HostAudio, RefusesBuffersSmallerThanThePlugin) {
    PlanarBuffer<float> mono(1, 64), stereo(2, 64), shortStereo(2, 32);
    EXPECT_FALSE(plugin->ProcessReplacing(mono, stereo, 64));
    EXPECT_FALSE(plugin->ProcessReplacing(stereo, mono, 64));
    EXPECT_FALSE(plugin->ProcessReplacing(stereo, shortStereo, 64));
    EXPECT_TRUE(plugin->ProcessReplacing(stereo, shortStereo, 32));
    EXPECT_TRUE(plugin->ProcessReplacing(stereo, stereo, 0));
}

// With no time info set, the host answers GetTime with null, so the fake echoes -1 for tempo and
// position.
TEST_F(HostAudio, NoTimeInfoUnlessSet) {
    PlanarBuffer<float> in(2, 16), out(2, 16);
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 16));
    double tempo = 0, position = 0;
    int level = 0;
    ReadEcho(&tempo, &position, &level);
    EXPECT_EQ(tempo, -1.0);
    EXPECT_EQ(position, -1.0);
    // Each process call makes one GetTime call, and the recorded mask is the value argument the
    // fake passed.
    EXPECT_EQ(plugin->Host().CallCount(vst2::audioMasterGetTime), 1);
    EXPECT_EQ(plugin->Host().LastTimeMask(), vst2::kVstTempoValid | vst2::kVstPpqPosValid);
}

TEST_F(HostAudio, TimeInfoIsAnsweredAndAdvances) {
    vst2::VstTimeInfo time{};
    time.sampleRate = 44100.0;
    time.tempo = 120.0;
    time.samplePos = 1000.0;
    time.flags = vst2::kVstTempoValid | vst2::kVstPpqPosValid | vst2::kVstTransportPlaying;
    plugin->Host().SetTimeInfo(time);
    PlanarBuffer<float> in(2, 441), out(2, 441);
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 441));
    double tempo = 0, position = 0;
    int level = 0;
    ReadEcho(&tempo, &position, &level);
    EXPECT_EQ(tempo, 120.0);
    EXPECT_EQ(position, 1000.0);
    // The host moves samplePos on by the block length after each call, so the second call sees
    // 1000 + 441 = 1441.
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 441));
    ReadEcho(&tempo, &position, &level);
    EXPECT_EQ(position, 1441.0);
    // 882 frames at 44.1 kHz and 120 bpm = 0.04 quarter notes.
    EXPECT_NEAR(plugin->Host().TimeInfo().ppqPos, 0.04, 1e-12);

    // With advancing off, the position stays where the two earlier blocks left it (1000 + 441 +
    // 441 = 1882), even after a third block.
    plugin->Host().SetAdvanceTime(false);
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 441));
    EXPECT_EQ(plugin->Host().TimeInfo().samplePos, 1882.0);
    // After clearing, GetTime answers null again, so the fake falls back to -1.
    plugin->Host().ClearTimeInfo();
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 441));
    ReadEcho(&tempo, &position, &level);
    EXPECT_EQ(tempo, -1.0);
}

// During a process call the host answers the realtime level, and outside one it answers the user
// level.
TEST_F(HostAudio, ProcessLevelDuringAndOutsideProcessing) {
    PlanarBuffer<float> in(2, 16), out(2, 16);
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 16));
    double tempo = 0, position = 0;
    int level = 0;
    ReadEcho(&tempo, &position, &level);
    EXPECT_EQ(level, kProcessLevelRealtime);
    EXPECT_EQ(plugin->Host().ProcessLevel(), kProcessLevelUser);

    // The configured processing level replaces the one answered during processing, here checked
    // through the double path.
    plugin->Host().Config().processingLevel = kProcessLevelOffline;
    PlanarBuffer<double> din(2, 16), dout(2, 16);
    ASSERT_TRUE(plugin->ProcessDoubleReplacing(din, dout, 16));
    ReadEcho(&tempo, &position, &level);
    EXPECT_EQ(level, kProcessLevelOffline);
}

} // namespace
} // namespace tmx::host
