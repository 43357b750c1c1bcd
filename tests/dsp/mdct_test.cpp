// MDCT: tables, worked values, both paths against plain sums, time-domain
// aliasing of the round trip and overlap-add reconstruction.
#include "mdct.h"
#include "mdct_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Block = std::vector<double>;
constexpr double kPi = 3.14159265358979323846;

// Lets unique_ptr release a setup through MdctDestroy.
struct SetupDeleter {
    void operator()(MdctSetup* s) const { MdctDestroy(s); }
};
using SetupPtr = std::unique_ptr<MdctSetup, SetupDeleter>;
SetupPtr Make(int32_t n) {
    return SetupPtr(MdctCreate(n));
}

Block RandomBlock(int32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Block x(static_cast<size_t>(n));
    for (double& v : x)
        v = dist(rng);
    return x;
}

// scaleB multiplies b before the difference is taken, so a path without the 4/N factor can be
// compared with the plain sum.
double MaxDifference(const Block& a, const Block& b, double scaleB = 1.0) {
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - scaleB * b[i]));
    return worst;
}

TEST(Mdct, Tables64) {
    const SetupPtr s = Make(64);
    ASSERT_TRUE(s && s->trig && s->bitrev && s->work && s->window);
    EXPECT_EQ(s->log2n, 6);
    // scale is 4/N, the factor that the fast path applies in the forward direction.
    EXPECT_EQ(s->scale, 4.0 / 64);
    EXPECT_NEAR(s->trig[2], 0.9807852804032304, 1e-16);
    EXPECT_NEAR(s->trig[3], -0.19509032201612825, 1e-16);
    EXPECT_NEAR(s->trig[32], std::cos(kPi / 128), 1e-16);
    EXPECT_NEAR(s->trig[33], std::sin(kPi / 128), 1e-16);
    EXPECT_NEAR(s->trig[64], std::cos(kPi / 32) / 2, 1e-16);
    EXPECT_NEAR(s->trig[65], -std::sin(kPi / 32) / 2, 1e-16);
    // bitrev holds N/4 = 16 entries, all even and below N/2.
    const std::vector<int32_t> expected = {30, 0, 14, 16, 22, 8,  6, 24,
                                           26, 4, 10, 20, 18, 12, 2, 28};
    EXPECT_EQ(std::vector<int32_t>(s->bitrev, s->bitrev + 16), expected);
    // window holds only the first N/2 values, sin(pi (k + 0.5) / N). MdctWindow mirrors them onto
    // the second half.
    EXPECT_NEAR(s->window[0], std::sin(kPi / 128), 1e-16);
    EXPECT_NEAR(s->window[31], std::sin(63 * kPi / 128), 1e-16);
}

TEST(Mdct, WindowIsTheSymmetricSineWindow) {
    const SetupPtr s = Make(64);
    Block ones(64, 1.0), out(64);
    MdctWindow(s.get(), ones.data(), out.data());
    EXPECT_EQ(out[63], s->window[0]);
    for (int32_t k = 0; k < 64; ++k)
        EXPECT_NEAR(out[static_cast<size_t>(k)], std::sin(kPi * (k + 0.5) / 64), 1e-15);
    for (int32_t k = 0; k < 32; ++k)
        EXPECT_NEAR(out[k] * out[k] + out[k + 32] * out[k + 32], 1.0, 1e-15);
    MdctWindow(s.get(), ones.data(), ones.data()); // in place
    EXPECT_EQ(ones, out);
}

TEST(Mdct, SmallSetupsTakeTheDirectPath) {
    // N of 16 and 32 build only the window, leaving log2n, scale and the fast tables empty. Sizes
    // below 2 give null.
    for (int32_t n : {16, 32}) {
        const SetupPtr s = Make(n);
        ASSERT_TRUE(s && s->window);
        EXPECT_EQ(s->log2n, 0);
        EXPECT_EQ(s->scale, 0.0);
        EXPECT_EQ(s->trig, nullptr);
        EXPECT_EQ(s->bitrev, nullptr);
        EXPECT_EQ(s->work, nullptr);
    }
    EXPECT_EQ(MdctCreate(1), nullptr);
    EXPECT_EQ(MdctCreate(0), nullptr);
    EXPECT_EQ(MdctCreate(-64), nullptr);
}

TEST(Mdct, ImpulseValuesAt64) {
    const SetupPtr s = Make(64);
    Block x(64, 0.0), out(32);
    x[0] = 1.0;
    MdctForward(s.get(), x.data(), out.data());
    // A unit sample at j = 0 gives 4/N times K(0, k). For example, cos(33 pi / 128) / 16 is about
    // 0.0431.
    EXPECT_NEAR(out[0], 0.043096284046066684, 1e-16);
    EXPECT_NEAR(out[1], -0.047325552906655285, 1e-16);
    EXPECT_NEAR(out[2], -0.03845197441128916, 1e-16);
}

