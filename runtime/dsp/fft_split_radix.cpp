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

using namespace fftcx;

namespace {

// Quarters of a block at position k (in complex values, q = N/4).
struct Quarters {
    double *p0, *p1, *p2, *p3;
};
inline Quarters At(double* b, int32_t k, int32_t q) {
    double* p0 = b + 2 * k;
    return {p0, p0 + 2 * q, p0 + 4 * q, p0 + 6 * q};
}

// Forward butterfly: sums to the first two quarters; z = t + iu and
// z2 = t - iu (t = a0 - a2, u = a1 - a3) left for the twiddle products.
inline void ForwardHead(const Quarters& p, Cx& z, Cx& z2) {
    const Cx a0 = Load(p.p0), a1 = Load(p.p1), a2 = Load(p.p2), a3 = Load(p.p3);
    Store(p.p0, a0 + a2);
    Store(p.p1, a1 + a3);
    const Cx t = a0 - a2;
    const Cx iu = MulI(a1 - a3);
    z = t + iu;
    z2 = t - iu;
}
inline void ForwardStepPlain(double* b, int32_t k, int32_t q) {
    const Quarters p = At(b, k, q);
    Cx z, z2;
    ForwardHead(p, z, z2);
    Store(p.p2, z);
    Store(p.p3, z2);
}
inline void ForwardStep(double* b, int32_t k, int32_t q, Twiddle w) {
    const Quarters p = At(b, k, q);
    Cx z, z2;
    ForwardHead(p, z, z2);
    Store(p.p2, Mul(z, w));
    Store(p.p3, MulConj(z2, w));
}
inline void ForwardStepEighth(double* b, int32_t k, int32_t q) {
    const Quarters p = At(b, k, q);
    Cx z, z2;
    ForwardHead(p, z, z2);
    Store(p.p2, MulEighth(z, kFftR));
    Store(p.p3, MulEighthConj(z2, kFftR));
}

// Inverse butterfly on the already rotated upper quarters h2 and h3.
inline void InverseTail(const Quarters& p, Cx h2, Cx h3) {
    const Cx a0 = Load(p.p0), a1 = Load(p.p1);
    const Cx sum = h2 + h3;
    const Cx iDiff = MulI(h2 - h3);
    Store(p.p0, a0 + sum);
    Store(p.p2, a0 - sum);
    Store(p.p1, a1 - iDiff);
    Store(p.p3, a1 + iDiff);
}
inline void InverseStepPlain(double* b, int32_t k, int32_t q) {
    const Quarters p = At(b, k, q);
    InverseTail(p, Load(p.p2), Load(p.p3));
}
inline void InverseStep(double* b, int32_t k, int32_t q, Twiddle w) {
    const Quarters p = At(b, k, q);
    InverseTail(p, MulConj(Load(p.p2), w), Mul(Load(p.p3), w));
}
inline void InverseStepEighth(double* b, int32_t k, int32_t q) {
    const Quarters p = At(b, k, q);
    InverseTail(p, MulEighthConj(Load(p.p2), kFftR), MulEighth(Load(p.p3), kFftR));
}

inline void Butterfly2(double* b) {
    const Cx a = Load(b), c = Load(b + 2);
    Store(b, a + c);
    Store(b + 2, a - c);
}

inline void Kernel4(double* b) {
    ForwardStepPlain(b, 0, 1);
    Butterfly2(b);
}
inline void InverseKernel4(double* b) {
    Butterfly2(b);
    InverseStepPlain(b, 0, 1);
}

inline void Kernel8(double* b) {
    ForwardStepPlain(b, 0, 2);
    ForwardStepEighth(b, 1, 2);
    Kernel4(b);
    Butterfly2(b + 8);
    Butterfly2(b + 12);
}
inline void InverseKernel8(double* b) {
    InverseKernel4(b);
    Butterfly2(b + 8);
    Butterfly2(b + 12);
    InverseStepPlain(b, 0, 2);
    InverseStepEighth(b, 1, 2);
}

inline void Kernel16(double* b) {
    ForwardStepPlain(b, 0, 4);
    ForwardStep(b, 1, 4, MakeTwiddle(kFftC8, kFftS8));
    ForwardStepEighth(b, 2, 4);
    ForwardStep(b, 3, 4, MakeTwiddle(kFftS8, kFftC8));
    Kernel4(b + 16);
    Kernel4(b + 24);
    Kernel8(b);
}
inline void InverseKernel16(double* b) {
    InverseKernel8(b);
    InverseKernel4(b + 16);
    InverseKernel4(b + 24);
    InverseStepPlain(b, 0, 4);
    InverseStep(b, 1, 4, MakeTwiddle(kFftC8, kFftS8));
    InverseStepEighth(b, 2, 4);
    InverseStep(b, 3, 4, MakeTwiddle(kFftS8, kFftC8));
}

// Size N (complex values) from its pass and the routines of sizes N/2 and N/4.
template <int32_t N, void (*Pass)(double*, const double*, int32_t), void (*Half)(double*),
          void (*Quarter)(double*)>
inline void SplitForward(double* b, int32_t log2N) {
    Pass(b, FftTwiddles(log2N), N / 8);
    Half(b);
    Quarter(b + N);
    Quarter(b + N + N / 2);
}
template <int32_t N, void (*Pass)(double*, const double*, int32_t), void (*Half)(double*),
          void (*Quarter)(double*)>
inline void SplitInverse(double* b, int32_t log2N) {
    Half(b);
    Quarter(b + N);
    Quarter(b + N + N / 2);
    Pass(b, FftTwiddles(log2N), N / 8);
}

} // namespace

