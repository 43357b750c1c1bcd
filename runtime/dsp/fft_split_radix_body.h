// Conjugate-pair split-radix FFT, one routine per size and direction; this
// body is compiled once per instruction set (fft_split_radix.cpp for the
// baseline, fft_split_radix_avx2.cpp for AVX2) and defines the routine table
// named TMX_FFT_ROUTINES. With TMX_FFT_PAIR_STEPS the passes handle positions k
// and k + 1 in one vector step.
//
// Forward (decimation in frequency): a pass over the block of size N, then the
// half-size transform of the first half (even frequencies) and two quarter-size
// transforms of the third (4k + 1) and last (4k - 1) quarters. The output stays
// in that recursion order (FftOutputIndex). Inverse (decimation in time): the
// same sub-transforms first, then the mirrored pass; it takes that order and
// gives natural order.
#pragma once

#include "fft_complex.h"
#include "fft_routines.h"
#include "fft_tables.h"
#if TMX_FFT_PAIR_STEPS
#include "fft_complex_pair.h"
#endif

#include <cstddef>

namespace {

using namespace fftcx;

// The four quarters of a block at one position: p points at b[k], the others
// follow at a stride of q complex values (`stride` doubles).

// Forward butterfly: sums to the first two quarters; z = t + iu and
// z2 = t - iu (t = a0 - a2, u = a1 - a3) left for the twiddle products.
inline void ForwardHead(double* p, std::ptrdiff_t stride, Cx& z, Cx& z2) {
    const Cx a0 = Load(p), a1 = Load(p + stride), a2 = Load(p + 2 * stride),
             a3 = Load(p + 3 * stride);
    Store(p, a0 + a2);
    Store(p + stride, a1 + a3);
    const Cx t = a0 - a2;
    const Cx iu = MulI(a1 - a3);
    z = t + iu;
    z2 = t - iu;
}
inline void ForwardStepPlain(double* p, std::ptrdiff_t stride) {
    Cx z, z2;
    ForwardHead(p, stride, z, z2);
    Store(p + 2 * stride, z);
    Store(p + 3 * stride, z2);
}
inline void ForwardStep(double* p, std::ptrdiff_t stride, const Twiddle& w) {
    Cx z, z2;
    ForwardHead(p, stride, z, z2);
    Store(p + 2 * stride, Mul(z, w));
    Store(p + 3 * stride, MulConj(z2, w));
}
inline void ForwardStepEighth(double* p, std::ptrdiff_t stride) {
    Cx z, z2;
    ForwardHead(p, stride, z, z2);
    Store(p + 2 * stride, MulEighth(z, kFftR));
    Store(p + 3 * stride, MulEighthConj(z2, kFftR));
}

// Inverse butterfly on the already rotated upper quarters h2 and h3.
inline void InverseTail(double* p, std::ptrdiff_t stride, const Cx& h2, const Cx& h3) {
    const Cx a0 = Load(p), a1 = Load(p + stride);
    const Cx sum = h2 + h3;
    const Cx iDiff = MulI(h2 - h3);
    Store(p, a0 + sum);
    Store(p + 2 * stride, a0 - sum);
    Store(p + stride, a1 - iDiff);
    Store(p + 3 * stride, a1 + iDiff);
}
inline void InverseStepPlain(double* p, std::ptrdiff_t stride) {
    InverseTail(p, stride, Load(p + 2 * stride), Load(p + 3 * stride));
}
inline void InverseStep(double* p, std::ptrdiff_t stride, const Twiddle& w) {
    InverseTail(p, stride, MulConj(Load(p + 2 * stride), w), Mul(Load(p + 3 * stride), w));
}
inline void InverseStepEighth(double* p, std::ptrdiff_t stride) {
    InverseTail(p, stride, MulEighthConj(Load(p + 2 * stride), kFftR),
                MulEighth(Load(p + 3 * stride), kFftR));
}

// Kernels of sizes 2 to 16 on values held in registers: the same recursion,
// written out, with the twiddles as constants.
inline void Butterfly2(Cx& a, Cx& b) {
    const Cx sum = a + b;
    b = a - b;
    a = sum;
}
inline void ForwardKernel4(Cx* v) {
    const Cx t = v[0] - v[2], iu = MulI(v[1] - v[3]);
    v[0] = v[0] + v[2];
    v[1] = v[1] + v[3];
    v[2] = t + iu;
    v[3] = t - iu;
    Butterfly2(v[0], v[1]);
}
inline void InverseKernel4(Cx* v) {
    Butterfly2(v[0], v[1]);
    const Cx sum = v[2] + v[3], iDiff = MulI(v[2] - v[3]);
    const Cx a0 = v[0], a1 = v[1];
    v[0] = a0 + sum;
    v[2] = a0 - sum;
    v[1] = a1 - iDiff;
    v[3] = a1 + iDiff;
}
// Forward butterfly on register values at k, k+q, k+2q, k+3q.
template <typename Rotate, typename RotateConj>
inline void ForwardValues(Cx& a0, Cx& a1, Cx& a2, Cx& a3, Rotate rotate, RotateConj rotateConj) {
    const Cx t = a0 - a2, iu = MulI(a1 - a3);
    a0 = a0 + a2;
    a1 = a1 + a3;
    a2 = rotate(t + iu);
    a3 = rotateConj(t - iu);
}
template <typename Rotate, typename RotateConj>
inline void InverseValues(Cx& a0, Cx& a1, Cx& a2, Cx& a3, Rotate rotate, RotateConj rotateConj) {
    const Cx h2 = rotateConj(a2), h3 = rotate(a3);
    const Cx sum = h2 + h3, iDiff = MulI(h2 - h3);
    const Cx b0 = a0, b1 = a1;
    a0 = b0 + sum;
    a2 = b0 - sum;
    a1 = b1 - iDiff;
    a3 = b1 + iDiff;
}
inline Cx Same(const Cx& a) {
    return a;
}
inline Cx Eighth(const Cx& a) {
    return MulEighth(a, kFftR);
}
inline Cx EighthConj(const Cx& a) {
    return MulEighthConj(a, kFftR);
}

inline void ForwardKernel8(Cx* v) {
    ForwardValues(v[0], v[2], v[4], v[6], Same, Same);
    ForwardValues(v[1], v[3], v[5], v[7], Eighth, EighthConj);
    ForwardKernel4(v);
    Butterfly2(v[4], v[5]);
    Butterfly2(v[6], v[7]);
}
inline void InverseKernel8(Cx* v) {
    InverseKernel4(v);
    Butterfly2(v[4], v[5]);
    Butterfly2(v[6], v[7]);
    InverseValues(v[0], v[2], v[4], v[6], Same, Same);
    InverseValues(v[1], v[3], v[5], v[7], Eighth, EighthConj);
}

// e^(i pi/8) and e^(i 3pi/8), built where used: a namespace-scope constant
// would be initialised at load time, with this build's instruction set.
inline Cx Rot16a(const Cx& a) {
    return Mul(a, MakeTwiddle(kFftC8, kFftS8));
}
inline Cx Rot16aConj(const Cx& a) {
    return MulConj(a, MakeTwiddle(kFftC8, kFftS8));
}
inline Cx Rot16b(const Cx& a) {
    return Mul(a, MakeTwiddle(kFftS8, kFftC8));
}
inline Cx Rot16bConj(const Cx& a) {
    return MulConj(a, MakeTwiddle(kFftS8, kFftC8));
}

inline void ForwardKernel16(Cx* v) {
    ForwardValues(v[0], v[4], v[8], v[12], Same, Same);
    ForwardValues(v[1], v[5], v[9], v[13], Rot16a, Rot16aConj);
    ForwardValues(v[2], v[6], v[10], v[14], Eighth, EighthConj);
    ForwardValues(v[3], v[7], v[11], v[15], Rot16b, Rot16bConj);
    ForwardKernel4(v + 8);
    ForwardKernel4(v + 12);
    ForwardKernel8(v);
}
inline void InverseKernel16(Cx* v) {
    InverseKernel8(v);
    InverseKernel4(v + 8);
    InverseKernel4(v + 12);
    InverseValues(v[0], v[4], v[8], v[12], Same, Same);
    InverseValues(v[1], v[5], v[9], v[13], Rot16a, Rot16aConj);
    InverseValues(v[2], v[6], v[10], v[14], Eighth, EighthConj);
    InverseValues(v[3], v[7], v[11], v[15], Rot16b, Rot16bConj);
}

// Load a block into registers, run a kernel, store it back.
template <int32_t N, void (*Kernel)(Cx*)> inline void OnRegisters(double* b) {
    Cx v[N];
    for (int32_t i = 0; i < N; ++i)
        v[i] = Load(b + 2 * i);
    Kernel(v);
    for (int32_t i = 0; i < N; ++i)
        Store(b + 2 * i, v[i]);
}

#if TMX_FFT_PAIR_STEPS
// The same butterflies on positions k and k + 1 at once.
inline void ForwardPairStep(double* p, std::ptrdiff_t stride, const Twiddle2& w) {
    const Cx2 a0 = Load2(p), a1 = Load2(p + stride), a2 = Load2(p + 2 * stride),
              a3 = Load2(p + 3 * stride);
    Store2(p, a0 + a2);
    Store2(p + stride, a1 + a3);
    const Cx2 t = a0 - a2;
    const Cx2 iu = MulI(a1 - a3);
    Store2(p + 2 * stride, Mul(t + iu, w));
    Store2(p + 3 * stride, MulConj(t - iu, w));
}
inline void InversePairStep(double* p, std::ptrdiff_t stride, const Twiddle2& w) {
    const Cx2 h2 = MulConj(Load2(p + 2 * stride), w), h3 = Mul(Load2(p + 3 * stride), w);
    const Cx2 a0 = Load2(p), a1 = Load2(p + stride);
    const Cx2 sum = h2 + h3;
    const Cx2 iDiff = MulI(h2 - h3);
    Store2(p, a0 + sum);
    Store2(p + 2 * stride, a0 - sum);
    Store2(p + stride, a1 - iDiff);
    Store2(p + 3 * stride, a1 + iDiff);
}
#endif

// Pass over the q = N/4 positions of a block of size N, two per step. Up to
// 512 the table covers k = 1 .. q - 1 directly (entry k - 1). From 1024 on it
// holds only the first eighth: below N/8 it is read forwards, N/8 itself is
// e^(i pi/4), and above, w(k) is entry q - k - 1 with cosine and sine exchanged
// (angle pi/2 - a), read backwards. No product at k = 0.
#if TMX_FFT_PAIR_STEPS
template <int32_t N, void (*Step)(double*, std::ptrdiff_t, const Twiddle2&)>
inline void PassOf(double* b, const double* twiddles) {
    constexpr int32_t q = N / 4, eighth = N / 8;
    constexpr std::ptrdiff_t stride = 2 * q;
    // w(0) = 1 exactly: the product leaves the value unchanged.
    Step(b, stride, MakeTwiddle2(1.0, 0.0, twiddles[0], twiddles[1]));
    if constexpr (N <= 512) {
        for (int32_t k = 2; k < q; k += 2)
            Step(b + 2 * k, stride, LoadTwiddle2(twiddles + 2 * (k - 1)));
    } else {
        for (int32_t k = 2; k < eighth; k += 2)
            Step(b + 2 * k, stride, LoadTwiddle2(twiddles + 2 * (k - 1)));
        const double* mirror = twiddles + 2 * (eighth - 2);
        Step(b + 2 * eighth, stride, MakeTwiddle2(kFftR, kFftR, mirror[1], mirror[0]));
        for (int32_t k = eighth + 2; k < q; k += 2)
            Step(b + 2 * k, stride, LoadTwiddle2Mirrored(twiddles + 2 * (q - k - 2)));
    }
}
template <int32_t N> inline void ForwardPassOf(double* b, const double* twiddles) {
    PassOf<N, ForwardPairStep>(b, twiddles);
}
template <int32_t N> inline void InversePassOf(double* b, const double* twiddles) {
    PassOf<N, InversePairStep>(b, twiddles);
}
#else
template <int32_t N> inline void ForwardPassOf(double* b, const double* twiddles) {
    constexpr int32_t q = N / 4, eighth = N / 8;
    constexpr std::ptrdiff_t stride = 2 * q;
    ForwardStepPlain(b, stride);
    ForwardStep(b + 2, stride, LoadTwiddle(twiddles));
    if constexpr (N <= 512) {
        for (int32_t k = 2; k < q; k += 2) {
            ForwardStep(b + 2 * k, stride, LoadTwiddle(twiddles + 2 * (k - 1)));
            ForwardStep(b + 2 * k + 2, stride, LoadTwiddle(twiddles + 2 * k));
        }
    } else {
        for (int32_t k = 2; k < eighth; k += 2) {
            ForwardStep(b + 2 * k, stride, LoadTwiddle(twiddles + 2 * (k - 1)));
            ForwardStep(b + 2 * k + 2, stride, LoadTwiddle(twiddles + 2 * k));
        }
        ForwardStepEighth(b + 2 * eighth, stride);
        ForwardStep(b + 2 * eighth + 2, stride, LoadTwiddleMirrored(twiddles + 2 * (eighth - 2)));
        for (int32_t k = eighth + 2; k < q; k += 2) {
            ForwardStep(b + 2 * k, stride, LoadTwiddleMirrored(twiddles + 2 * (q - k - 1)));
            ForwardStep(b + 2 * k + 2, stride, LoadTwiddleMirrored(twiddles + 2 * (q - k - 2)));
        }
    }
}
template <int32_t N> inline void InversePassOf(double* b, const double* twiddles) {
    constexpr int32_t q = N / 4, eighth = N / 8;
    constexpr std::ptrdiff_t stride = 2 * q;
    InverseStepPlain(b, stride);
    InverseStep(b + 2, stride, LoadTwiddle(twiddles));
    if constexpr (N <= 512) {
        for (int32_t k = 2; k < q; k += 2) {
            InverseStep(b + 2 * k, stride, LoadTwiddle(twiddles + 2 * (k - 1)));
            InverseStep(b + 2 * k + 2, stride, LoadTwiddle(twiddles + 2 * k));
        }
    } else {
        for (int32_t k = 2; k < eighth; k += 2) {
            InverseStep(b + 2 * k, stride, LoadTwiddle(twiddles + 2 * (k - 1)));
            InverseStep(b + 2 * k + 2, stride, LoadTwiddle(twiddles + 2 * k));
        }
        InverseStepEighth(b + 2 * eighth, stride);
        InverseStep(b + 2 * eighth + 2, stride, LoadTwiddleMirrored(twiddles + 2 * (eighth - 2)));
        for (int32_t k = eighth + 2; k < q; k += 2) {
            InverseStep(b + 2 * k, stride, LoadTwiddleMirrored(twiddles + 2 * (q - k - 1)));
            InverseStep(b + 2 * k + 2, stride, LoadTwiddleMirrored(twiddles + 2 * (q - k - 2)));
        }
    }
}
#endif

constexpr int32_t Log2(int32_t n) {
    return n <= 1 ? 0 : 1 + Log2(n / 2);
}

// Size N (complex values) from its pass and the routines of sizes N/2 and N/4.
template <int32_t N, void (*Half)(double*), void (*Quarter)(double*)>
inline void SplitForward(double* b) {
    ForwardPassOf<N>(b, FftTwiddles(Log2(N)));
    Half(b);
    Quarter(b + N);
    Quarter(b + N + N / 2);
}
template <int32_t N, void (*Half)(double*), void (*Quarter)(double*)>
inline void SplitInverse(double* b) {
    Half(b);
    Quarter(b + N);
    Quarter(b + N + N / 2);
    InversePassOf<N>(b, FftTwiddles(Log2(N)));
}

inline void Kernel2(Cx* v) {
    Butterfly2(v[0], v[1]);
}

void Forward2(double* b) {
    OnRegisters<2, Kernel2>(b);
}
void Forward4(double* b) {
    OnRegisters<4, ForwardKernel4>(b);
}
void Forward8(double* b) {
    OnRegisters<8, ForwardKernel8>(b);
}
void Forward16(double* b) {
    OnRegisters<16, ForwardKernel16>(b);
}
void Forward32(double* b) {
    SplitForward<32, Forward16, Forward8>(b);
}
void Forward64(double* b) {
    SplitForward<64, Forward32, Forward16>(b);
}
void Forward128(double* b) {
    SplitForward<128, Forward64, Forward32>(b);
}
void Forward256(double* b) {
    SplitForward<256, Forward128, Forward64>(b);
}
void Forward512(double* b) {
    SplitForward<512, Forward256, Forward128>(b);
}
void Forward1024(double* b) {
    SplitForward<1024, Forward512, Forward256>(b);
}
void Forward2048(double* b) {
    SplitForward<2048, Forward1024, Forward512>(b);
}
void Forward4096(double* b) {
    SplitForward<4096, Forward2048, Forward1024>(b);
}
void Forward8192(double* b) {
    SplitForward<8192, Forward4096, Forward2048>(b);
}
void Forward16384(double* b) {
    SplitForward<16384, Forward8192, Forward4096>(b);
}
void Forward32768(double* b) {
    SplitForward<32768, Forward16384, Forward8192>(b);
}

void Inverse2(double* b) {
    OnRegisters<2, Kernel2>(b);
}
void Inverse4(double* b) {
    OnRegisters<4, InverseKernel4>(b);
}
void Inverse8(double* b) {
    OnRegisters<8, InverseKernel8>(b);
}
void Inverse16(double* b) {
    OnRegisters<16, InverseKernel16>(b);
}
void Inverse32(double* b) {
    SplitInverse<32, Inverse16, Inverse8>(b);
}
void Inverse64(double* b) {
    SplitInverse<64, Inverse32, Inverse16>(b);
}
void Inverse128(double* b) {
    SplitInverse<128, Inverse64, Inverse32>(b);
}
void Inverse256(double* b) {
    SplitInverse<256, Inverse128, Inverse64>(b);
}
void Inverse512(double* b) {
    SplitInverse<512, Inverse256, Inverse128>(b);
}
void Inverse1024(double* b) {
    SplitInverse<1024, Inverse512, Inverse256>(b);
}
void Inverse2048(double* b) {
    SplitInverse<2048, Inverse1024, Inverse512>(b);
}
void Inverse4096(double* b) {
    SplitInverse<4096, Inverse2048, Inverse1024>(b);
}
void Inverse8192(double* b) {
    SplitInverse<8192, Inverse4096, Inverse2048>(b);
}
void Inverse16384(double* b) {
    SplitInverse<16384, Inverse8192, Inverse4096>(b);
}
void Inverse32768(double* b) {
    SplitInverse<32768, Inverse16384, Inverse8192>(b);
}

} // namespace

