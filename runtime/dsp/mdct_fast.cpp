// Fast MDCT: fold and pre-rotate into N/4 complex values, butterfly stages,
// bit-reversed recombination, post-rotate. Pairs (x[i], x[i+1]) are complex
// values, real part first.
#include "mdct_fast.h"
#include "mdct.h"

namespace {

constexpr double kC8 = 0.9238795325112867; // cos(pi/8)
constexpr double kS8 = 0.3826834323650898; // sin(pi/8)
constexpr double kR = 0.7071067811865476;  // sqrt(1/2)

// U = x[upper..], V = x[lower..]: U <- U + V, V <- (U - V) * (c - i d) written
// out as (Dr c + Di d, Di c - Dr d); with (c, d) = (cos a, -sin a) that is D e^(ia).
inline void Butterfly(double* x, int32_t upper, int32_t lower, double c, double d) {
    const double dr = x[upper] - x[lower], di = x[upper + 1] - x[lower + 1];
    x[upper] += x[lower];
    x[upper + 1] += x[lower + 1];
    x[lower] = dr * c + di * d;
    x[lower + 1] = di * c - dr * d;
}
// Rotation by angle a given as (cos a, sin a).
inline void ButterflyAngle(double* x, int32_t upper, int32_t lower, double cosA, double sinA) {
    Butterfly(x, upper, lower, cosA, -sinA);
}

void Butterfly8(double* z) {
    const double r0 = z[6] - z[2], r1 = z[5] - z[1], r2 = z[7] - z[3], r3 = z[4] - z[0];
    const double s0 = z[6] + z[2], s1 = z[4] + z[0], s2 = z[7] + z[3], s3 = z[5] + z[1];
    z[0] = r0 + r1;
    z[1] = r2 - r3;
    z[2] = r0 - r1;
    z[3] = r2 + r3;
    z[4] = s0 - s1;
    z[5] = s2 - s3;
    z[6] = s0 + s1;
    z[7] = s2 + s3;
}

void Butterfly32(double* x) {
    // e^(i pi (7 - m) / 8) for m = 0 .. 7.
    const double cosA[8] = {-kC8, -kR, -kS8, 0.0, kS8, kR, kC8, 1.0};
    const double sinA[8] = {kS8, kR, kC8, 1.0, kC8, kR, kS8, 0.0};
    for (int32_t m = 0; m < 8; ++m)
        ButterflyAngle(x, 16 + 2 * m, 2 * m, cosA[m], sinA[m]);
    MdctButterfly16(x);
    MdctButterfly16(x + 16);
}

} // namespace

void MdctButterfly16(double* x) {
    // e^(i pi (3 - m) / 4) for m = 0 .. 3.
    const double cosA[4] = {-kR, 0.0, kR, 1.0};
    const double sinA[4] = {kR, 1.0, kR, 0.0};
    for (int32_t m = 0; m < 4; ++m)
        ButterflyAngle(x, 8 + 2 * m, 2 * m, cosA[m], sinA[m]);
    Butterfly8(x);
    Butterfly8(x + 8);
}

void MdctButterflies(int32_t log2n, const double* trig, double* x, int32_t count) {
    // Stage s: 2^s blocks of count / 2^s values; rotations every 4 * 2^s doubles.
    for (int32_t s = 0; s <= log2n - 7; ++s) {
        const int32_t blockSize = count >> s, step = 4 << s;
        for (int32_t block = 0; block < count; block += blockSize) {
            double* b = x + block;
            const int32_t half = blockSize / 2;
            for (int32_t j = 0; j < blockSize / 4; ++j) {
                const int32_t lower = half - 2 - 2 * j;
                Butterfly(b, half + lower, lower, trig[j * step], trig[j * step + 1]);
            }
        }
    }
    for (int32_t r = 0; r < count; r += 32)
        Butterfly32(x + r);
}

void MdctBitReverse(const MdctSetup& setup, double* x) {
    const int32_t n = setup.n, n2 = n / 2;
    const int32_t* bitrev = setup.bitrev;
    const double* t = setup.trig + n; // third part: e^(-i(4i+2)pi/N) / 2
    for (int32_t pair = 0; pair < n / 8; ++pair) {
        const int32_t a = n2 + bitrev[2 * pair], b = n2 + bitrev[2 * pair + 1];
        const double c = t[2 * pair], d = t[2 * pair + 1];
        const double r0 = x[a + 1] - x[b + 1], r1 = x[a] + x[b];
        const double r2 = r1 * c + r0 * d, r3 = r1 * d - r0 * c;
        const double h0 = (x[a + 1] + x[b + 1]) * 0.5, h1 = (x[a] - x[b]) * 0.5;
        const int32_t lo = 2 * pair, hi = n2 - 2 - 2 * pair;
        x[lo] = h0 + r2;
        x[lo + 1] = h1 + r3;
        x[hi] = h0 - r2;
        x[hi + 1] = r3 - h1;
    }
}

