// Transforms on script memory: size rules, page limits, results against the
// array forms, and the process-wide MDCT setup cache.
#include "runtime/dsp/fft.h"
#include "runtime/dsp/mdct.h"
#include "runtime/dsp/mdct_setup_cache.h"
#include "runtime/memory_transforms.h"
#include "runtime/skarvel_memory.h"
#include "tests/dsp/dft_reference.h"
#include "tests/dsp/mdct_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <thread>
#include <vector>

// Script memory makes its pages with the non-throwing array new; this switch
// makes that fail, so the dummy-cell path can be exercised.
static bool failPageAllocation = false;

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failPageAllocation) return nullptr;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

using Cells = std::vector<double>;
constexpr double kPi = 3.14159265358979323846;

class MemoryTransforms : public ::testing::Test {
  protected:
    void SetUp() override { FftEnsureInit(); }

    void Fill(int32_t index, const Cells& values) {
        for (size_t i = 0; i < values.size(); ++i)
            memory.Cell(index + static_cast<int32_t>(i)) = values[i];
    }
    Cells Read(int32_t index, int32_t count) {
        Cells out(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            out[static_cast<size_t>(i)] = memory.Cell(index + i);
        return out;
    }
    // The page-table state and every cell of the pages in use.
    std::vector<Cells> Snapshot() {
        std::vector<Cells> pages;
        for (int32_t p = -2; p <= 2; ++p)
            pages.push_back(memory.HasPage(p)
                                ? Read(p * CSkarvelMemory::kPageCells, CSkarvelMemory::kPageCells)
                                : Cells{});
        return pages;
    }

    CSkarvelMemory memory;
};

TEST_F(MemoryTransforms, FftSizeRule) {
    struct Case {
        int32_t size, transformed; // complex values transformed, 0 for none
    };
    const Case cases[] = {{16, 16},   {15, 0}, {31, 16}, {40000, 32768},
                          {65536, 0}, {1, 0},  {-4, 0},  {8, 0}};
    for (const Case& c : cases) {
        memory.FreeAll();
        const Cells x = RandomSignal(32768, 4);
        Fill(0, x);
        Cells want = x;
        if (c.transformed) Fft(want.data(), c.transformed, 0);
        MemFft(memory, 0, c.size, kFftForward);
        EXPECT_EQ(Read(0, 65536), want) << "size " << c.size;
    }
    MemFft(memory, 3 * 65536 + 40, 15, kFftForward); // rejected: no page is made
    EXPECT_FALSE(memory.HasPage(3));
}

TEST_F(MemoryTransforms, FftModesGiveNaturalOrderAndRoundTrip) {
    const int32_t n = 256, index = -65536 + 1000; // any page, negative indices too
    const Cells x = RandomSignal(n, 6);
    Fill(index, x);
    MemFft(memory, index, n, kFftForward);
    MemFft(memory, index, n, kFftGather);
    const Cells spectrum = Read(index, 2 * n);
    const DftReference dft(n);
    for (int32_t k = 0; k < n; ++k) {
        const ComplexRef want = dft.Bin(x, k, -1);
        ASSERT_NEAR(spectrum[2 * static_cast<size_t>(k)], static_cast<double>(want.real()), 1e-12);
        ASSERT_NEAR(spectrum[2 * static_cast<size_t>(k) + 1], static_cast<double>(want.imag()),
                    1e-12);
    }
    MemFft(memory, index, n, kFftScatter);
    MemFft(memory, index, n, kFftInverse);
    const Cells back = Read(index, 2 * n);
    for (size_t i = 0; i < back.size(); ++i)
        ASSERT_NEAR(back[i], n * x[i], 1e-12);
}

TEST_F(MemoryTransforms, BlocksCrossingAPageAreRejectedUnchanged) {
    Fill(65536 - 40, RandomSignal(20, 1)); // cells 65496 .. 65535, page 0 only
    const std::vector<Cells> before = Snapshot();
    MemFft(memory, 65536 - 16, 16, kFftForward); // needs 32 cells
    MemFft(memory, 65536 - 40, 32, kFftForward); // needs 64 cells
    MemFft(memory, 2, 32768, kFftForward);       // L = 15 only at a page start
    MemMdct(memory, 65536 - 40, 64, 0);          // needs 64 cells
    MemMdct(memory, 65536 - 40, 64, 1);
    MemComplexMultiply(memory, 65536 - 40, 0, 22); // destination crosses
    MemComplexMultiply(memory, 0, 65536 - 40, 22); // source crosses
    MemComplexMultiply(memory, 0, 0, 0x7FFFFFFF);  // far more than a page
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(memory.PageCount(), 1);

    // Exactly up to the page end is accepted.
    Cells want = Read(65536 - 32, 32);
    Fft(want.data(), 16, 0);
    MemFft(memory, 65536 - 32, 16, kFftForward);
    EXPECT_EQ(Read(65536 - 32, 32), want);
    EXPECT_EQ(memory.PageCount(), 1);
}

TEST_F(MemoryTransforms, MissingPageLeavesEverythingAlone) {
    failPageAllocation = true;
    MemFft(memory, 0, 16, kFftForward);
    MemMdct(memory, 0, 64, 0);
    MemComplexMultiply(memory, 0, 0, 4);
    failPageAllocation = false;
    EXPECT_EQ(memory.PageCount(), 0);
}

// Forward at N: first N/2 cells hold (4/N) (or 1 at N = 32) times the sums over
// the windowed block, the upper N/2 keep the input.
TEST_F(MemoryTransforms, MdctForwardSizeRule) {
    struct Case {
        int32_t size, length; // 0: nothing happens
    };
    const Case cases[] = {{64, 64}, {100, 64}, {32, 32}, {5000, 4096}, {16, 0}, {8192, 0}, {1, 0}};
    for (const Case& c : cases) {
        memory.FreeAll();
        const Cells x = RandomSignal(2048, 12); // 4096 cells
        Fill(0, x);
        MemMdct(memory, 0, c.size, 0);
        const Cells got = Read(0, 4096);
        if (c.length == 0) {
            EXPECT_EQ(got, x) << "size " << c.size;
            continue;
        }
        const int32_t n = c.length, n2 = n / 2;
        Cells windowed(x.begin(), x.begin() + n);
        for (int32_t k = 0; k < n; ++k)
            windowed[static_cast<size_t>(k)] *= std::sin(kPi * (k + 0.5) / n);
        const Cells sums = MdctReference(n).Forward(windowed);
        const double factor = n > 32 ? 4.0 / n : 1.0;
        for (int32_t k = 0; k < n2; ++k)
            ASSERT_NEAR(got[static_cast<size_t>(k)], factor * sums[static_cast<size_t>(k)], 1e-13)
                << n;
        for (size_t k = static_cast<size_t>(n2); k < x.size(); ++k)
            ASSERT_EQ(got[k], x[k]) << n;
    }
}

TEST_F(MemoryTransforms, MdctRoundTripAliasesAndOverlapAddReconstructs) {
    for (int32_t n : {32, 64, 512, 4096}) {
        memory.FreeAll();
        const int32_t n2 = n / 2;
        const Cells signal = RandomSignal(n, 21); // 2n values: blocks at 0 and n/2
        std::vector<Cells> outputs;
        for (int32_t start : {0, n2}) {
            const Cells block(signal.begin() + start, signal.begin() + start + n);
            Fill(0, block);
            MemMdct(memory, 0, n, 0);
            MemMdct(memory, 0, n, 7); // any non-zero flag is the inverse
            outputs.push_back(Read(0, n));
            if (start == 0) {
                // w(j) a(j), a = aliased windowed block z = w x.
                auto w = [n](int32_t j) { return std::sin(kPi * (j + 0.5) / n); };
                for (int32_t j = 0; j < n; ++j) {
                    const int32_t mirror = j < n2 ? n2 - 1 - j : 3 * n2 - 1 - j;
                    const double zj = w(j) * block[static_cast<size_t>(j)];
                    const double zm = w(mirror) * block[static_cast<size_t>(mirror)];
                    const double a = j < n2 ? zj - zm : zj + zm;
                    ASSERT_NEAR(outputs[0][static_cast<size_t>(j)], w(j) * a, 1e-13) << n;
                }
            }
        }
        for (int32_t j = 0; j < n2; ++j)
            ASSERT_NEAR(outputs[0][static_cast<size_t>(n2 + j)] +
                            outputs[1][static_cast<size_t>(j)],
                        signal[static_cast<size_t>(n2 + j)], 1e-13)
                << n;
    }
}

TEST_F(MemoryTransforms, ComplexMultiplyCounts) {
    const Cells a = {1, 2, 0, 1, 2, 0, -1, -1, 5, 5};
    const Cells b = {3, -1, 0, 1, 0.5, 0, 2, 2, 7, 7};
    Fill(100, a);
    Fill(200, b);
    MemComplexMultiply(memory, 100, 200, 3); // two values
    EXPECT_EQ(Read(100, 10), (Cells{5, 5, -1, 0, 2, 0, -1, -1, 5, 5}));
    MemComplexMultiply(memory, 100, 200, 1);
    EXPECT_EQ(Read(100, 10), (Cells{5, 5, -1, 0, 2, 0, -1, -1, 5, 5}));
    MemComplexMultiply(memory, 100, 100, 2); // squares
    EXPECT_EQ(Read(100, 4), (Cells{0, 50, 1, 0}));
    // A count below 2 still makes both pages.
    MemComplexMultiply(memory, 5 * 65536, 6 * 65536, 1);
    EXPECT_TRUE(memory.HasPage(5));
    EXPECT_TRUE(memory.HasPage(6));
}

TEST(MdctSetupCache, FirstRequestMakesTheSetupAndLaterOnesReuseIt) {
    CSkarvelMemory memory;
    const uint32_t L = 11; // a length no other memory test asks for
    const MdctSetup* before = MdctPeekCachedSetup(L);
    MemMdct(memory, 0, 2048, 0);
    const MdctSetup* made = MdctPeekCachedSetup(L);
    ASSERT_NE(made, nullptr);
    if (before != nullptr) {
        EXPECT_EQ(made, before);
    }
    EXPECT_EQ(made->n, 2048);
    MemMdct(memory, 0, 2048, 1);
    EXPECT_EQ(MdctPeekCachedSetup(L), made);
    EXPECT_TRUE(MemMdctPrepare(3000));
    EXPECT_EQ(MdctPeekCachedSetup(L), made);
    EXPECT_FALSE(MemMdctPrepare(16));
    EXPECT_EQ(MdctCachedSetup(4), nullptr);
    EXPECT_EQ(MdctCachedSetup(13), nullptr);
}

// Threads race to fill one length and then run forward MDCTs of it at the same
// time on their own memories: every result equals the one-thread result, so no
// scratch is shared between requests.
TEST(MdctSetupCache, ConcurrentRequestsShareTheSetupButNoScratch) {
    constexpr int kThreads = 4, kRounds = 100;
    const int32_t n = 4096;
    const Cells block = RandomSignal(n / 2, 99);
    Cells expected;
    {
        const MdctReference ref(n);
        Cells windowed = block;
        for (int32_t k = 0; k < n; ++k)
            windowed[static_cast<size_t>(k)] *= std::sin(kPi * (k + 0.5) / n);
        expected = ref.Forward(windowed);
        for (double& v : expected)
            v *= 4.0 / n;
    }
    std::vector<const MdctSetup*> seen(kThreads, nullptr);
    std::vector<double> worst(kThreads, 0.0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            CSkarvelMemory memory;
            for (int round = 0; round < kRounds; ++round) {
                for (int32_t j = 0; j < n; ++j)
                    memory.Cell(j) = block[static_cast<size_t>(j)];
                MemMdct(memory, 0, n, 0);
                for (int32_t k = 0; k < n / 2; ++k)
                    worst[t] = std::max(
                        worst[t], std::abs(memory.Cell(k) - expected[static_cast<size_t>(k)]));
            }
            seen[t] = MdctPeekCachedSetup(12);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_LT(worst[t], 1e-13);
        EXPECT_EQ(seen[t], seen[0]);
    }
    EXPECT_NE(seen[0], nullptr);
}

} // namespace
