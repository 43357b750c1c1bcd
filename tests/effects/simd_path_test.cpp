// Reading the environment's cap on the detectors' instruction set.
#include "effects/common/dsp/simd_path.h"

#include <gtest/gtest.h>

namespace tmx {
namespace {

TEST(SimdPathCap, ReadsEveryPathNameInAnyLetterCase) {
    const struct {
        const char* text;
        SimdPath cap;
    } known[] = {
        {"sse2", SimdPath::kSse2},      {"SSE2", SimdPath::kSse2},
        {"Sse2", SimdPath::kSse2},      {"avx2", SimdPath::kAvx2},
        {"AVX2", SimdPath::kAvx2},      {"aVx2", SimdPath::kAvx2},
        {"avx512", SimdPath::kAvx512},  {"AVX-512", SimdPath::kAvx512},
        {"Avx-512", SimdPath::kAvx512},
    };
    for (const auto& entry : known) {
        // The cap starts on a value other than the expected one, so the equality check proves that
        // the parse wrote it.
        SimdPath cap = SimdPath::kAvx512;
        if (entry.cap == SimdPath::kAvx512) cap = SimdPath::kSse2;
        EXPECT_TRUE(ParseSimdPathCap(entry.text, &cap)) << entry.text;
        EXPECT_EQ(cap, entry.cap) << entry.text;
    }
}

TEST(SimdPathCap, RefusesAnythingElseAndLeavesTheCapAlone) {
    // These are near misses: spaces, extra or missing characters, an underscore for the hyphen,
    // and the empty string.
    for (const char* text : {"", "sse", "avx", "avx3", "avx2 ", " avx2", "avx22", "sse2x",
                             "AVX_512", "avx-51", "neon"}) {
        SimdPath cap = SimdPath::kAvx2;
        EXPECT_FALSE(ParseSimdPathCap(text, &cap)) << '"' << text << '"';
        EXPECT_EQ(cap, SimdPath::kAvx2) << '"' << text << '"';
    }
    SimdPath cap = SimdPath::kAvx2;
    // A null text is refused too, and the cap is left unchanged.
    EXPECT_FALSE(ParseSimdPathCap(nullptr, &cap));
    EXPECT_EQ(cap, SimdPath::kAvx2);
}

// Every name the path reports reads back as that path.
TEST(SimdPathCap, ReadsBackTheNamesItPrints) {
    // Each of the three paths' own names must round-trip through the parser.
    for (SimdPath path : {SimdPath::kSse2, SimdPath::kAvx2, SimdPath::kAvx512}) {
        SimdPath cap = SimdPath::kSse2;
        EXPECT_TRUE(ParseSimdPathCap(SimdPathName(path), &cap)) << SimdPathName(path);
        EXPECT_EQ(cap, path);
    }
}

} // namespace
} // namespace tmx
