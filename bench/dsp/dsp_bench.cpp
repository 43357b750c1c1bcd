// Timing of the runtime's transforms against FFTW (plans made once with
// FFTW_MEASURE) and against a plain radix-2 FFT. Prints tables; no gates.
#include "bench_timer.h"
#include "fft.h"
#include "radix2_reference.h"

#include <fftw3.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

struct FftwBuffer {
    explicit FftwBuffer(size_t doubles) : data(static_cast<double*>(fftw_malloc(doubles * sizeof(double)))) {}
    ~FftwBuffer() { fftw_free(data); }
    FftwBuffer(const FftwBuffer&) = delete;
    FftwBuffer& operator=(const FftwBuffer&) = delete;
    double* data;
};

std::vector<double> RandomInput(size_t doubles) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> x(doubles);
    for (double& v : x) v = dist(rng);
    return x;
}

void BenchFft() {
    std::printf("Complex FFT, double, in place; ns per transform (best of 5)\n");
    std::printf("%6s %10s %10s %10s %10s %10s %8s %8s %10s %9s %8s\n", "n", "ours fwd", "ours inv",
                "ours+gath", "fftw fwd", "fftw inv", "fwd/fftw", "inv/fftw", "radix-2", "ours/r2",
                "max diff");
    for (uint32_t L = 4; L <= 15; ++L) {
        const int32_t n = 1 << L;
        const size_t doubles = 2 * static_cast<size_t>(n);
        const std::vector<double> input = RandomInput(doubles);
        FftwBuffer buffer(doubles);
        fftw_complex* c = reinterpret_cast<fftw_complex*>(buffer.data);
        const fftw_plan forwardPlan = fftw_plan_dft_1d(n, c, c, FFTW_FORWARD, FFTW_MEASURE);
        const fftw_plan backwardPlan = fftw_plan_dft_1d(n, c, c, FFTW_BACKWARD, FFTW_MEASURE);
        const Radix2Fft radix2(n);
        double* x = buffer.data;

        const double oursFwd = TimePerCall(x, input.data(), doubles, n, [&] { FftDispatch(L, x, kFftForward); });
        const double oursInv = TimePerCall(x, input.data(), doubles, n, [&] { FftDispatch(L, x, kFftInverse); });
        const double oursNatural = TimePerCall(x, input.data(), doubles, n, [&] {
            FftDispatch(L, x, kFftForward);
            FftDispatch(L, x, kFftGather);
        });
        const double fftwFwd = TimePerCall(x, input.data(), doubles, n, [&] { fftw_execute(forwardPlan); });
        const double fftwInv = TimePerCall(x, input.data(), doubles, n, [&] { fftw_execute(backwardPlan); });
        const double r2 = TimePerCall(x, input.data(), doubles, n, [&] { radix2.Forward(x); });

        // Sanity: natural-order result against FFTW's.
        std::copy(input.begin(), input.end(), x);
        fftw_execute(forwardPlan);
        const std::vector<double> reference(x, x + doubles);
        std::copy(input.begin(), input.end(), x);
        FftDispatch(L, x, kFftForward);
        FftDispatch(L, x, kFftGather);
        double maxDiff = 0;
        for (size_t i = 0; i < doubles; ++i) maxDiff = std::max(maxDiff, std::abs(x[i] - reference[i]));

        std::printf("%6d %10.1f %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %10.1f %9.2f %8.1e\n", n,
                    oursFwd, oursInv, oursNatural, fftwFwd, fftwInv, oursFwd / fftwFwd,
                    oursInv / fftwInv, r2, oursNatural / r2, maxDiff);
        fftw_destroy_plan(forwardPlan);
        fftw_destroy_plan(backwardPlan);
    }
    std::printf("fwd/fftw, inv/fftw: transform order (no reordering) vs FFTW natural order.\n"
                "ours/r2: forward + gather (natural order) vs the radix-2 reference.\n\n");
}

} // namespace

int main() {
    FftEnsureInit();
    BenchFft();
    return 0;
}
