// TMX-2 reloaded by a host that writes every parameter back as it read it:
// settings the editor made between the host's steps, or beyond its range,
// survive; any other host write is quantised as ever.
#include "effects/stereo/tmx2_effect.h"
#include "tests/effects/write_back_checks.h"

#include <gtest/gtest.h>

using namespace tmx2;
using write_back::State;

namespace {

class Tmx2WriteBack : public ::testing::Test {
  protected:
    void SetUp() override { FakeHost::Reset(); }
};

// clang-format off
// Fader-grid values: half steps, hundredths of RMS/Peak Ratio, Knee 20 to 30,
// Release 2000 to 5000 (set from the host).
const State kStates[] = {
    {"half steps", {{kThreshold, -31.5}, {kAttack, 0.5}, {kRelease, 500}, {kRatio, 1.5},
                    {kKnee, 0}, {kRmsPeakRatio, 0.37}, {kRmsTime, -0.3},
                    {kChannelProcessing, 0}, {kChannelLink, 30}, {kOutput, 7.5}}},
    {"far ends", {{kThreshold, -39.5}, {kAttack, 99.5}, {kRelease, 2000}, {kRatio, 19.5},
                  {kKnee, 20}, {kRmsPeakRatio, 0.01}, {kRmsTime, 0.7},
                  {kChannelProcessing, 1}, {kChannelLink, 100}, {kOutput, -19.5}}},
    {"beyond the host's knee", {{kThreshold, -0.5}, {kAttack, 12.5}, {kRelease, 3333},
                                {kRatio, 2.5}, {kKnee, 25}, {kRmsPeakRatio, 0.99},
                                {kRmsTime, -1}, {kChannelLink, 0}, {kOutput, 19.5}}},
    {"knee at 30", {{kThreshold, -20.5}, {kAttack, 1.5}, {kRelease, 5000}, {kRatio, 4.5},
                    {kKnee, 30}, {kRmsPeakRatio, 0.55}, {kRmsTime, 0.1},
                    {kChannelProcessing, 1}, {kChannelLink, 90}, {kOutput, -0.5}}},
    {"knee at 21", {{kThreshold, -10.5}, {kAttack, 50.5}, {kRelease, 2001}, {kRatio, 10.5},
                    {kKnee, 21}, {kRmsPeakRatio, 0.45}, {kRmsTime, -0.9},
                    {kChannelLink, 50}, {kOutput, 0.5}}},
};
// clang-format on

} // namespace

TEST_F(Tmx2WriteBack, WritingBackWhatTheHostReadChangesNothing) {
    for (const State& state : kStates)
        write_back::ExpectWriteBackChangesNothing<TSkarvelEffect>(state);
}

// The host's display shows the editor's value, not the host's step.
TEST_F(Tmx2WriteBack, DisplaysShowTheSettingItself) {
    PluginHost<TSkarvelEffect> host;
    ASSERT_EQ(host.LoadChunk(write_back::ChunkOf<TSkarvelEffect>(kStates[2])), 260);
    const char* expected[] = {"-0.50", "12.50", "3333.00", "2.50", "25.00",
                              "0.99",  "-1.00", "Stereo",  "0.00", "19.50"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Text(host, vst2::effGetParamDisplay, i), expected[i]) << i;
}

TEST_F(Tmx2WriteBack, OtherHostWritesAreQuantisedAsBefore) {
    // clang-format off
    const write_back::Write writes[] = {
        {0, -31.5, 0.225f, -31},  {0, -31.5, 0.2f, -32},     {0, -31.5, 0.21f, -32},
        {0, -31.5, 0.2125f + 2e-6f, -31},                     {0, -31, 0.2125f, -31},
        {4, 25, 0.99f, 20},       {4, 25, 0.5f, 10},         {4, 20, 1.0f, 20},
        {5, 0.37, 0.3f, 0.3},     {5, 0.37, 0.44f, 0.4},     {5, 0.4, 0.37f, 0.4},
        {2, 3333, 0.5f, 2510},    {9, 0, 0.6875f, 8},      {3, 1.5, 0.0f, 1},
    };
    // clang-format on
    write_back::ExpectOrdinaryWritesQuantised<TSkarvelEffect>(writes);
}
