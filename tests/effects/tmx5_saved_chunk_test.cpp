// TMX-5 loads a session saved by version 1002 as it was saved.
#include "effects/surround/tmx5_effect.h"
#include "tests/effects/saved_chunk_checks.h"

#include <gtest/gtest.h>

namespace {

class Tmx5SavedChunk : public ::testing::Test {
  protected:
    void SetUp() override { FakeHost::Reset(); }
};

} // namespace

// Every setting away from its default: half steps of the thresholds, outputs,
// Attack and Ratio, 0.37 of RMS/Peak Ratio and a 25 dB knee from the faders,
// a 3000 ms release from the host, the FILM order.
TEST_F(Tmx5SavedChunk, Version1002SessionLoadsAsSaved) {
    // clang-format off
    const saved_chunk::Parameter kParameters[] = {
        {"Threshold L/R",   0.2125f,       "-31.50"},
        {"Threshold C",     0.6875f,       "-12.50"},
        {"Threshold LFE",   0.9875f,       "-0.50"},
        {"Threshold Ls/Rs", 0.0125f,       "-39.50"},
        {"Attack",          0.125f,        "12.50"},
        {"Release",         0.598393574f,  "3000.00"}, // (3000 - 20) / 4980
        {"Ratio",           0.0789473684f, "2.50"},    // 1.5 / 19
        {"Knee",            1.0f,          "25.00"},   // past the host's 20 dB: told 1
        {"RMS/Peak Ratio",  0.37f,         "0.37"},
        {"RMS Time",        0.35f,         "-0.30"},
        {"Channel Mode",    1.0f,          "FILM"},
        {"Output L/R",      0.7125f,       "8.50"},
        {"Output C",        0.4875f,       "-0.50"},
        {"Output LFE",      0.9625f,       "18.50"},
        {"Output Ls/Rs",    0.0375f,       "-18.50"},
    };
    // clang-format on
    saved_chunk::ExpectLoadsAsSaved<tmx5::TSkarvelEffect>("tmx5_v1002.chunk", kParameters);
}
