// Split-radix transform: worked examples, comparison with a plain DFT at the
// positions of the output order, round trips and rejected sizes.
#include "dft_reference.h"
#include "fft.h"
#include "fft_routines.h"
#include "fft_sizes.h"
#include "fft_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Signal = std::vector<double>;
// cos and sin of pi/4, the value of an eighth-turn tone at m = 1.
const double kR = std::sqrt(0.5);

// Every test runs on each build of the transform: the baseline and, where the
// CPU has it, the AVX2 one.
class FftTransform : public ::testing::TestWithParam<bool> {
  protected:
    // FftSelectRoutines reports the build it actually chose. When that differs from the parameter,
    // the build is not available and the test is skipped.
    void SetUp() override {
        FftEnsureInit();
        if (FftSelectRoutines(GetParam()) != GetParam())
            GTEST_SKIP() << "no AVX2/FMA build on this CPU";
    }
    // Asks for the AVX2 build again after each test, so this test's choice does not carry into
    // later tests.
    void TearDown() override { FftSelectRoutines(true); }
};
INSTANTIATE_TEST_SUITE_P(Builds, FftTransform, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Avx2" : "Baseline";
                         });

void ExpectNear(const Signal& got, const Signal& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "at " << i;
}

// e^(sign 2 pi i f m / 8), m = 0 .. 7.
Signal Tone8(int f, int sign) {
    Signal x(16);
    for (int m = 0; m < 8; ++m) {
        const double a = sign * 2.0 * 3.14159265358979323846 * f * m / 8.0;
        x[2 * m] = std::cos(a), x[2 * m + 1] = std::sin(a);
    }
    return x;
}

Signal Impulse(int32_t n, int32_t at) {
    Signal x(2 * static_cast<size_t>(n), 0.0);
    x[2 * static_cast<size_t>(at)] = 1.0;
    return x;
}

TEST_P(FftTransform, SizeTwoAndFourExamples) {
    // At n = 2 both directions give the sum and the difference: (1+2i)+(3+5i) = 4+7i and
    // (1+2i)-(3+5i) = -2-3i.
    for (int32_t direction : {0, 1}) {
        Signal x = {1, 2, 3, 5};
        Fft(x.data(), 2, direction);
        ExpectNear(x, {4, 7, -2, -3}, 0);
    }
    Signal forward = {1, 0, 2, 0, 3, 0, 4, 0};
    Fft(forward.data(), 4, 0);
    // The DFT of 1, 2, 3, 4 is X = 10, -2+2i, -2, -2-2i. Forward leaves X[0], X[2], X[3], X[1],
    // because position j holds bin (n - p) mod n with p from FftOutputIndex.
    ExpectNear(forward, {10, 0, -2, 0, -2, -2, -2, 2}, 1e-15);
    Signal inverse = {1, 0, 2, 0, 3, 0, 4, 0};
    Fft(inverse.data(), 4, 1);
    // The inverse reads its input in forward's output order, so the spectrum here is 1, 4, 2, 3.
    // Its unscaled inverse at m = 1 is 1 + 4i - 2 - 3i = -1 + i.
    ExpectNear(inverse, {10, 0, -1, 1, -4, 0, -1, -1}, 1e-15);
}

TEST_P(FftTransform, SizeEightTonesLandAtTheirPositions) {
    struct Case {
        int frequency, sign, position;
    };
    // Each tone puts 8 into one bin. Frequency 1 with sign +1 is X[1] at position 6, with sign -1
    // it is X[7] at position 4, and frequency 3 is X[3] at position 5.
    const Case cases[] = {{1, +1, 6}, {1, -1, 4}, {3, +1, 5}};
    for (const Case& c : cases) {
        Signal x = Tone8(c.frequency, c.sign);
        Fft(x.data(), 8, 0);
        Signal want(16, 0.0);
        want[2 * static_cast<size_t>(c.position)] = 8.0;
        ExpectNear(x, want, 1e-14);
    }
    // Position 4 holds bin 7, since p = 1. The inverse therefore gives e^(2 pi i 7 m / 8) = e^(-2
    // pi i m / 8), which is Tone8(1, -1).
    Signal y = Impulse(8, 4);
    Fft(y.data(), 8, 1);
    ExpectNear(y, Tone8(1, -1), 1e-15);
    EXPECT_NEAR(y[2], kR, 1e-16);
    EXPECT_NEAR(y[3], -kR, 1e-16);
}

TEST_P(FftTransform, ImpulseGivesOnesInBothDirections) {
    // An impulse at 0 turns into exact ones, so every size from 2 to 32768 is checked with zero
    // tolerance.
    for (int32_t n = 2; n <= 32768; n *= 2) {
        for (int32_t direction : {0, 1}) {
            Signal x = Impulse(n, 0);
            Fft(x.data(), n, direction);
            for (int32_t j = 0; j < n; ++j) {
                ASSERT_EQ(x[2 * static_cast<size_t>(j)], 1.0) << n << " " << direction;
                ASSERT_EQ(x[2 * static_cast<size_t>(j) + 1], 0.0) << n << " " << direction;
            }
        }
    }
}

// Largest error relative to the output's scale sqrt(n) * rms(x).
double RelativeError(double error, int32_t n) {
    // The divisor is sqrt(n/3), since 1/3 is the mean square of one uniform [-1, 1) part. For n =
    // 4096 it is about 36.95.
    return error / std::sqrt(static_cast<double>(n) / 3.0);
}

