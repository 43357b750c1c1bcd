// Which instruction set TMX-5's frames run on, chosen at run time: the widest
// that both the processor and the operating system support, unless a test or
// benchmark forces a narrower one. Every path gives the same output bit for
// bit; they differ only in speed. (TMX-2's two channels fill one SSE2 vector:
// it runs SSE2 on every path.)
#pragma once

namespace tmx {

enum class SimdPath { kSse2, kAvx2, kAvx512 };

// What this processor can run (kSse2 on targets built without the wide paths).
SimdPath SupportedSimdPath();
// The path TMX-5 takes at its next block boundary.
SimdPath ActiveSimdPath();
// Makes TMX-5 take `path` from its next block boundary on; answers
// false, and changes nothing, when the processor cannot run it.
bool ForceSimdPath(SimdPath path);
// Back to SupportedSimdPath().
void UnforceSimdPath();
// "SSE2", "AVX2" or "AVX-512".
const char* SimdPathName(SimdPath path);

// The cap the environment sets (TMX_SIMD_PATH, for benchmarks that compare
// the paths through a host): "sse2", "avx2", "avx-512" or "avx512" in any
// letter case. Answers false, leaving *cap alone, for any other text.
bool ParseSimdPathCap(const char* text, SimdPath* cap);
// TMX_SIMD_PATH as set, or null when it is not set or empty.
const char* SimdPathCapSetting();

} // namespace tmx
