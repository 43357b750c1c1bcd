// Process-wide tables read by the split-radix passes and the reorderings.
// Built once by FftEnsureInit(); read-only afterwards.
#pragma once

#include <atomic>
#include <cstdint>

// cos(pi/8), sin(pi/8), sqrt(1/2): the fixed rotations of the 8- and 16-point
// kernels and of the large passes at k = N/8.
constexpr double kFftC8 = 0.9238795325112867;
constexpr double kFftS8 = 0.3826834323650898;
constexpr double kFftR = 0.7071067811865476;

constexpr int32_t kFftMinTwiddleLog2 = 5; // tables exist for N = 32 ..
constexpr int32_t kFftMaxLog2 = 15;       // .. 32768
constexpr int32_t kFftLargePassLog2 = 10; // from 1024 on only an eighth is stored

// Helpers are static: this header is also compiled into the AVX2 build, whose
// copies must never be merged with the baseline's.

// Entries of the twiddle table of size N: the first quarter of the circle up to
// 512, the first eighth from 1024 on, both without their ends.
static constexpr int32_t FftTwiddleCount(int32_t log2N) {
    return log2N < kFftLargePassLog2 ? (1 << (log2N - 2)) - 1 : (1 << (log2N - 3)) - 1;
}
// Offset (in complex entries) of the table of size 2^log2N in the shared store.
static constexpr int32_t FftTwiddleOffset(int32_t log2N) {
    int32_t offset = 0;
    for (int32_t l = kFftMinTwiddleLog2; l < log2N; ++l)
        offset += FftTwiddleCount(l);
    return offset;
}
constexpr int32_t kFftTwiddleTotal = FftTwiddleOffset(kFftMaxLog2 + 1); // 8301
constexpr int32_t kFftPermutationTotal = (2 << kFftMaxLog2) - 2;        // 65534

extern double fftTwiddleStore[2 * kFftTwiddleTotal];
extern int32_t fftPermutation[kFftPermutationTotal];
extern std::atomic<int32_t> fftTablesReady;

// Entry j is e^(+2 pi i (j+1) / N) as (cos, sin).
static inline const double* FftTwiddles(int32_t log2N) {
    return fftTwiddleStore + 2 * FftTwiddleOffset(log2N);
}

// Smallest member of every non-trivial cycle of T_n, ascending, ended by 0.
const int32_t* FftCycleLeaders(uint32_t L);

void FftInitTables();
