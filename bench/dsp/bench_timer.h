// Best-of-several timing of a transform that runs in place on a buffer. The
// buffer is refilled from the input between batches (outside the timed part),
// so repeated unscaled transforms never overflow into infinities.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

// Nanoseconds per call of run(), best of `rounds` rounds of about 20 ms.
template <typename Run>
double TimePerCall(double* buffer, const double* input, size_t doubles, int32_t n, Run run,
                   int rounds = 5) {
    using Clock = std::chrono::steady_clock;
    // Growth is at most n per unscaled transform: keep n^batch well below 1e300.
    const int batch = std::clamp(static_cast<int>(280.0 / std::log10(static_cast<double>(n) + 1.0)), 4, 256);
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        double elapsedNs = 0;
        long calls = 0;
        while (elapsedNs < 20e6) {
            std::memcpy(buffer, input, doubles * sizeof(double));
            const auto start = Clock::now();
            for (int i = 0; i < batch; ++i) run();
            elapsedNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            calls += batch;
        }
        best = std::min(best, elapsedNs / static_cast<double>(calls));
    }
    return best;
}
