// Two complex doubles in one AVX register, (re_k, im_k, re_k+1, im_k+1): the
// passes handle positions k and k + 1 in one step. Only for the translation
// unit built with AVX2 and FMA; internal linkage for the reason given in
// fft_complex.h.
#pragma once

#include <immintrin.h>

namespace fftcx {

struct Cx2 {
    __m256d v;
};
static inline Cx2 Load2(const double* p) {
    return {_mm256_loadu_pd(p)};
}
static inline void Store2(double* p, const Cx2& a) {
    _mm256_storeu_pd(p, a.v);
}
static inline Cx2 operator+(const Cx2& a, const Cx2& b) {
    return {_mm256_add_pd(a.v, b.v)};
}
static inline Cx2 operator-(const Cx2& a, const Cx2& b) {
    return {_mm256_sub_pd(a.v, b.v)};
}
static inline __m256d SwapParts(__m256d a) {
    return _mm256_permute_pd(a, 0x5);
}
// i*a = (-im, re) in both halves.
static inline Cx2 MulI(const Cx2& a) {
    return {_mm256_xor_pd(SwapParts(a.v), _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0))};
}
static inline Cx2 Scale(const Cx2& a, double s) {
    return {_mm256_mul_pd(a.v, _mm256_set1_pd(s))};
}

// Twiddles of two positions: cc = (c, c, c', c'), ss = (s, s, s', s').
struct Twiddle2 {
    __m256d cc, ss;
};
static inline Twiddle2 MakeTwiddle2(double c0, double s0, double c1, double s1) {
    return {_mm256_setr_pd(c0, c0, c1, c1), _mm256_setr_pd(s0, s0, s1, s1)};
}
// Table entries e and e + 1, each (cos, sin), for positions k and k + 1.
static inline Twiddle2 LoadTwiddle2(const double* entry) {
    const __m256d w = _mm256_loadu_pd(entry);
    return {_mm256_movedup_pd(w), _mm256_permute_pd(w, 0xF)};
}
// Table entries e + 1 (position k) and e (position k + 1), read backwards and
// mirrored: (sin, cos) of each, the angle pi/2 - a.
static inline Twiddle2 LoadTwiddle2Mirrored(const double* entry) {
    const __m256d w = _mm256_loadu_pd(entry);
    const __m256d swapped = _mm256_permute2f128_pd(w, w, 1);
    return {_mm256_permute_pd(swapped, 0xF), _mm256_movedup_pd(swapped)};
}
// a*w: (ar c - ai s, ai c + ar s); a*conj(w): (ar c + ai s, ai c - ar s).
static inline Cx2 Mul(const Cx2& a, const Twiddle2& w) {
    return {_mm256_fmaddsub_pd(a.v, w.cc, _mm256_mul_pd(SwapParts(a.v), w.ss))};
}
static inline Cx2 MulConj(const Cx2& a, const Twiddle2& w) {
    return {_mm256_fmsubadd_pd(a.v, w.cc, _mm256_mul_pd(SwapParts(a.v), w.ss))};
}

} // namespace fftcx