void MdctFastForward(const MdctSetup& setup, const double* in, double* out, double* work) {
    const int32_t n = setup.n, n2 = n / 2, n4 = n / 4, n8 = n / 8;
    const double* t = setup.trig;
    double* w = work;
    // Fold the block to N/2 values (three index regions: the wrapped quarters
    // enter with their signs) and rotate each pair by the first part of T.
    const int32_t firstEnd = n8 / 2, secondEnd = (n2 - n8) / 2;
    for (int32_t i = 0; i < n4; ++i) {
        const double c = t[n2 - 2 - 2 * i], d = t[n2 - 1 - 2 * i];
        const int32_t a = n2 + n4 - 4 - 4 * i;
        double r0, r1;
        if (i < firstEnd) {
            const int32_t b = n2 + n4 + 1 + 4 * i;
            r0 = in[a + 2] + in[b];
            r1 = in[a] + in[b + 2];
        } else if (i < secondEnd) {
            const int32_t b = 1 + 4 * (i - firstEnd);
            r0 = in[a + 2] - in[b];
            r1 = in[a] - in[b + 2];
        } else {
            const int32_t b = 1 + 4 * (i - firstEnd);
            const int32_t wrapped = n - 4 - 4 * (i - secondEnd);
            r0 = -in[wrapped + 2] - in[b];
            r1 = -in[wrapped] - in[b + 2];
        }
        w[n2 + 2 * i] = r1 * d + r0 * c;
        w[n2 + 2 * i + 1] = r1 * c - r0 * d;
    }
    MdctButterflies(setup.log2n, t, w + n2, n2);
    MdctBitReverse(setup, w);
    const double scale = setup.scale;
    for (int32_t i = 0; i < n4; ++i) {
        const double c = t[n2 + 2 * i], d = t[n2 + 2 * i + 1];
        out[i] = (w[2 * i] * c + w[2 * i + 1] * d) * scale;
        out[n2 - 1 - i] = (w[2 * i] * d - w[2 * i + 1] * c) * scale;
    }
}

void MdctFastInverse(const MdctSetup& setup, const double* in, double* out) {
    const int32_t n = setup.n, n2 = n / 2, n4 = n / 4;
    const double* t = setup.trig;
    // Pre-rotate the coefficients into the upper half, odd ones from the top
    // down into the third quarter, even ones into the fourth.
    for (int32_t i = 0; i < n / 16; ++i) {
        const int32_t p = n2 - 7 - 8 * i, o = n2 + n4 - 4 - 4 * i, k = n4 + 4 * i;
        out[o] = -in[p + 2] * t[k + 3] - in[p] * t[k + 2];
        out[o + 1] = in[p] * t[k + 3] - in[p + 2] * t[k + 2];
        out[o + 2] = -in[p + 6] * t[k + 1] - in[p + 4] * t[k];
        out[o + 3] = in[p + 4] * t[k + 1] - in[p + 6] * t[k];
    }
    for (int32_t i = 0; i < n / 16; ++i) {
        const int32_t p = n2 - 8 - 8 * i, o = n2 + n4 + 4 * i, k = n4 - 4 - 4 * i;
        out[o] = in[p + 4] * t[k + 3] + in[p + 6] * t[k + 2];
        out[o + 1] = in[p + 4] * t[k + 2] - in[p + 6] * t[k + 3];
        out[o + 2] = in[p] * t[k + 1] + in[p + 2] * t[k];
        out[o + 3] = in[p] * t[k] - in[p + 2] * t[k + 1];
    }
    MdctButterflies(setup.log2n, t, out + n2, n2);
    MdctBitReverse(setup, out);
    // Post-rotate the lower half into the upper half, then unfold: the third
    // quarter gives the first half (second quarter negated and reversed), and
    // the fourth quarter, reversed, becomes the third.
    for (int32_t i = 0; i < n / 16; ++i) {
        for (int32_t m = 0; m < 4; ++m) {
            const double a = out[8 * i + 2 * m], b = out[8 * i + 2 * m + 1];
            const double c = t[n2 + 8 * i + 2 * m], d = t[n2 + 8 * i + 2 * m + 1];
            out[n2 + n4 - 1 - 4 * i - m] = a * d - b * c;
            out[n2 + n4 + 4 * i + m] = -(a * c + b * d);
        }
    }
    for (int32_t m = 0; m < n4; ++m) {
        out[m] = out[n2 + m];
        out[n4 + m] = -out[n2 + n4 - 1 - m];
    }
    for (int32_t m = 0; m < n4; ++m)
        out[n2 + n4 - 1 - m] = out[n2 + n4 + m];
}
