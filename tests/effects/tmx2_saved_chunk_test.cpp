// TMX-2 loads a session saved by version 1002 as it was saved.
#include "effects/stereo/tmx2_effect.h"
#include "tests/effects/saved_chunk_checks.h"

#include <gtest/gtest.h>

namespace {

class Tmx2SavedChunk : public ::testing::Test {
  protected:
    void SetUp() override { FakeHost::Reset(); }
};

} // namespace

// Every setting away from its default: half steps of Threshold, Attack, Ratio
// and Output, 0.37 of RMS/Peak Ratio and a 25 dB knee from the faders, a
// 3000 ms release from the host, M/S and 70 % link.
TEST_F(Tmx2SavedChunk, Version1002SessionLoadsAsSaved) {
    // clang-format off
    const saved_chunk::Parameter kParameters[] = {
        {"Threshold",          0.3125f,      "-27.50"},
        {"Attack",             0.005f,       "0.50"},
        {"Release",            0.598393574f, "3000.00"}, // (3000 - 20) / 4980
        {"Ratio",              0.131578947f, "3.50"},    // 2.5 / 19
        {"Knee",               1.0f,         "25.00"},   // past the host's 20 dB: told 1
        {"RMS/Peak Ratio",     0.37f,        "0.37"},
        {"RMS Time",           0.8f,         "0.60"},
        {"Channel Processi",   1.0f,         "M/S"},       // the name's first 16 characters
        {"Channel Link",       0.7f,         "70.00"},
        {"Output",             0.6125f,      "4.50"},
    };
    // clang-format on
    saved_chunk::ExpectLoadsAsSaved<tmx2::TSkarvelEffect>("tmx2_v1002.chunk", kParameters);
}
