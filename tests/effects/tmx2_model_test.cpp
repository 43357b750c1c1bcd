// TMX-2's double output equals the plain model's (plain_compressor.h) bit for
// bit, on every instruction set, with and without parameters moving.
#include "effects/common/dsp/simd_path.h"
#include "effects/stereo/tmx2_effect.h"
#include "tests/effects/model_comparison.h"

#include <gtest/gtest.h>

namespace {

using modelcheck::Case;

// Parameter indices: 0 threshold, 1 attack, 2 release, 3 ratio, 4 knee,
// 5 RMS/peak ratio, 6 RMS time, 7 channel processing, 8 link, 9 output.
const Case kCases[] = {
    {"Stereo, threshold -20 dB", {{-1, 0, 0.5f}}},
    {"Stereo, knee, RMS time, output",
     {{-1, 0, 0.7f}, {-1, 3, 0.3f}, {-1, 4, 0.5f}, {-1, 6, 0.85f}, {-1, 9, 0.6f}}},
    {"M/S, linked", {{-1, 0, 0.45f}, {-1, 1, 0.05f}, {-1, 7, 1.0f}, {-1, 8, 0.5f}}},
    {"Stereo fully linked, peak only", {{-1, 0, 0.3f}, {-1, 5, 1.0f}, {-1, 8, 1.0f}}},
    {"parameters moving between blocks",
     {{-1, 0, 0.5f},
      {15, 3, 0.8f},
      {30, 4, 0.35f},
      {45, 2, 0.02f},
      {60, 7, 1.0f},
      {75, 8, 0.3f},
      {90, 6, 0.15f},
      {105, 1, 0.4f},
      {120, 0, 0.2f},
      {135, 7, 0.0f},
      {150, 9, 0.75f}}},
};

} // namespace

TEST(Tmx2Model, DoubleOutputIsThePlainComputationBitForBit) {
    const tmx::SimdPath widest = tmx::SupportedSimdPath();
    for (int path = 0; path <= static_cast<int>(widest); ++path) {
        ASSERT_TRUE(tmx::ForceSimdPath(static_cast<tmx::SimdPath>(path)));
        for (const Case& test : kCases) {
            const modelcheck::Difference d =
                modelcheck::Compare<tmx2::TSkarvelEffect, plain::Stereo>(test, 48000 * 2);
            EXPECT_EQ(d.samples, 0u)
                << tmx::SimdPathName(static_cast<tmx::SimdPath>(path)) << ", " << test.name << ": "
                << d.samples << " of " << d.compared << " samples differ, largest by " << d.largest;
        }
    }
    tmx::UnforceSimdPath();
}