// Sizes 32 .. 512: the table covers k = 1 .. q - 1 directly (entry k - 1).
void FftPass(double* b, const double* twiddles, int32_t count8) {
    const int32_t q = 2 * count8;
    ForwardStepPlain(b, 0, q);
    ForwardStep(b, 1, q, LoadTwiddle(twiddles));
    for (int32_t k = 2; k < q; k += 2) {
        ForwardStep(b, k, q, LoadTwiddle(twiddles + 2 * (k - 1)));
        ForwardStep(b, k + 1, q, LoadTwiddle(twiddles + 2 * k));
    }
}
void IfftPass(double* b, const double* twiddles, int32_t count8) {
    const int32_t q = 2 * count8;
    InverseStepPlain(b, 0, q);
    InverseStep(b, 1, q, LoadTwiddle(twiddles));
    for (int32_t k = 2; k < q; k += 2) {
        InverseStep(b, k, q, LoadTwiddle(twiddles + 2 * (k - 1)));
        InverseStep(b, k + 1, q, LoadTwiddle(twiddles + 2 * k));
    }
}

// Sizes 1024 .. 32768: the table holds only the first eighth. Below N/8 it is
// read forwards; N/8 itself is e^(i pi/4); above, w(k) is entry q - k - 1 with
// cosine and sine exchanged (angle pi/2 - a), read backwards.
void FftPassLarge(double* b, const double* twiddles, int32_t count8) {
    const int32_t q = 2 * count8;
    ForwardStepPlain(b, 0, q);
    ForwardStep(b, 1, q, LoadTwiddle(twiddles));
    for (int32_t k = 2; k < count8; k += 2) {
        ForwardStep(b, k, q, LoadTwiddle(twiddles + 2 * (k - 1)));
        ForwardStep(b, k + 1, q, LoadTwiddle(twiddles + 2 * k));
    }
    ForwardStepEighth(b, count8, q);
    ForwardStep(b, count8 + 1, q, LoadTwiddleMirrored(twiddles + 2 * (count8 - 2)));
    for (int32_t k = count8 + 2; k < q; k += 2) {
        ForwardStep(b, k, q, LoadTwiddleMirrored(twiddles + 2 * (q - k - 1)));
        ForwardStep(b, k + 1, q, LoadTwiddleMirrored(twiddles + 2 * (q - k - 2)));
    }
}
void IfftPassLarge(double* b, const double* twiddles, int32_t count8) {
    const int32_t q = 2 * count8;
    InverseStepPlain(b, 0, q);
    InverseStep(b, 1, q, LoadTwiddle(twiddles));
    for (int32_t k = 2; k < count8; k += 2) {
        InverseStep(b, k, q, LoadTwiddle(twiddles + 2 * (k - 1)));
        InverseStep(b, k + 1, q, LoadTwiddle(twiddles + 2 * k));
    }
    InverseStepEighth(b, count8, q);
    InverseStep(b, count8 + 1, q, LoadTwiddleMirrored(twiddles + 2 * (count8 - 2)));
    for (int32_t k = count8 + 2; k < q; k += 2) {
        InverseStep(b, k, q, LoadTwiddleMirrored(twiddles + 2 * (q - k - 1)));
        InverseStep(b, k + 1, q, LoadTwiddleMirrored(twiddles + 2 * (q - k - 2)));
    }
}

