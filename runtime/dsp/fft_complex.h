// One complex double in a register, for the FFT butterflies. With SSE2 (every
// x86_64, 32-bit x86 built with SSE2) it is one __m128d holding (re, im);
// elsewhere it is two plain doubles. The butterflies are written once, against
// this small interface.
//
// Everything here has internal linkage (static): the butterflies are compiled
// once per instruction set (fft_split_radix*.cpp), and a shared inline
// definition could let the linker pick a wider build for a narrower CPU.
#pragma once

// Vector values are passed by const reference: 32-bit MSVC rejects 16-byte
// aligned parameters by value (error C2719); inlining makes it free elsewhere.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TMX_FFT_SSE2 1
#include <emmintrin.h>
#endif

namespace fftcx {

#if defined(TMX_FFT_SSE2)

struct Cx {
    __m128d v;
};
static inline Cx Load(const double* p) {
    return {_mm_loadu_pd(p)};
}
static inline void Store(double* p, const Cx& a) {
    _mm_storeu_pd(p, a.v);
}
static inline Cx operator+(const Cx& a, const Cx& b) {
    return {_mm_add_pd(a.v, b.v)};
}
static inline Cx operator-(const Cx& a, const Cx& b) {
    return {_mm_sub_pd(a.v, b.v)};
}
static inline Cx Scale(const Cx& a, double s) {
    return {_mm_mul_pd(a.v, _mm_set1_pd(s))};
}
// i*a = (-im, re)
static inline Cx MulI(const Cx& a) {
    const __m128d swapped = _mm_shuffle_pd(a.v, a.v, 1);
    return {_mm_xor_pd(swapped, _mm_set_pd(0.0, -0.0))};
}

// A twiddle factor w = (c, s) held as (c, c) and (-s, s), so that
// a*w = a*(c,c) + swap(a)*(-s,s) and a*conj(w) = a*(c,c) - swap(a)*(-s,s).
struct Twiddle {
    __m128d cc, ss;
};
static inline Twiddle MakeTwiddle(double c, double s) {
    return {_mm_set1_pd(c), _mm_set_pd(s, -s)};
}
// Table entry (cos, sin) used as it is.
static inline Twiddle LoadTwiddle(const double* entry) {
    const __m128d w = _mm_loadu_pd(entry);
    return {_mm_unpacklo_pd(w, w), _mm_xor_pd(_mm_unpackhi_pd(w, w), _mm_set_pd(0.0, -0.0))};
}
// Table entry (cos, sin) read as (sin, cos): the mirror angle pi/2 - a.
static inline Twiddle LoadTwiddleMirrored(const double* entry) {
    const __m128d w = _mm_loadu_pd(entry);
    return {_mm_unpackhi_pd(w, w), _mm_xor_pd(_mm_unpacklo_pd(w, w), _mm_set_pd(0.0, -0.0))};
}
static inline Cx Mul(const Cx& a, const Twiddle& w) {
    const __m128d swapped = _mm_shuffle_pd(a.v, a.v, 1);
    return {_mm_add_pd(_mm_mul_pd(a.v, w.cc), _mm_mul_pd(swapped, w.ss))};
}
static inline Cx MulConj(const Cx& a, const Twiddle& w) {
    const __m128d swapped = _mm_shuffle_pd(a.v, a.v, 1);
    return {_mm_sub_pd(_mm_mul_pd(a.v, w.cc), _mm_mul_pd(swapped, w.ss))};
}

#else

struct Cx {
    double re, im;
};
static inline Cx Load(const double* p) {
    return {p[0], p[1]};
}
static inline void Store(double* p, const Cx& a) {
    p[0] = a.re, p[1] = a.im;
}
static inline Cx operator+(const Cx& a, const Cx& b) {
    return {a.re + b.re, a.im + b.im};
}
static inline Cx operator-(const Cx& a, const Cx& b) {
    return {a.re - b.re, a.im - b.im};
}
static inline Cx Scale(const Cx& a, double s) {
    return {a.re * s, a.im * s};
}
static inline Cx MulI(const Cx& a) {
    return {-a.im, a.re};
}

struct Twiddle {
    double c, s;
};
static inline Twiddle MakeTwiddle(double c, double s) {
    return {c, s};
}
static inline Twiddle LoadTwiddle(const double* entry) {
    return {entry[0], entry[1]};
}
static inline Twiddle LoadTwiddleMirrored(const double* entry) {
    return {entry[1], entry[0]};
}
static inline Cx Mul(const Cx& a, const Twiddle& w) {
    return {a.re * w.c - a.im * w.s, a.re * w.s + a.im * w.c};
}
static inline Cx MulConj(const Cx& a, const Twiddle& w) {
    return {a.re * w.c + a.im * w.s, a.im * w.c - a.re * w.s};
}

#endif

// Products with e^(+i pi/4) = (r, r) and its conjugate: r*(z + iz), r*(z - iz).
static inline Cx MulEighth(const Cx& a, double r) {
    return Scale(a + MulI(a), r);
}
static inline Cx MulEighthConj(const Cx& a, double r) {
    return Scale(a - MulI(a), r);
}

} // namespace fftcx