TEST_P(FftTransform, ForwardMatchesPlainDftAtEveryPositionUpTo4096) {
    for (int32_t n = 2; n <= 4096; n *= 2) {
        const Signal x = RandomSignal(n, static_cast<uint32_t>(n));
        Signal y = x;
        Fft(y.data(), n, 0);
        const DftReference dft(n);
        double worst = 0;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t p = static_cast<int32_t>(
                FftOutputIndex(static_cast<uint32_t>(j), static_cast<uint32_t>(n)));
            const ComplexRef want = dft.Bin(x, p, +1); // = X[(n - p) mod n]
            const ComplexRef got(y[2 * static_cast<size_t>(j)], y[2 * static_cast<size_t>(j) + 1]);
            worst = std::max(worst, static_cast<double>(std::abs(got - want)));
        }
        EXPECT_LT(RelativeError(worst, n), 1e-14) << "n = " << n;
    }
}

TEST_P(FftTransform, ForwardMatchesPlainDftAtRandomBinsAbove4096) {
    // Above 4096 a full check would take n reference sums of n terms each. So 64 positions per
    // size are drawn from a fixed seed.
    std::mt19937 rng(7);
    for (int32_t n = 8192; n <= 32768; n *= 2) {
        const Signal x = RandomSignal(n, static_cast<uint32_t>(n));
        Signal y = x;
        Fft(y.data(), n, 0);
        const DftReference dft(n);
        std::uniform_int_distribution<int32_t> position(0, n - 1);
        double worst = 0;
        for (int trial = 0; trial < 64; ++trial) {
            const int32_t j = position(rng);
            const int32_t p = static_cast<int32_t>(
                FftOutputIndex(static_cast<uint32_t>(j), static_cast<uint32_t>(n)));
            const ComplexRef got(y[2 * static_cast<size_t>(j)], y[2 * static_cast<size_t>(j) + 1]);
            worst = std::max(worst, static_cast<double>(std::abs(got - dft.Bin(x, p, +1))));
        }
        EXPECT_LT(RelativeError(worst, n), 1e-14) << "n = " << n;
    }
}

TEST_P(FftTransform, InverseAfterForwardGivesNTimesTheInput) {
    for (int32_t n = 2; n <= 32768; n *= 2) {
        const Signal x = RandomSignal(n, 100u + static_cast<uint32_t>(n));
        Signal y = x;
        Fft(y.data(), n, 0);
        Fft(y.data(), n, 1);
        double worst = 0;
        for (size_t i = 0; i < x.size(); ++i)
            worst = std::max(worst, std::abs(y[i] / n - x[i]));
        EXPECT_LT(worst, 1e-14) << "n = " << n;
    }
}

TEST_P(FftTransform, AnyNonZeroDirectionIsTheInverse) {
    const Signal x = RandomSignal(64, 3);
    Signal reference = x;
    Fft(reference.data(), 64, 1);
    // Directions 7 and -1 must match direction 1 bit for bit, so only zero selects forward.
    for (int32_t direction : {7, -1}) {
        Signal y = x;
        Fft(y.data(), 64, direction);
        EXPECT_EQ(y, reference);
    }
}

TEST_P(FftTransform, RejectedSizesLeaveTheArrayUntouched) {
    // The rejected sizes are zero, one, non-powers of two, 65536 and negatives. In both directions
    // the input must come back exactly as it was.
    const Signal x = RandomSignal(70000, 5);
    for (int32_t n : {0, 1, 3, 12, 100, 65536, -2, -32768}) {
        for (int32_t direction : {0, 1}) {
            Signal y = x;
            Fft(y.data(), n, direction);
            EXPECT_EQ(y, x) << "n = " << n;
        }
    }
}

// The named passes followed by the three sub-transforms are the size routine.
TEST_P(FftTransform, NamedPassesComposeTheSizeRoutines) {
    struct Case {
        int32_t n, log2N;
        void (*pass)(double*, const double*, int32_t);
        void (*half)(double*);
        void (*quarter)(double*);
        int32_t direction;
    };
    const Case cases[] = {
        {64, 6, FftPass, Fft32, Fft16, 0},
        {512, 9, FftPass, Fft256, Fft128, 0},
        {1024, 10, FftPassLarge, Fft512, Fft256, 0},
        {64, 6, IfftPass, Ifft32, Ifft16, 1},
        {2048, 11, IfftPassLarge, Ifft1024, Ifft512, 1},
    };
    for (const Case& c : cases) {
        const Signal x = RandomSignal(c.n, 40u + static_cast<uint32_t>(c.n));
        Signal want = x, got = x;
        Fft(want.data(), c.n, c.direction);
        double* b = got.data();
        // Forward runs the pass first and inverse runs it last. The half transform starts at b,
        // and the quarter transforms start at complex offsets n/2 and 3n/4. The pass count is n/8.
        if (c.direction == 0) c.pass(b, FftTwiddles(c.log2N), c.n / 8);
        c.half(b);
        c.quarter(b + c.n);
        c.quarter(b + c.n + c.n / 2);
        if (c.direction != 0) c.pass(b, FftTwiddles(c.log2N), c.n / 8);
        ExpectNear(got, want, 1e-12);
    }
    // A count that belongs to the other kind of pass, or to no size, does nothing.
    const Signal x = RandomSignal(4096, 1);
    Signal y = x;
    // Each count belongs to the wrong kind of pass or to no size at all: 128 is the large size
    // 1024, 64 is 512, and 3 and 0 match nothing.
    FftPass(y.data(), FftTwiddles(10), 128);
    FftPassLarge(y.data(), FftTwiddles(9), 64);
    IfftPass(y.data(), FftTwiddles(9), 3);
    IfftPassLarge(y.data(), FftTwiddles(10), 0);
    EXPECT_EQ(y, x);
}

} // namespace
