// TMX-5's double output equals the plain model's (plain_compressor.h) bit for
// bit, on every instruction set, in both channel orders, with and without
// parameters moving.
#include "effects/common/dsp/simd_path.h"
#include "effects/surround/tmx5_effect.h"
#include "tests/effects/model_comparison.h"

#include <gtest/gtest.h>

namespace {

using modelcheck::Case;

// Parameter indices: 0-3 thresholds, 4 attack, 5 release, 6 ratio, 7 knee,
// 8 RMS/peak ratio, 9 RMS time, 10 channel mode, 11-14 outputs.
const Case kCases[] = {
    {"SMPTE ITU, thresholds -20 dB", {{-1, 0, 0.5f}, {-1, 1, 0.5f}, {-1, 2, 0.5f}, {-1, 3, 0.5f}}},
    {"FILM, every slider",
     {{-1, 0, 0.3f},
      {-1, 1, 0.9f},
      {-1, 2, 0.6f},
      {-1, 3, 0.45f},
      {-1, 4, 0.05f},
      {-1, 5, 0.02f},
      {-1, 6, 0.6f},
      {-1, 7, 0.3f},
      {-1, 8, 0.8f},
      {-1, 9, 0.15f},
      {-1, 10, 1.0f},
      {-1, 11, 0.7f},
      {-1, 12, 0.4f},
      {-1, 13, 0.55f},
      {-1, 14, 0.3f}}},
    {"parameters moving between blocks",
     {{-1, 0, 0.5f},
      {-1, 3, 0.4f},
      {15, 6, 0.8f},
      {30, 7, 0.35f},
      {45, 5, 0.02f},
      {60, 10, 1.0f},
      {75, 9, 0.9f},
      {90, 4, 0.3f},
      {105, 1, 0.2f},
      {120, 10, 0.0f},
      {135, 11, 0.75f}}},
};

} // namespace

TEST(Tmx5Model, DoubleOutputIsThePlainComputationBitForBit) {
    const tmx::SimdPath widest = tmx::SupportedSimdPath();
    for (int path = 0; path <= static_cast<int>(widest); ++path) {
        ASSERT_TRUE(tmx::ForceSimdPath(static_cast<tmx::SimdPath>(path)));
        for (const Case& test : kCases) {
            const modelcheck::Difference d =
                modelcheck::Compare<tmx5::TSkarvelEffect, plain::Surround>(test, 48000 * 2);
            EXPECT_EQ(d.samples, 0u)
                << tmx::SimdPathName(static_cast<tmx::SimdPath>(path)) << ", " << test.name << ": "
                << d.samples << " of " << d.compared << " samples differ, largest by " << d.largest;
        }
    }
    tmx::UnforceSimdPath();
}
