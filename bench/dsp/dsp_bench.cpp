// Timing of the runtime's transforms against FFTW (plans made once with
// FFTW_MEASURE) and against a plain radix-2 FFT. Prints tables; no gates.
#include "bench_timer.h"
#include "fft.h"
#include "fft_routines.h"
#include "mdct.h"
#include "radix2_reference.h"

#include <fftw3.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Owns one block from fftw_malloc, which FFTW aligns for its SIMD code; copying is deleted so that
// two objects never free the same block.
struct FftwBuffer {
    explicit FftwBuffer(size_t doubles)
        : data(static_cast<double*>(fftw_malloc(doubles * sizeof(double)))) {}
    ~FftwBuffer() { fftw_free(data); }
    FftwBuffer(const FftwBuffer&) = delete;
    FftwBuffer& operator=(const FftwBuffer&) = delete;
    double* data;
};

// Seed 1 makes every run and every size draw the same values, all in [-1, 1).
std::vector<double> RandomInput(size_t doubles) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> x(doubles);
    for (double& v : x)
        v = dist(rng);
    return x;
}

void BenchFft() {
    std::printf(
        "Complex FFT, double, in place; ns per transform (best of 15 interleaved rounds)\n");
    // The returned flag tells which build is in use for the header line, and it is the state
    // restored after the baseline candidate switches builds.
    const bool wide = FftSelectRoutines(true);
    std::printf("Build in use: %s\n", wide ? "AVX2/FMA" : "baseline");
    std::printf("%6s %10s %10s %10s %10s %10s %8s %8s %10s %9s %10s %9s %8s\n", "n", "ours fwd",
                "ours inv", "ours+gath", "fftw fwd", "fftw inv", "fwd/fftw", "inv/fftw", "radix-2",
                "ours/r2", "base fwd", "base/fftw", "max diff");
    // L from 4 to 15 gives n from 16 to 32768; the buffer holds interleaved real and imaginary
    // parts, so n = 16 needs 32 doubles.
    for (uint32_t L = 4; L <= 15; ++L) {
        const int32_t n = 1 << L;
        const size_t doubles = 2 * static_cast<size_t>(n);
        const std::vector<double> input = RandomInput(doubles);
        FftwBuffer buffer(doubles);
        fftw_complex* c = reinterpret_cast<fftw_complex*>(buffer.data);
        // FFTW_MEASURE overwrites the array while planning, which does not matter here because the
        // input is copied in before each timed batch and before each sanity run.
        const fftw_plan forwardPlan = fftw_plan_dft_1d(n, c, c, FFTW_FORWARD, FFTW_MEASURE);
        const fftw_plan backwardPlan = fftw_plan_dft_1d(n, c, c, FFTW_BACKWARD, FFTW_MEASURE);
        const Radix2Fft radix2(n);
        double* x = buffer.data;

        // Every candidate works in place on x, the same array the plans were made on. The timer
        // refills x from input before each batch.
        const std::vector<double> t = TimeCandidates(x, input.data(), doubles, n,
                                                     {
                                                         [&] { FftDispatch(L, x, kFftForward); },
                                                         [&] { FftDispatch(L, x, kFftInverse); },
                                                         [&] {
                                                             // Forward followed by gather is the natural-order
                                                             // result, so this is the figure set against the
                                                             // radix-2 reference, which also ends in natural
                                                             // order.
                                                             FftDispatch(L, x, kFftForward);
                                                             FftDispatch(L, x, kFftGather);
                                                         },
                                                         [&] { fftw_execute(forwardPlan); },
                                                         [&] { fftw_execute(backwardPlan); },
                                                         [&] { radix2.Forward(x); },
                                                         [&] {
                                                             // The baseline build (SSE2 on x86_64)
                                                             // alone, as CPUs without AVX2 run it.
                                                             FftSelectRoutines(false);
                                                             // Switching builds happens inside the timed call, so
                                                             // its cost is part of this figure. Restoring `wide`
                                                             // keeps the later candidates and the sanity check on
                                                             // the build reported above.
                                                             FftDispatch(L, x, kFftForward);
                                                             FftSelectRoutines(wide);
                                                         },
                                                     });
        // Indices follow the order of the candidate list above.
        const double oursFwd = t[0], oursInv = t[1], oursNatural = t[2], fftwFwd = t[3],
                     fftwInv = t[4], r2 = t[5], baseline = t[6];

        // Sanity: natural-order result against FFTW's.
        std::copy(input.begin(), input.end(), x);
        // FFTW's forward transform of the same input is the reference for the natural-order output
        // of forward plus gather.
        fftw_execute(forwardPlan);
        const std::vector<double> reference(x, x + doubles);
        std::copy(input.begin(), input.end(), x);
        FftDispatch(L, x, kFftForward);
        FftDispatch(L, x, kFftGather);
        // Real and imaginary parts are compared alike, over all 2n doubles.
        double maxDiff = 0;
        for (size_t i = 0; i < doubles; ++i)
            maxDiff = std::max(maxDiff, std::abs(x[i] - reference[i]));

        // A ratio below 1 means ours took less time than the compared code.
        std::printf(
            "%6d %10.1f %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %10.1f %9.2f %10.1f %9.2f %8.1e\n",
            n, oursFwd, oursInv, oursNatural, fftwFwd, fftwInv, oursFwd / fftwFwd,
            oursInv / fftwInv, r2, oursNatural / r2, baseline, baseline / fftwFwd, maxDiff);
        // The plans are destroyed here, before the buffer they were made on is freed at the end of
        // the iteration.
        fftw_destroy_plan(forwardPlan);
        fftw_destroy_plan(backwardPlan);
    }
    std::printf("fwd/fftw, inv/fftw: transform order (no reordering) vs FFTW natural order.\n"
                "ours/r2: forward + gather (natural order) vs the radix-2 reference.\n"
                "base: forward transform of the baseline build (what CPUs without AVX2 run).\n\n");
}

