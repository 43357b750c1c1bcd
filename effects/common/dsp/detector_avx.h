// Vectors of four channels (AVX2) and of eight (AVX-512F/DQ/VL), for the
// translation units built for those sets (detector_lanes.h; the SSE2 form is
// in detector_sse2.h). AVX2 reads each lane's two table entries with one load
// and transposes them, as SSE2 does; AVX-512 gathers them.
#pragma once

#include "effects/common/dsp/detector_sse2.h"

#if TMX_HAVE_SSE2
#include <immintrin.h>

namespace tmx {
namespace {

#if defined(__AVX2__)
// Four channels per __m256d. Each static function is one lane-by-lane operation on doubles, and a
// Mask is a full vector whose lanes are all ones where a comparison holds and all zeros where it
// fails.
template <> struct Lanes<Avx2Isa> {
    using V = __m256d;
    using Mask = __m256d;
    static constexpr int W = 4;
    static V Set1(double x) { return _mm256_set1_pd(x); }
    static V Zero() { return _mm256_setzero_pd(); }
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    // Broadcasts the single double at lanes[0], loading it from memory in one instruction.
    static V Splat(const Repeated& r) { return _mm256_broadcast_sd(r.lanes); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    static V Sqrt(V a) { return _mm256_sqrt_pd(a); }
    // Clears each sign bit by and-not with -0.0, so -0.0 gives 0 and a NaN stays a NaN.
    static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    // Ordered comparison: a lane that holds a NaN on either side compares false.
    static Mask Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OS); }
    // Unordered 'not less': a lane that holds a NaN on either side compares true.
    static Mask NotLess(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NLT_US); }
    // One vblendvpd. Given _mm256_blendv_pd with a mask that two blends
    // share, GCC 12 first recomputes the mask's sign bits (vpcmpgtq), an
    // extra step on the frame's longest chains.
    static V Blend(Mask m, V ifTrue, V ifFalse) {
        V r;
        // In this operand order, %3 is the mask, %2 is ifTrue and %1 is ifFalse. Only the sign bit
        // of each mask lane counts: where it is set, the lane comes from ifTrue.
        __asm__("vblendvpd %3, %2, %1, %0" : "=x"(r) : "x"(ifFalse), "x"(ifTrue), "x"(m));
        return r;
    }
    // One bit per lane, taken from the sign bits, with lane 0 in bit 0.
    static int Bits(Mask m) { return _mm256_movemask_pd(m); }
    static Mask Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OS); }
    static Mask Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Mask Both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    static V OrBits(V a, V b) { return _mm256_or_pd(a, b); }
    static V AndBits(V a, V b) { return _mm256_and_pd(a, b); }
    // Subtracts the 64-bit integer patterns lane by lane, with no floating-point rounding.
    static V SubBits(V a, V b) {
        return _mm256_castsi256_pd(
            _mm256_sub_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
    }
    // Each lane's two entries are neighbours: one 16-byte load per lane and
    // a transpose take less time than two gathers.
    static void Entries(V v, const double* entries, V& a, V& b, V& index) {
        // Truncates toward zero, which is the floor only where v is not negative. The four 32-bit
        // indices fill one 128-bit register.
        const __m128i i = _mm256_cvttpd_epi32(v);
        // The low 32 bits of i01 hold lane 0's index and the high 32 bits hold lane 1's; i23 holds
        // lanes 2 and 3 the same way.
        const long long i01 = _mm_cvtsi128_si64(i);
        const long long i23 = _mm_extract_epi64(i, 1);
        // Each load reads entries[i] and entries[i + 1]. At the last index the guard entry keeps
        // the second read inside the array.
        const __m128d p0 = _mm_loadu_pd(entries + static_cast<int32_t>(i01));
        const __m128d p1 = _mm_loadu_pd(entries + static_cast<int32_t>(i01 >> 32));
        const __m128d p2 = _mm_loadu_pd(entries + static_cast<int32_t>(i23));
        const __m128d p3 = _mm_loadu_pd(entries + static_cast<int32_t>(i23 >> 32));
        const V p02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(p0), p2, 1);
        const V p13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(p1), p3, 1);
        // unpacklo takes the first double of each 128-bit half, so a = entries[i] lane by lane, in
        // lane order 0 to 3. unpackhi gives b = entries[i + 1].
        a = _mm256_unpacklo_pd(p02, p13);
        b = _mm256_unpackhi_pd(p02, p13);
        // The index, turned back into a double, is the integer part of v that interpolation
        // subtracts.
        index = _mm256_cvtepi32_pd(i);
    }
};
#endif

#if defined(__AVX512F__) && defined(__AVX512DQ__) && defined(__AVX512VL__)
// Eight channels per __m512d. A Mask here is one bit per lane, so Bits and Both are plain integer
// operations.
template <> struct Lanes<Avx512Isa> {
    using V = __m512d;
    using Mask = __mmask8;
    static constexpr int W = 8;
    static V Set1(double x) { return _mm512_set1_pd(x); }
    static V Zero() { return _mm512_setzero_pd(); }
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static V Splat(const Repeated& r) { return _mm512_set1_pd(r.lanes[0]); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm512_div_pd(a, b); }
    static V Max(V a, V b) { return _mm512_max_pd(a, b); }
    static V Min(V a, V b) { return _mm512_min_pd(a, b); }
    static V Sqrt(V a) { return _mm512_sqrt_pd(a); }
    static V Abs(V a) { return _mm512_abs_pd(a); }
    static Mask Greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OS); }
    static Mask NotLess(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLT_US); }
    // mask_blend_pd takes its second source where a mask bit is set, hence ifTrue is passed
    // second.
    static V Blend(Mask m, V ifTrue, V ifFalse) { return _mm512_mask_blend_pd(m, ifFalse, ifTrue); }
    static int Bits(Mask m) { return static_cast<int>(m); }
    static Mask Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OS); }
    static Mask Equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static Mask Both(Mask a, Mask b) { return static_cast<Mask>(a & b); }
    static V OrBits(V a, V b) { return _mm512_or_pd(a, b); }
    static V AndBits(V a, V b) { return _mm512_and_pd(a, b); }
    static V SubBits(V a, V b) {
        return _mm512_castsi512_pd(
            _mm512_sub_epi64(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
    }
    static void Entries(V v, const double* entries, V& a, V& b, V& index) {
        const __m256i i = _mm512_cvttpd_epi32(v);
        // The two gathers, each scaled by 8 bytes, read entries[i] and entries[i + 1] for all
        // eight lanes.
        a = _mm512_i32gather_pd(i, entries, 8);
        b = _mm512_i32gather_pd(i, entries + 1, 8);
        index = _mm512_cvtepi32_pd(i);
    }
};
#endif

} // namespace
} // namespace tmx
#endif
