// TMX-5 reloaded by a host that writes every parameter back as it read it:
// settings the editor made between the host's steps, or beyond its range,
// survive; any other host write is quantised as ever.
#include "effects/surround/tmx5_effect.h"
#include "tests/effects/write_back_checks.h"

#include <gtest/gtest.h>

using namespace tmx5;
using write_back::State;

namespace {

class Tmx5WriteBack : public ::testing::Test {
  protected:
    void SetUp() override { FakeHost::Reset(); }
};

// clang-format off
// Fader-grid values: half steps, hundredths of RMS/Peak Ratio, Knee 20 to 30,
// Release 2000 to 5000 (set from the host).
const State kStates[] = {
    {"half steps", {{kThresholdLR, -31.5}, {kThresholdC, -12.5}, {kThresholdLFE, -0.5},
                    {kThresholdLsRs, -39.5}, {kAttack, 0.5}, {kRelease, 500}, {kRatio, 1.5},
                    {kKnee, 0}, {kRmsPeakRatio, 0.37}, {kRmsTime, -0.3}, {kChannelMode, 0},
                    {kOutputLR, 7.5}, {kOutputC, -0.5}, {kOutputLFE, 19.5}, {kOutputLsRs, -19.5}}},
    {"far ends", {{kThresholdLR, -39.5}, {kThresholdC, -0.5}, {kThresholdLFE, -20.5},
                  {kThresholdLsRs, -1.5}, {kAttack, 99.5}, {kRelease, 2000}, {kRatio, 19.5},
                  {kKnee, 20}, {kRmsPeakRatio, 0.01}, {kRmsTime, 0.7}, {kChannelMode, 1},
                  {kOutputLR, -19.5}, {kOutputC, 19.5}, {kOutputLFE, 0.5}, {kOutputLsRs, 3.5}}},
    {"beyond the host's knee", {{kThresholdLR, -0.5}, {kThresholdC, -30.5}, {kThresholdLFE, -5.5},
                                {kThresholdLsRs, -25.5}, {kAttack, 12.5}, {kRelease, 3333},
                                {kRatio, 2.5}, {kKnee, 25}, {kRmsPeakRatio, 0.99},
                                {kRmsTime, -1}, {kOutputLR, 19.5}, {kOutputC, -7.5}}},
    {"knee at 30", {{kThresholdLR, -20.5}, {kThresholdC, -20.5}, {kThresholdLFE, -35.5},
                    {kThresholdLsRs, -15.5}, {kAttack, 1.5}, {kRelease, 5000}, {kRatio, 4.5},
                    {kKnee, 30}, {kRmsPeakRatio, 0.55}, {kRmsTime, 0.1}, {kChannelMode, 1},
                    {kOutputLR, -0.5}, {kOutputC, 2.5}, {kOutputLFE, -2.5}, {kOutputLsRs, 10.5}}},
    {"knee at 21", {{kThresholdLR, -10.5}, {kAttack, 50.5}, {kRelease, 2001}, {kRatio, 10.5},
                    {kKnee, 21}, {kRmsPeakRatio, 0.45}, {kRmsTime, -0.9}, {kOutputLsRs, 0.5}}},
};
// clang-format on

} // namespace

TEST_F(Tmx5WriteBack, WritingBackWhatTheHostReadChangesNothing) {
    for (const State& state : kStates)
        write_back::ExpectWriteBackChangesNothing<TSkarvelEffect>(state);
}

TEST_F(Tmx5WriteBack, OtherHostWritesAreQuantisedAsBefore) {
    // clang-format off
    const write_back::Write writes[] = {
        {0, -31.5, 0.225f, -31},  {3, -31.5, 0.2f, -32},     {1, -31.5, 0.21f, -32},
        {2, -31.5, 0.2125f + 2e-6f, -31},                     {0, -31, 0.2125f, -31},
        {7, 25, 0.99f, 20},       {7, 25, 0.5f, 10},         {7, 20, 1.0f, 20},
        {8, 0.37, 0.3f, 0.3},     {8, 0.37, 0.44f, 0.4},     {8, 0.4, 0.37f, 0.4},
        {5, 3333, 0.5f, 2510},    {14, 0, 0.6875f, 8},       {6, 1.5, 0.0f, 1},
        {4, 0.5, 0.125f, 13},
    };
    // clang-format on
    write_back::ExpectOrdinaryWritesQuantised<TSkarvelEffect>(writes);
}
