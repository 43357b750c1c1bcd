// Vectors of two channels with SSE2 (x86-64, and 32-bit x86 built for SSE2):
// how the lane forms of the detector (detector_lanes.h) load, compute and
// store them. Every operation is the IEEE operation of the scalar form in
// detector.h, lane by lane. Each translation unit gets its own copy (an
// unnamed namespace), built for that unit's instruction set.
#pragma once

#include "effects/common/dsp/detector.h"

#if TMX_HAVE_SSE2
#include <emmintrin.h>

#include <cstdint>

namespace tmx {
namespace {

struct Sse2Isa {};
struct Avx2Isa {};
struct Avx512Isa {};

template <class Isa> struct Lanes;

template <> struct Lanes<Sse2Isa> {
    using V = __m128d;
    using Mask = __m128d;
    static constexpr int W = 2;
    static V Set1(double x) { return _mm_set1_pd(x); }
    static V Zero() { return _mm_setzero_pd(); }
    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static V Splat(const Repeated& r) { return _mm_loadu_pd(r.lanes); } // no broadcast load
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm_div_pd(a, b); }
    // a > b ? a : b, and b when either is NaN (maxpd); Min likewise.
    static V Max(V a, V b) { return _mm_max_pd(a, b); }
    static V Min(V a, V b) { return _mm_min_pd(a, b); }
    static V Sqrt(V a) { return _mm_sqrt_pd(a); }
    static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    static Mask Greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
    static Mask NotLess(V a, V b) { return _mm_cmpnlt_pd(a, b); }
    static V Blend(Mask m, V ifTrue, V ifFalse) {
        return _mm_or_pd(_mm_and_pd(m, ifTrue), _mm_andnot_pd(m, ifFalse));
    }
    static int Bits(Mask m) { return _mm_movemask_pd(m); }
    static Mask Less(V a, V b) { return _mm_cmplt_pd(a, b); }
    static Mask Equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
    static Mask Both(Mask a, Mask b) { return _mm_and_pd(a, b); }
    // Bit patterns: a | b, a & b, and a - b as 64-bit integers.
    static V OrBits(V a, V b) { return _mm_or_pd(a, b); }
    static V AndBits(V a, V b) { return _mm_and_pd(a, b); }
    static V SubBits(V a, V b) {
        return _mm_castsi128_pd(_mm_sub_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
    }
    // entries[i] and entries[i + 1], i = the integer part of v (v in [1, last]):
    // the neighbours of each lane in one 16-byte load, then transposed.
    static void Entries(V v, const double* entries, V& a, V& b, V& index) {
        const __m128i i = _mm_cvttpd_epi32(v);
#if defined(__x86_64__) || defined(_M_X64)
        const long long i01 = _mm_cvtsi128_si64(i);
        const int32_t i0 = static_cast<int32_t>(i01);
        const int32_t i1 = static_cast<int32_t>(i01 >> 32);
#else
        const int32_t i0 = _mm_cvtsi128_si32(i);
        const int32_t i1 = _mm_cvtsi128_si32(_mm_srli_si128(i, 4));
#endif
        const __m128d p0 = _mm_loadu_pd(entries + i0);
        const __m128d p1 = _mm_loadu_pd(entries + i1);
        a = _mm_unpacklo_pd(p0, p1);
        b = _mm_unpackhi_pd(p0, p1);
        index = _mm_cvtepi32_pd(i);
    }
};

} // namespace
} // namespace tmx
#endif
