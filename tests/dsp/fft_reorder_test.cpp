// Dispatcher modes, gather and scatter, and the natural-order round trip.
#include "dft_reference.h"
#include "fft.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Signal = std::vector<double>;

// Every test needs the shared tables, so SetUp prepares them before each test.
class FftReorder : public ::testing::Test {
  protected:
    void SetUp() override { FftEnsureInit(); }
};

// Values a .. h carried as complex values (k, -k).
Signal Letters8() {
    Signal x(16);
    for (int k = 0; k < 8; ++k)
        x[2 * k] = k, x[2 * k + 1] = -k;
    return x;
}
// Keeps only the real part of each complex value, truncated to int, so that the letter order can
// be compared as a plain list.
std::vector<int> RealParts(const Signal& x) {
    std::vector<int> r;
    for (size_t i = 0; i < x.size(); i += 2)
        r.push_back(static_cast<int>(x[i]));
    return r;
}

TEST_F(FftReorder, GatherAndScatterOfEightLetters) {
    Signal gathered = Letters8();
    // Gather puts the value from table entry j at position j: the L = 3 table {0, 6, 3, 5, 1, 7,
    // 2, 4} gives a g d f b h c e.
    FftDispatch(3, gathered.data(), kFftGather);
    EXPECT_EQ(RealParts(gathered), (std::vector<int>{0, 6, 3, 5, 1, 7, 2, 4})); // a g d f b h c e
    Signal scattered = Letters8();
    // Scatter does the opposite and sends value j to position table[j]: e (j = 4) goes to 1 and b
    // (j = 1) goes to 6.
    FftDispatch(3, scattered.data(), kFftScatter);
    EXPECT_EQ(RealParts(scattered), (std::vector<int>{0, 4, 6, 2, 7, 3, 1, 5})); // a e g c h d b f
    // The imaginary parts move together with their real parts, so each pair still reads (k, -k).
    for (size_t i = 0; i < 16; i += 2)
        EXPECT_EQ(scattered[i + 1], -scattered[i]);
}

TEST_F(FftReorder, GatherAndScatterUndoEachOtherForEveryL) {
    for (uint32_t L = 2; L <= 15; ++L) {
        const Signal x = RandomSignal(1 << L, L);
        const int32_t* table = FftPermutationTable(1 << L);
        Signal y = x;
        FftDispatch(L, y.data(), kFftGather);
        for (int32_t j = 0; j < (1 << L); ++j)
            ASSERT_EQ(y[2 * static_cast<size_t>(j)], x[2 * static_cast<size_t>(table[j])])
                << "L = " << L;
        // Scatter after gather, and gather after scatter, must each give back the exact input for
        // every size from 4 to 32768.
        FftDispatch(L, y.data(), kFftScatter);
        EXPECT_EQ(y, x) << "L = " << L;
        FftDispatch(L, y.data(), kFftScatter);
        FftDispatch(L, y.data(), kFftGather);
        EXPECT_EQ(y, x) << "L = " << L;
    }
}

TEST_F(FftReorder, ForwardThenGatherIsTheNaturalOrderDft) {
    // n = 8 worked order: forward leaves X[0], X[4], X[6], X[2], X[7], X[3], X[1], X[5].
    const Signal x8 = RandomSignal(8, 11);
    const DftReference dft8(8);
    Signal y8 = x8;
    FftDispatch(3, y8.data(), kFftForward);
    // order[j] is the bin that forward leaves at position j, the same sequence that scatter makes
    // of Letters8.
    const int order[] = {0, 4, 6, 2, 7, 3, 1, 5};
    for (int j = 0; j < 8; ++j) {
        const ComplexRef want = dft8.Bin(x8, order[j], -1);
        EXPECT_NEAR(y8[2 * static_cast<size_t>(j)], static_cast<double>(want.real()), 1e-14);
        EXPECT_NEAR(y8[2 * static_cast<size_t>(j) + 1], static_cast<double>(want.imag()), 1e-14);
    }
    for (uint32_t L = 1; L <= 12; ++L) {
        const int32_t n = 1 << L;
        const Signal x = RandomSignal(n, 50 + L);
        Signal y = x;
        // After gather the bins are in natural order. Above 256 points only every 37th bin is
        // checked, because each reference bin costs n terms.
        FftDispatch(L, y.data(), kFftForward);
        FftDispatch(L, y.data(), kFftGather);
        const DftReference dft(n);
        for (int32_t k = 0; k < n; k += (n > 256 ? 37 : 1)) {
            const ComplexRef want = dft.Bin(x, k, -1);
            ASSERT_NEAR(y[2 * static_cast<size_t>(k)], static_cast<double>(want.real()), 1e-12)
                << n;
            ASSERT_NEAR(y[2 * static_cast<size_t>(k) + 1], static_cast<double>(want.imag()), 1e-12)
                << n;
        }
    }
}

TEST_F(FftReorder, ScatterThenInverseIsNTimesTheInverseDft) {
    for (uint32_t L = 1; L <= 15; ++L) {
        const int32_t n = 1 << L;
        const Signal spectrum = RandomSignal(n, 70 + L);
        Signal y = spectrum;
        // Scatter moves a natural-order spectrum into the order that the inverse reads. The
        // unscaled inverse then equals the +1 kernel sum, which is n times the inverse DFT.
        FftDispatch(L, y.data(), kFftScatter);
        FftDispatch(L, y.data(), kFftInverse);
        const DftReference dft(n);
        const int32_t step = n > 1024 ? 997 : 1;
        for (int32_t m = 0; m < n; m += step) {
            const ComplexRef want = dft.Bin(spectrum, m, +1);
            ASSERT_NEAR(y[2 * static_cast<size_t>(m)], static_cast<double>(want.real()), 1e-11)
                << n;
            ASSERT_NEAR(y[2 * static_cast<size_t>(m) + 1], static_cast<double>(want.imag()), 1e-11)
                << n;
        }
        // Forward + gather of that signal gives n times the spectrum back.
        FftDispatch(L, y.data(), kFftForward);
        FftDispatch(L, y.data(), kFftGather);
        for (size_t i = 0; i < y.size(); ++i)
            ASSERT_NEAR(y[i], static_cast<double>(n) * spectrum[i], 1e-13 * n) << n;
    }
}

TEST_F(FftReorder, UndefinedModesAndSizesLeaveTheArrayUntouched) {
    const Signal x = RandomSignal(1 << 16, 9);
    struct Case {
        uint32_t L, mode;
    };
    // Each case must be a no-op on a buffer large enough for L = 16. The cases cover L of 0 and
    // 16, L = 1 with modes 4 and 5, an L of 40, and modes 2, 3, 6, 7 and all-ones.
    const Case cases[] = {{0, 4}, {1, 4},  {16, 4}, {0, 5},          {1, 5},  {16, 5},
                          {0, 0}, {16, 0}, {0, 1},  {16, 1},         {40, 0}, {5, 2},
                          {5, 3}, {5, 6},  {5, 7},  {5, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        Signal y = x;
        FftDispatch(c.L, y.data(), c.mode);
        EXPECT_EQ(y, x) << "L = " << c.L << " mode = " << c.mode;
    }
}

} // namespace
