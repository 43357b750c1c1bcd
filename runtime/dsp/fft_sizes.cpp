// The named size routines and passes, each running the build chosen by
// FftSelectRoutines.
#include "fft_sizes.h"
#include "fft_routines.h"

// Each wrapper below reloads this pointer on every call, so a later FftSelectRoutines switches
// every size at once.
std::atomic<const FftRoutines*> fftActiveRoutines{&fftBaselineRoutines};

namespace {

#if defined(TMX_FFT_HAVE_AVX2)
// Both features are required because the wide build is compiled with -mavx2 and -mfma.
bool CpuRunsAvx2() {
    // Also checks that the OS saves the AVX registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#endif

// L of a pass given count8 = N/8, or -1 when N is not a power of two in range.
int32_t PassLog2(int32_t count8, int32_t lowest, int32_t highest) {
    // count8 must equal 2^(L-3): 64 gives L = 9 (N = 512), while 128 with the range 5 .. 9 matches
    // nothing.
    for (int32_t L = lowest; L <= highest; ++L)
        if (count8 == (1 << (L - 3))) return L;
    return -1;
}

} // namespace

// Without the AVX2 build compiled in, wide is ignored and the baseline is stored; a call with
// false after a call with true switches back to the baseline.
bool FftSelectRoutines(bool wide) {
#if defined(TMX_FFT_HAVE_AVX2)
    if (wide && CpuRunsAvx2()) {
        fftActiveRoutines.store(&fftAvx2Routines, std::memory_order_relaxed);
        return true;
    }
#else
    (void)wide;
#endif
    fftActiveRoutines.store(&fftBaselineRoutines, std::memory_order_relaxed);
    return false;
}

// Each wrapper indexes the active table by L = log2 of its size: Fft2 reads forward[1] and
// Fft32768 reads forward[15]; no wrapper reads entry 0.
void Fft2(double* b) {
    FftActive().forward[1](b);
}
void Fft4(double* b) {
    FftActive().forward[2](b);
}
void Fft8(double* b) {
    FftActive().forward[3](b);
}
void Fft16(double* b) {
    FftActive().forward[4](b);
}
void Fft32(double* b) {
    FftActive().forward[5](b);
}
void Fft64(double* b) {
    FftActive().forward[6](b);
}
void Fft128(double* b) {
    FftActive().forward[7](b);
}
void Fft256(double* b) {
    FftActive().forward[8](b);
}
void Fft512(double* b) {
    FftActive().forward[9](b);
}
void Fft1024(double* b) {
    FftActive().forward[10](b);
}
void Fft2048(double* b) {
    FftActive().forward[11](b);
}
void Fft4096(double* b) {
    FftActive().forward[12](b);
}
void Fft8192(double* b) {
    FftActive().forward[13](b);
}
void Fft16384(double* b) {
    FftActive().forward[14](b);
}
void Fft32768(double* b) {
    FftActive().forward[15](b);
}

// The inverse wrappers use the same indexing into the inverse array.
void Ifft2(double* b) {
    FftActive().inverse[1](b);
}
void Ifft4(double* b) {
    FftActive().inverse[2](b);
}
void Ifft8(double* b) {
    FftActive().inverse[3](b);
}
void Ifft16(double* b) {
    FftActive().inverse[4](b);
}
void Ifft32(double* b) {
    FftActive().inverse[5](b);
}
void Ifft64(double* b) {
    FftActive().inverse[6](b);
}
void Ifft128(double* b) {
    FftActive().inverse[7](b);
}
void Ifft256(double* b) {
    FftActive().inverse[8](b);
}
void Ifft512(double* b) {
    FftActive().inverse[9](b);
}
void Ifft1024(double* b) {
    FftActive().inverse[10](b);
}
void Ifft2048(double* b) {
    FftActive().inverse[11](b);
}
void Ifft4096(double* b) {
    FftActive().inverse[12](b);
}
void Ifft8192(double* b) {
    FftActive().inverse[13](b);
}
void Ifft16384(double* b) {
    FftActive().inverse[14](b);
}
void Ifft32768(double* b) {
    FftActive().inverse[15](b);
}

// Only N = 32 .. 512 (count8 = 4 .. 64) is accepted; any other count8 gives -1 and the call does
// nothing, so larger sizes have to go through FftPassLarge.
void FftPass(double* b, const double* twiddles, int32_t count8) {
    const int32_t L = PassLog2(count8, 5, 9);
    if (L > 0) FftActive().forwardPass[L](b, twiddles);
}
void IfftPass(double* b, const double* twiddles, int32_t count8) {
    const int32_t L = PassLog2(count8, 5, 9);
    if (L > 0) FftActive().inversePass[L](b, twiddles);
}
// Accepts count8 = 128 .. 4096 (N = 1024 .. 32768); a match always has L of 10 or more, so the L >
// 0 test only rejects the -1.
void FftPassLarge(double* b, const double* twiddles, int32_t count8) {
    const int32_t L = PassLog2(count8, 10, 15);
    if (L > 0) FftActive().forwardPass[L](b, twiddles);
}
void IfftPassLarge(double* b, const double* twiddles, int32_t count8) {
    const int32_t L = PassLog2(count8, 10, 15);
    if (L > 0) FftActive().inversePass[L](b, twiddles);
}
