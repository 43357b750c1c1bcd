// Twiddle tables, permutation tables, cycle leaders and the once-only preparation.
#include "fft.h"
#include "fft_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Runs first in its own process under ctest: several threads race into the
// preparation and all must see complete tables.
TEST(FftTables, ConcurrentPreparationBuildsOnce) {
    std::vector<std::thread> threads;
    std::vector<int32_t> lastEntry(8, -1);
    // Eight threads call FftEnsureInit at once, and each reads the last entry of the largest
    // table. A thread that saw half-built tables would record a different value.
    for (size_t t = 0; t < lastEntry.size(); ++t) {
        threads.emplace_back([&lastEntry, t] {
            FftEnsureInit();
            lastEntry[t] = FftPermutedIndex(32768, 32767);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int32_t v : lastEntry)
        EXPECT_EQ(v, FftPermutationTable(32768)[32767]);
    // The ready flag ends at 1 once preparation is done.
    EXPECT_EQ(fftTablesReady.load(), 1);
    FftInit(); // second entry: returns at once
}

TEST(FftTables, TwiddleCountsAndSize32Entry) {
    FftEnsureInit();
    // The counts are N/4 - 1 up to N = 512 and N/8 - 1 from N = 1024 on. The eleven counts add up
    // to kFftTwiddleTotal, 8301.
    const int32_t counts[] = {7, 15, 31, 63, 127, 127, 255, 511, 1023, 2047, 4095};
    for (int32_t log2N = 5; log2N <= 15; ++log2N)
        EXPECT_EQ(FftTwiddleCount(log2N), counts[log2N - 5]) << "N = " << (1 << log2N);
    EXPECT_EQ(kFftTwiddleTotal, 8301);
    // Entry j of each table is the pair cos, sin of 2 pi (j + 1) / N. The N = 32 table therefore
    // starts at 2 pi / 32.
    const double* t32 = FftTwiddles(5);
    EXPECT_NEAR(t32[0], 0.9807852804032304, 1e-16);
    EXPECT_NEAR(t32[1], 0.19509032201612825, 1e-16);
    EXPECT_EQ(kFftC8, std::cos(3.14159265358979323846 / 8));
    EXPECT_EQ(kFftS8, std::sin(3.14159265358979323846 / 8));
    EXPECT_EQ(kFftR, std::sqrt(0.5));
}

TEST(FftTables, EveryTwiddleIsItsAngle) {
    FftEnsureInit();
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int32_t log2N = 5; log2N <= 15; ++log2N) {
        const double* table = FftTwiddles(log2N);
        for (int32_t j = 0; j < FftTwiddleCount(log2N); ++j) {
            // j + 1 because the angle zero is not stored.
            const long double a = 2.0L * pi * (j + 1) / (1 << log2N);
            // 2.3e-16 is slightly above the spacing of doubles near 1.0.
            ASSERT_NEAR(table[2 * j], static_cast<double>(std::cos(a)), 2.3e-16);
            ASSERT_NEAR(table[2 * j + 1], static_cast<double>(std::sin(a)), 2.3e-16);
        }
    }
}

TEST(FftTables, OutputIndexExamples) {
    // Each list gives FftOutputIndex for j = 0 .. n-1. p8 is not plain bit reversal: positions 6
    // and 7 hold 7 and 3.
    const uint32_t p4[] = {0, 2, 1, 3};
    const uint32_t p8[] = {0, 4, 2, 6, 1, 5, 7, 3};
    const uint32_t p16[] = {0, 8, 4, 12, 2, 10, 14, 6, 1, 9, 5, 13, 15, 7, 3, 11};
    for (uint32_t j = 0; j < 4; ++j)
        EXPECT_EQ(FftOutputIndex(j, 4), p4[j]);
    for (uint32_t j = 0; j < 8; ++j)
        EXPECT_EQ(FftOutputIndex(j, 8), p8[j]);
    for (uint32_t j = 0; j < 16; ++j)
        EXPECT_EQ(FftOutputIndex(j, 16), p16[j]);
    EXPECT_EQ(FftOutputIndex(1, 2), 1u);
}

TEST(FftTables, SmallPermutationTables) {
    FftEnsureInit();
    const std::vector<std::vector<int32_t>> expected = {
        {0, 1},
        {0, 3, 1, 2},
        {0, 6, 3, 5, 1, 7, 2, 4},
        {0, 12, 6, 11, 3, 15, 5, 9, 1, 13, 7, 10, 2, 14, 4, 8},
    };
    for (const std::vector<int32_t>& table : expected) {
        const int32_t n = static_cast<int32_t>(table.size());
        EXPECT_EQ(std::vector<int32_t>(FftPermutationTable(n), FftPermutationTable(n) + n), table);
    }
    // FftPermutedIndex(n, j) gives the same value as entry j of the size-n table.
    EXPECT_EQ(FftPermutedIndex(4, 1), 3);
    EXPECT_EQ(FftPermutedIndex(8, 1), 6);
    // All tables share one packed array, in order of size. The n = 2 table starts it, and n =
    // 32768 begins at 32766, which is 2 + 4 + ... + 16384.
    EXPECT_EQ(FftPermutationTable(2), fftPermutation);
    EXPECT_EQ(FftPermutationTable(32768), fftPermutation + 32766);
}

TEST(FftTables, EveryTableIsAPermutationMatchingTheOutputOrder) {
    FftEnsureInit();
    for (int32_t n = 2; n <= 32768; n *= 2) {
        const int32_t* table = FftPermutationTable(n);
        EXPECT_EQ(FftPermutedIndex(n, 0), 0);
        std::vector<int32_t> sorted(table, table + n);
        std::sort(sorted.begin(), sorted.end());
        for (int32_t i = 0; i < n; ++i)
            ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << "n = " << n;
        // Bin k sits at position j exactly when p(j) = (n - k) mod n.
        for (int32_t k = 0; k < n; ++k) {
            const uint32_t p =
                FftOutputIndex(static_cast<uint32_t>(table[k]), static_cast<uint32_t>(n));
            ASSERT_EQ(static_cast<int32_t>(p), (n - k) % n) << "n = " << n << " k = " << k;
        }
    }
}

TEST(FftTables, CycleLeadersAreTheSmallestMemberOfEveryCycle) {
    FftEnsureInit();
    for (uint32_t L = 2; L <= 15; ++L) {
        const int32_t n = 1 << L;
        const int32_t* table = FftPermutationTable(n);
        std::vector<bool> seen(static_cast<size_t>(n), false);
        std::vector<int32_t> walked;
        // Walks each unseen index around its cycle in the table and marks the members. A cycle of
        // length 1 is a fixed point and has no leader.
        for (int32_t i = 0; i < n; ++i) {
            if (seen[static_cast<size_t>(i)]) continue;
            int32_t length = 0;
            for (int32_t c = i; !seen[static_cast<size_t>(c)]; c = table[c], ++length)
                seen[static_cast<size_t>(c)] = true;
            if (length > 1) walked.push_back(i); // i is the smallest: walked ascending
        }
        std::vector<int32_t> stored;
        // Each stored list ends at a 0. This works because index 0 is always a fixed point and so
        // is never a leader.
        for (const int32_t* leader = FftCycleLeaders(L); *leader != 0; ++leader)
            stored.push_back(*leader);
        EXPECT_EQ(stored, walked) << "L = " << L;
    }
    // There are 19 leaders for N = 8192, so reading 19 values stops just before the terminator.
    const std::vector<int32_t> leaders8192 = {1,   12,  18,  26,  30,  100, 101, 106,  113, 144,
                                              150, 237, 244, 247, 386, 468, 513, 1210, 4839};
    EXPECT_EQ(std::vector<int32_t>(FftCycleLeaders(13), FftCycleLeaders(13) + 19), leaders8192);
}

} // namespace
