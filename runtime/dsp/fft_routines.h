// The size routines and passes of one instruction-set build of the split-radix
// FFT, as a constant table indexed by L (n = 2^L). The baseline build runs
// everywhere; on x86 with GCC or Clang a second build uses AVX2 and FMA and is
// chosen by FftEnsureInit() when the CPU and OS support it.
#pragma once

#include <atomic>
#include <cstdint>

struct FftRoutines {
    void (*forward[16])(double*);                    // L = 1 .. 15
    void (*inverse[16])(double*);                    // L = 1 .. 15
    void (*forwardPass[16])(double*, const double*); // L = 5 .. 15
    void (*inversePass[16])(double*, const double*); // L = 5 .. 15
};

extern const FftRoutines fftBaselineRoutines;
#if defined(TMX_FFT_HAVE_AVX2)
extern const FftRoutines fftAvx2Routines;
#endif

// The build in use; the baseline until the preparation picks another, so the
// table-free sizes 2 and 4 work before it.
extern std::atomic<const FftRoutines*> fftActiveRoutines;

static inline const FftRoutines& FftActive() {
    return *fftActiveRoutines.load(std::memory_order_relaxed);
}

// Picks the widest build the CPU runs (or the baseline when wide is false).
// Returns whether the wide build is in use. Called by the preparation; tests
// call it to run both builds.
bool FftSelectRoutines(bool wide);
