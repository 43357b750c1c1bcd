#include "fft_tables.h"

#include "fft.h"
#include "fft_routines.h"

#include <cmath>
#include <mutex>

alignas(16) double fftTwiddleStore[2 * kFftTwiddleTotal];
int32_t fftPermutation[kFftPermutationTotal];
std::atomic<int32_t> fftTablesReady{0};

namespace {

// e^(+2 pi i / N) for N = 32 .. 32768: the doubles nearest to the exact values,
// so the smallest angle of every table does not inherit the rounding of 2*pi/N.
constexpr double kFirstTwiddle[][2] = {
    {0.9807852804032304, 0.19509032201612828},    // 32
    {0.9951847266721969, 0.0980171403295606},     // 64
    {0.9987954562051724, 0.049067674327418015},   // 128
    {0.9996988186962042, 0.024541228522912288},   // 256
    {0.9999247018391445, 0.012271538285719925},   // 512
    {0.9999811752826011, 0.006135884649154475},   // 1024
    {0.9999952938095762, 0.003067956762965976},   // 2048
    {0.9999988234517019, 0.0015339801862847657},  // 4096
    {0.9999997058628822, 0.0007669903187427045},  // 8192
    {0.9999999264657179, 0.00038349518757139556}, // 16384
    {0.9999999816164293, 0.00019174759731070332}, // 32768
};

std::once_flag fftInitOnce;

} // namespace

void FftInitTables() {
    const double twoPi = 2.0 * 3.14159265358979323846;
    for (int32_t log2N = kFftMinTwiddleLog2; log2N <= kFftMaxLog2; ++log2N) {
        double* table = fftTwiddleStore + 2 * FftTwiddleOffset(log2N);
        const double theta = twoPi / static_cast<double>(1 << log2N);
        table[0] = kFirstTwiddle[log2N - kFftMinTwiddleLog2][0];
        table[1] = kFirstTwiddle[log2N - kFftMinTwiddleLog2][1];
        // Each angle directly from k, never by recurrence: no accumulated error.
        for (int32_t k = 2; k <= FftTwiddleCount(log2N); ++k) {
            const double angle = static_cast<double>(k) * theta;
            table[2 * (k - 1)] = std::cos(angle);
            table[2 * (k - 1) + 1] = std::sin(angle);
        }
    }
    for (uint32_t n = 2; n <= (1u << kFftMaxLog2); n <<= 1) {
        int32_t* table = fftPermutation + (n - 2);
        table[0] = 0;
        for (uint32_t k = 1; k < n; ++k)
            table[n - FftOutputIndex(k, n)] = static_cast<int32_t>(k);
    }
    FftSelectRoutines(true);
    // Published last: a reader that sees 1 sees complete tables.
    fftTablesReady.store(1, std::memory_order_release);
}

void FftEnsureInit() {
    if (fftTablesReady.load(std::memory_order_acquire) != 0) return;
    std::call_once(fftInitOnce, FftInitTables);
}

int32_t FftPermutedIndex(int32_t n, int32_t k) {
    return fftPermutation[n - 2 + k];
}

const int32_t* FftPermutationTable(int32_t n) {
    return fftPermutation + (n - 2);
}
