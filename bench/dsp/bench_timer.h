// Best-of-many timing of transforms that run in place on a buffer. Candidates
// are timed in turns, round after round, so a burst of load on a shared machine
// hits all of them alike; the minimum per candidate is kept. The buffer is
// refilled from the input between batches (outside the timed part), so repeated
// unscaled transforms never overflow into infinities.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// Nanoseconds per call of each candidate.
inline std::vector<double> TimeCandidates(double* buffer, const double* input, size_t doubles,
                                          int32_t n,
                                          const std::vector<std::function<void()>>& candidates,
                                          int rounds = 15, double roundNs = 4e6) {
    using Clock = std::chrono::steady_clock;
    // Growth is at most n per unscaled transform: keep n^batch well below 1e300.
    const int batch =
        std::clamp(static_cast<int>(280.0 / std::log10(static_cast<double>(n) + 1.0)), 4, 256);
    std::vector<double> best(candidates.size(), 1e30);
    for (int round = 0; round < rounds; ++round) {
        for (size_t c = 0; c < candidates.size(); ++c) {
            double elapsedNs = 0;
            long calls = 0;
            while (elapsedNs < roundNs) {
                std::memcpy(buffer, input, doubles * sizeof(double));
                const auto start = Clock::now();
                for (int i = 0; i < batch; ++i)
                    candidates[c]();
                elapsedNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
                calls += batch;
            }
            best[c] = std::min(best[c], elapsedNs / static_cast<double>(calls));
        }
    }
    return best;
}