void Fft2(double* b) { Butterfly2(b); }
void Fft4(double* b) { Kernel4(b); }
void Fft8(double* b) { Kernel8(b); }
void Fft16(double* b) { Kernel16(b); }
void Fft32(double* b) { SplitForward<32, FftPass, Fft16, Fft8>(b, 5); }
void Fft64(double* b) { SplitForward<64, FftPass, Fft32, Fft16>(b, 6); }
void Fft128(double* b) { SplitForward<128, FftPass, Fft64, Fft32>(b, 7); }
void Fft256(double* b) { SplitForward<256, FftPass, Fft128, Fft64>(b, 8); }
void Fft512(double* b) { SplitForward<512, FftPass, Fft256, Fft128>(b, 9); }
void Fft1024(double* b) { SplitForward<1024, FftPassLarge, Fft512, Fft256>(b, 10); }
void Fft2048(double* b) { SplitForward<2048, FftPassLarge, Fft1024, Fft512>(b, 11); }
void Fft4096(double* b) { SplitForward<4096, FftPassLarge, Fft2048, Fft1024>(b, 12); }
void Fft8192(double* b) { SplitForward<8192, FftPassLarge, Fft4096, Fft2048>(b, 13); }
void Fft16384(double* b) { SplitForward<16384, FftPassLarge, Fft8192, Fft4096>(b, 14); }
void Fft32768(double* b) { SplitForward<32768, FftPassLarge, Fft16384, Fft8192>(b, 15); }

void Ifft2(double* b) { Butterfly2(b); }
void Ifft4(double* b) { InverseKernel4(b); }
void Ifft8(double* b) { InverseKernel8(b); }
void Ifft16(double* b) { InverseKernel16(b); }
void Ifft32(double* b) { SplitInverse<32, IfftPass, Ifft16, Ifft8>(b, 5); }
void Ifft64(double* b) { SplitInverse<64, IfftPass, Ifft32, Ifft16>(b, 6); }
void Ifft128(double* b) { SplitInverse<128, IfftPass, Ifft64, Ifft32>(b, 7); }
void Ifft256(double* b) { SplitInverse<256, IfftPass, Ifft128, Ifft64>(b, 8); }
void Ifft512(double* b) { SplitInverse<512, IfftPass, Ifft256, Ifft128>(b, 9); }
void Ifft1024(double* b) { SplitInverse<1024, IfftPassLarge, Ifft512, Ifft256>(b, 10); }
void Ifft2048(double* b) { SplitInverse<2048, IfftPassLarge, Ifft1024, Ifft512>(b, 11); }
void Ifft4096(double* b) { SplitInverse<4096, IfftPassLarge, Ifft2048, Ifft1024>(b, 12); }
void Ifft8192(double* b) { SplitInverse<8192, IfftPassLarge, Ifft4096, Ifft2048>(b, 13); }
void Ifft16384(double* b) { SplitInverse<16384, IfftPassLarge, Ifft8192, Ifft4096>(b, 14); }
void Ifft32768(double* b) { SplitInverse<32768, IfftPassLarge, Ifft16384, Ifft8192>(b, 15); }
