// Conjugate-pair split-radix FFT, one routine per size and direction.
//
// Forward (decimation in frequency): a pass over the block of size N, then the
// half-size transform of the first half (even frequencies) and two quarter-size
// transforms of the third (4k + 1) and last (4k - 1) quarters. The output stays
// in that recursion order (FftOutputIndex). Inverse (decimation in time): the
// same sub-transforms first, then the mirrored pass; it takes that order and
// gives natural order.
#include "fft_complex.h"
#include "fft_sizes.h"
#include "fft_tables.h"

#include <cstddef>

using namespace fftcx;

namespace {

// The four quarters of a block at one position: p points at b[k], the others
// follow at a stride of q complex values (`stride` doubles).

// Forward butterfly: sums to the first two quarters; z = t + iu and
// z2 = t - iu (t = a0 - a2, u = a1 - a3) left for the twiddle products.
inline void ForwardHead(double* p, std::ptrdiff_t stride, Cx& z, Cx& z2) {
    const Cx a0 = Load(p), a1 = Load(p + stride), a2 = Load(p + 2 * stride), a3 = Load(p + 3 * stride);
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
inline void ForwardStep(double* p, std::ptrdiff_t stride, Twiddle w) {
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
inline void InverseTail(double* p, std::ptrdiff_t stride, Cx h2, Cx h3) {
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
inline void InverseStep(double* p, std::ptrdiff_t stride, Twiddle w) {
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
inline void Forward4(Cx* v) {
    const Cx t = v[0] - v[2], iu = MulI(v[1] - v[3]);
    v[0] = v[0] + v[2];
    v[1] = v[1] + v[3];
    v[2] = t + iu;
    v[3] = t - iu;
    Butterfly2(v[0], v[1]);
}
inline void Inverse4(Cx* v) {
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
inline Cx Same(Cx a) { return a; }
inline Cx Eighth(Cx a) { return MulEighth(a, kFftR); }
inline Cx EighthConj(Cx a) { return MulEighthConj(a, kFftR); }

inline void Forward8(Cx* v) {
    ForwardValues(v[0], v[2], v[4], v[6], Same, Same);
    ForwardValues(v[1], v[3], v[5], v[7], Eighth, EighthConj);
    Forward4(v);
    Butterfly2(v[4], v[5]);
    Butterfly2(v[6], v[7]);
}
inline void Inverse8(Cx* v) {
    Inverse4(v);
    Butterfly2(v[4], v[5]);
    Butterfly2(v[6], v[7]);
    InverseValues(v[0], v[2], v[4], v[6], Same, Same);
    InverseValues(v[1], v[3], v[5], v[7], Eighth, EighthConj);
}

const Twiddle kW16a = MakeTwiddle(kFftC8, kFftS8); // e^(i pi/8)
const Twiddle kW16b = MakeTwiddle(kFftS8, kFftC8); // e^(i 3pi/8)
inline Cx Rot16a(Cx a) { return Mul(a, kW16a); }
inline Cx Rot16aConj(Cx a) { return MulConj(a, kW16a); }
inline Cx Rot16b(Cx a) { return Mul(a, kW16b); }
inline Cx Rot16bConj(Cx a) { return MulConj(a, kW16b); }

inline void Forward16(Cx* v) {
    ForwardValues(v[0], v[4], v[8], v[12], Same, Same);
    ForwardValues(v[1], v[5], v[9], v[13], Rot16a, Rot16aConj);
    ForwardValues(v[2], v[6], v[10], v[14], Eighth, EighthConj);
    ForwardValues(v[3], v[7], v[11], v[15], Rot16b, Rot16bConj);
    Forward4(v + 8);
    Forward4(v + 12);
    Forward8(v);
}
inline void Inverse16(Cx* v) {
    Inverse8(v);
    Inverse4(v + 8);
    Inverse4(v + 12);
    InverseValues(v[0], v[4], v[8], v[12], Same, Same);
    InverseValues(v[1], v[5], v[9], v[13], Rot16a, Rot16aConj);
    InverseValues(v[2], v[6], v[10], v[14], Eighth, EighthConj);
    InverseValues(v[3], v[7], v[11], v[15], Rot16b, Rot16bConj);
}

// Load a block into registers, run a kernel, store it back.
template <int32_t N, void (*Kernel)(Cx*)>
inline void OnRegisters(double* b) {
    Cx v[N];
    for (int32_t i = 0; i < N; ++i) v[i] = Load(b + 2 * i);
    Kernel(v);
    for (int32_t i = 0; i < N; ++i) Store(b + 2 * i, v[i]);
}

// Pass over the q = N/4 positions of a block of size N, two per step. Up to
// 512 the table covers k = 1 .. q - 1 directly (entry k - 1). From 1024 on it
// holds only the first eighth: below N/8 it is read forwards, N/8 itself is
// e^(i pi/4), and above, w(k) is entry q - k - 1 with cosine and sine exchanged
// (angle pi/2 - a), read backwards.
template <int32_t N>
inline void ForwardPassOf(double* b, const double* twiddles) {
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
template <int32_t N>
inline void InversePassOf(double* b, const double* twiddles) {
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

constexpr int32_t Log2(int32_t n) { return n <= 1 ? 0 : 1 + Log2(n / 2); }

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

// The named passes take the size as count8 = N/8.
template <bool Inverse>
void PassBySize(double* b, const double* twiddles, int32_t count8) {
    switch (count8) {
    case 4: Inverse ? InversePassOf<32>(b, twiddles) : ForwardPassOf<32>(b, twiddles); break;
    case 8: Inverse ? InversePassOf<64>(b, twiddles) : ForwardPassOf<64>(b, twiddles); break;
    case 16: Inverse ? InversePassOf<128>(b, twiddles) : ForwardPassOf<128>(b, twiddles); break;
    case 32: Inverse ? InversePassOf<256>(b, twiddles) : ForwardPassOf<256>(b, twiddles); break;
    case 64: Inverse ? InversePassOf<512>(b, twiddles) : ForwardPassOf<512>(b, twiddles); break;
    case 128: Inverse ? InversePassOf<1024>(b, twiddles) : ForwardPassOf<1024>(b, twiddles); break;
    case 256: Inverse ? InversePassOf<2048>(b, twiddles) : ForwardPassOf<2048>(b, twiddles); break;
    case 512: Inverse ? InversePassOf<4096>(b, twiddles) : ForwardPassOf<4096>(b, twiddles); break;
    case 1024: Inverse ? InversePassOf<8192>(b, twiddles) : ForwardPassOf<8192>(b, twiddles); break;
    case 2048: Inverse ? InversePassOf<16384>(b, twiddles) : ForwardPassOf<16384>(b, twiddles); break;
    case 4096: Inverse ? InversePassOf<32768>(b, twiddles) : ForwardPassOf<32768>(b, twiddles); break;
    default: break;
    }
}

} // namespace

// The size routines inline their pass; these named entries run the same pass
// for a block size given as count8 = N/8.
void FftPass(double* b, const double* twiddles, int32_t count8) {
    if (count8 <= 64) PassBySize<false>(b, twiddles, count8);
}
void IfftPass(double* b, const double* twiddles, int32_t count8) {
    if (count8 <= 64) PassBySize<true>(b, twiddles, count8);
}
void FftPassLarge(double* b, const double* twiddles, int32_t count8) {
    if (count8 >= 128) PassBySize<false>(b, twiddles, count8);
}
void IfftPassLarge(double* b, const double* twiddles, int32_t count8) {
    if (count8 >= 128) PassBySize<true>(b, twiddles, count8);
}

namespace {
inline void Kernel2(Cx* v) { Butterfly2(v[0], v[1]); }
} // namespace

void Fft2(double* b) { OnRegisters<2, Kernel2>(b); }
void Fft4(double* b) { OnRegisters<4, Forward4>(b); }
void Fft8(double* b) { OnRegisters<8, Forward8>(b); }
void Fft16(double* b) { OnRegisters<16, Forward16>(b); }
void Fft32(double* b) { SplitForward<32, Fft16, Fft8>(b); }
void Fft64(double* b) { SplitForward<64, Fft32, Fft16>(b); }
void Fft128(double* b) { SplitForward<128, Fft64, Fft32>(b); }
void Fft256(double* b) { SplitForward<256, Fft128, Fft64>(b); }
void Fft512(double* b) { SplitForward<512, Fft256, Fft128>(b); }
void Fft1024(double* b) { SplitForward<1024, Fft512, Fft256>(b); }
void Fft2048(double* b) { SplitForward<2048, Fft1024, Fft512>(b); }
void Fft4096(double* b) { SplitForward<4096, Fft2048, Fft1024>(b); }
void Fft8192(double* b) { SplitForward<8192, Fft4096, Fft2048>(b); }
void Fft16384(double* b) { SplitForward<16384, Fft8192, Fft4096>(b); }
void Fft32768(double* b) { SplitForward<32768, Fft16384, Fft8192>(b); }

void Ifft2(double* b) { OnRegisters<2, Kernel2>(b); }
void Ifft4(double* b) { OnRegisters<4, Inverse4>(b); }
void Ifft8(double* b) { OnRegisters<8, Inverse8>(b); }
void Ifft16(double* b) { OnRegisters<16, Inverse16>(b); }
void Ifft32(double* b) { SplitInverse<32, Ifft16, Ifft8>(b); }
void Ifft64(double* b) { SplitInverse<64, Ifft32, Ifft16>(b); }
void Ifft128(double* b) { SplitInverse<128, Ifft64, Ifft32>(b); }
void Ifft256(double* b) { SplitInverse<256, Ifft128, Ifft64>(b); }
void Ifft512(double* b) { SplitInverse<512, Ifft256, Ifft128>(b); }
void Ifft1024(double* b) { SplitInverse<1024, Ifft512, Ifft256>(b); }
void Ifft2048(double* b) { SplitInverse<2048, Ifft1024, Ifft512>(b); }
void Ifft4096(double* b) { SplitInverse<4096, Ifft2048, Ifft1024>(b); }
void Ifft8192(double* b) { SplitInverse<8192, Ifft4096, Ifft2048>(b); }
void Ifft16384(double* b) { SplitInverse<16384, Ifft8192, Ifft4096>(b); }
void Ifft32768(double* b) { SplitInverse<32768, Ifft16384, Ifft8192>(b); }