extern const FftRoutines TMX_FFT_ROUTINES = {
    {nullptr, Forward2, Forward4, Forward8, Forward16, Forward32, Forward64, Forward128, Forward256,
     Forward512, Forward1024, Forward2048, Forward4096, Forward8192, Forward16384, Forward32768},
    {nullptr, Inverse2, Inverse4, Inverse8, Inverse16, Inverse32, Inverse64, Inverse128, Inverse256,
     Inverse512, Inverse1024, Inverse2048, Inverse4096, Inverse8192, Inverse16384, Inverse32768},
    {nullptr, nullptr, nullptr, nullptr, nullptr, ForwardPassOf<32>, ForwardPassOf<64>,
     ForwardPassOf<128>, ForwardPassOf<256>, ForwardPassOf<512>, ForwardPassOf<1024>,
     ForwardPassOf<2048>, ForwardPassOf<4096>, ForwardPassOf<8192>, ForwardPassOf<16384>,
     ForwardPassOf<32768>},
    {nullptr, nullptr, nullptr, nullptr, nullptr, InversePassOf<32>, InversePassOf<64>,
     InversePassOf<128>, InversePassOf<256>, InversePassOf<512>, InversePassOf<1024>,
     InversePassOf<2048>, InversePassOf<4096>, InversePassOf<8192>, InversePassOf<16384>,
     InversePassOf<32768>},
};