// Both paths against the plain sums, with the factor 4/N on the side each path
// places it: direct forward and fast inverse carry none.
TEST(Mdct, BothPathsMatchPlainSums) {
    for (int32_t n = 16; n <= 4096; n *= 2) {
        const SetupPtr s = Make(n);
        const MdctReference ref(n);
        // Sizes above 32 take the fast path.
        const bool fast = n > 32;
        const Block x = RandomBlock(n, static_cast<uint32_t>(n));
        Block coefficients(static_cast<size_t>(n / 2));
        MdctForward(s.get(), x.data(), coefficients.data());
        const double forwardFactor = fast ? 4.0 / n : 1.0;
        // Output scale: sqrt(N) * rms(x) before the factor.
        const double tolerance = 1e-14 * std::sqrt(static_cast<double>(n));
        EXPECT_LT(MaxDifference(coefficients, ref.Forward(x), forwardFactor),
                  tolerance * forwardFactor)
            << n;

        const Block c = RandomBlock(n / 2, 1000u + static_cast<uint32_t>(n));
        Block y(static_cast<size_t>(n));
        MdctInverse(s.get(), c.data(), y.data());
        const double inverseFactor = fast ? 1.0 : 4.0 / n;
        EXPECT_LT(MaxDifference(y, ref.Inverse(c), inverseFactor), tolerance * inverseFactor) << n;
    }
}

// N = 32 is direct, so its 16 coefficients of the first 32 samples equal the unscaled plain sums.
// N = 64 is fast and carries the factor 4/64.
TEST(Mdct, ScalingOf32And64) {
    const Block x = RandomBlock(64, 5);
    const SetupPtr s32 = Make(32), s64 = Make(64);
    Block c32(16), c64(32);
    MdctForward(s32.get(), x.data(), c32.data());
    MdctForward(s64.get(), x.data(), c64.data());
    EXPECT_LT(MaxDifference(c32, MdctReference(32).Forward(Block(x.begin(), x.begin() + 32))),
              1e-13);
    EXPECT_LT(MaxDifference(c64, MdctReference(64).Forward(x), 4.0 / 64), 1e-14);
}

TEST(Mdct, RoundTripIsTimeDomainAliasing) {
    for (int32_t n = 16; n <= 4096; n *= 2) {
        const SetupPtr s = Make(n);
        const int32_t n2 = n / 2;
        const Block x = RandomBlock(n, 77u + static_cast<uint32_t>(n));
        Block c(static_cast<size_t>(n2)), y(static_cast<size_t>(n));
        MdctForward(s.get(), x.data(), c.data());
        MdctInverse(s.get(), c.data(), y.data());
        double worst = 0;
        for (int32_t j = 0; j < n; ++j) {
            // The round trip folds each half about its own middle. The first half becomes x[j] -
            // x[N/2 - 1 - j] and the second becomes x[j] + x[3N/2 - 1 - j].
            const double want = j < n2 ? x[j] - x[n2 - 1 - j] : x[j] + x[3 * n2 - 1 - j];
            worst = std::max(worst, std::abs(y[static_cast<size_t>(j)] - want));
        }
        EXPECT_LT(worst, 1e-13) << "N = " << n;
    }
}

TEST(Mdct, WindowedOverlapAddReconstructs) {
    for (int32_t n = 16; n <= 4096; n *= 2) {
        const SetupPtr s = Make(n);
        // Six blocks advance by N/2 over seven hops of signal. Windowing before and after each
        // transform lets the aliasing of neighbouring blocks cancel.
        const int32_t hop = n / 2, blocks = 6;
        const Block signal = RandomBlock(hop * (blocks + 1), 300u + static_cast<uint32_t>(n));
        Block sum(signal.size(), 0.0), block(static_cast<size_t>(n)), c(static_cast<size_t>(hop));
        for (int32_t b = 0; b < blocks; ++b) {
            MdctWindow(s.get(), signal.data() + b * hop, block.data());
            MdctForward(s.get(), block.data(), c.data());
            MdctInverse(s.get(), c.data(), block.data());
            MdctWindow(s.get(), block.data(), block.data());
            for (int32_t j = 0; j < n; ++j)
                sum[static_cast<size_t>(b * hop + j)] += block[static_cast<size_t>(j)];
        }
        // Samples covered by two blocks come back: the first and last hop are not.
        double worst = 0;
        for (size_t i = static_cast<size_t>(hop); i < static_cast<size_t>(hop * blocks); ++i)
            worst = std::max(worst, std::abs(sum[i] - signal[i]));
        EXPECT_LT(worst, 1e-13) << "N = " << n;
    }
}

TEST(Mdct, CallerWorkArrayGivesTheSameResult) {
    const SetupPtr s = Make(512);
    const Block x = RandomBlock(512, 8);
    // work starts filled with 1e300, so an exact match shows that the routine writes each work
    // value before reading it.
    Block a(256), b(256), work(512, 1e300);
    MdctForward(s.get(), x.data(), a.data());
    MdctForwardWithWork(s.get(), x.data(), b.data(), work.data());
    EXPECT_EQ(a, b);
}

TEST(Mdct, NullSetupDoesNothing) {
    // y starts at 2 so that any write would show. Every call with a null setup must leave it
    // untouched, and MdctDestroy(nullptr) must also return quietly.
    Block x(64, 1.0), y(64, 2.0);
    MdctWindow(nullptr, x.data(), y.data());
    MdctForward(nullptr, x.data(), y.data());
    MdctInverse(nullptr, x.data(), y.data());
    EXPECT_EQ(y, Block(64, 2.0));
    MdctDestroy(nullptr);
}

} // namespace