// MDCT of N values through FFTW: fold to N/2 values, then FFTW's DCT-IV
// (REDFT11, which carries a factor 2); the inverse is DCT-IV then unfold.
class FftwMdct {
  public:
    // Members are initialised in declaration order, so both N/2 buffers exist before the plan is
    // made on them. The plan is later executed on other arrays through fftw_execute_r2r.
    explicit FftwMdct(int32_t n)
        : size(n), half(n / 2), folded(static_cast<size_t>(n / 2)),
          spectrum(static_cast<size_t>(n / 2)),
          plan(fftw_plan_r2r_1d(n / 2, folded.data, spectrum.data, FFTW_REDFT11, FFTW_MEASURE)) {}
    ~FftwMdct() { fftw_destroy_plan(plan); }
    FftwMdct(const FftwMdct&) = delete;
    FftwMdct& operator=(const FftwMdct&) = delete;

    // out[k] = (4/N) sum_j in[j] K(j, k), the scaling of the fast path.
    void Forward(const double* in, double* out) {
        // m is N/2 and m2 is N/4. For N = 64, the first loop reads in[32..63] and the second reads
        // in[0..31], so each input is folded in exactly once.
        const int32_t m = half, m2 = half / 2;
        // 2/N times FFTW's factor 2 gives the 4/N stated above.
        const double scale = 2.0 / size; // DCT-IV of FFTW doubles
        double* u = folded.data;
        for (int32_t j = 0; j < m2; ++j)
            u[j] = -(in[3 * m2 - 1 - j] + in[3 * m2 + j]) * scale;
        for (int32_t j = m2; j < m; ++j)
            u[j] = (in[j - m2] - in[3 * m2 - 1 - j]) * scale;
        fftw_execute_r2r(plan, u, out);
    }
    // out[j] = sum_k in[k] K(j, k) (times 2 from FFTW; timing only).
    void Inverse(const double* in, double* out) {
        const int32_t m = half, m2 = half / 2;
        // The plan runs with the coefficients as input and spectrum as output. The const_cast is
        // needed only because fftw_execute_r2r takes a non-const pointer.
        fftw_execute_r2r(plan, const_cast<double*>(in), spectrum.data);
        const double* v = spectrum.data;
        // For N = 64, this loop fills out[32..63] and the next fills out[0..31], so every output
        // is written once.
        for (int32_t j = 0; j < m2; ++j) {
            out[3 * m2 - 1 - j] = -v[j];
            out[3 * m2 + j] = -v[j];
        }
        for (int32_t j = m2; j < m; ++j) {
            out[j - m2] = v[j];
            out[3 * m2 - 1 - j] = -v[j];
        }
    }

  private:
    int32_t size, half;
    FftwBuffer folded, spectrum;
    fftw_plan plan;
};

void BenchMdct() {
    std::printf("MDCT, double, N values -> N/2 coefficients; ns per transform (best of 15 "
                "interleaved rounds)\n");
    std::printf("%6s %10s %10s %10s %10s %8s %8s %9s %9s\n", "N", "ours fwd", "ours inv",
                "fftw fwd", "fftw inv", "fwd/fftw", "inv/fftw", "fwd diff", "inv diff");
    // N runs 64, 128, and so on up to 8192, with one setup created and destroyed per size.
    for (int32_t n = 64; n <= 8192; n *= 2) {
        const size_t doubles = static_cast<size_t>(n);
        const std::vector<double> input = RandomInput(doubles);
        MdctSetup* setup = MdctCreate(n);
        FftwMdct reference(n);
        FftwBuffer coefficients(doubles), values(doubles);
        double* c = coefficients.data;
        double* v = values.data;
        // Input and output are separate: the input stays as it is, no refill needed.
        const std::vector<double> forward = TimeCandidates(v, input.data(), doubles, 2,
                                                           {
                                                               [&] { MdctForward(setup, v, c); },
                                                               [&] { reference.Forward(v, c); },
                                                           });
        // Only the first N/2 input doubles serve as coefficients, and they are copied into c
        // before each batch.
        const std::vector<double> inverse = TimeCandidates(c, input.data(), doubles / 2, 2,
                                                           {
                                                               [&] { MdctInverse(setup, c, v); },
                                                               [&] { reference.Inverse(c, v); },
                                                           });
        const double oursFwd = forward[0], fftwFwd = forward[1], oursInv = inverse[0],
                     fftwInv = inverse[1];

        std::vector<double> ours(doubles), theirs(doubles);
        MdctForward(setup, input.data(), ours.data());
        reference.Forward(input.data(), theirs.data());
        double forwardDiff = 0, inverseDiff = 0;
        // The forward transform writes only N/2 coefficients, so only that many are compared.
        for (int32_t k = 0; k < n / 2; ++k)
            forwardDiff = std::max(forwardDiff, std::abs(ours[k] - theirs[k]));
        // The first N/2 random values are used directly as coefficients.
        MdctInverse(setup, input.data(), ours.data());
        reference.Inverse(input.data(), theirs.data());
        for (int32_t j = 0; j < n; ++j)
            inverseDiff = std::max(inverseDiff, std::abs(2 * ours[j] - theirs[j]));

        std::printf("%6d %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %9.1e %9.1e\n", n, oursFwd,
                    oursInv, fftwFwd, fftwInv, oursFwd / fftwFwd, oursInv / fftwInv, forwardDiff,
                    inverseDiff);
        MdctDestroy(setup);
    }
    std::printf("\n");
}

} // namespace

int main() {
    FftEnsureInit();
    BenchFft();
    BenchMdct();
    return 0;
}
