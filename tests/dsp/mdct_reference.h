// Plain MDCT sums in long double with an exact kernel table, for the tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// K(j, k) = cos(pi / (2N) * (2j + 1 + N/2) * (2k + 1)), looked up modulo 4N.
class MdctReference {
  public:
    explicit MdctReference(int32_t n) : size(n), cosines(4 * static_cast<size_t>(n)) {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int32_t m = 0; m < 4 * n; ++m)
            cosines[static_cast<size_t>(m)] = std::cos(pi * m / (2.0L * n));
    }
    long double Kernel(int32_t j, int32_t k) const {
        const int64_t m = (static_cast<int64_t>(2 * j + 1 + size / 2) * (2 * k + 1)) % (4 * size);
        return cosines[static_cast<size_t>(m)];
    }
    // sum_j in[j] K(j, k), k < N/2.
    std::vector<double> Forward(const std::vector<double>& in) const {
        std::vector<double> out(static_cast<size_t>(size / 2));
        for (int32_t k = 0; k < size / 2; ++k) {
            long double sum = 0;
            for (int32_t j = 0; j < size; ++j)
                sum += in[static_cast<size_t>(j)] * Kernel(j, k);
            out[static_cast<size_t>(k)] = static_cast<double>(sum);
        }
        return out;
    }
    // sum_k in[k] K(j, k), j < N.
    std::vector<double> Inverse(const std::vector<double>& in) const {
        std::vector<double> out(static_cast<size_t>(size));
        for (int32_t j = 0; j < size; ++j) {
            long double sum = 0;
            for (int32_t k = 0; k < size / 2; ++k)
                sum += in[static_cast<size_t>(k)] * Kernel(j, k);
            out[static_cast<size_t>(j)] = static_cast<double>(sum);
        }
        return out;
    }

  private:
    int32_t size;
    std::vector<long double> cosines;
};
