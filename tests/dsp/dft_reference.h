// Plain discrete Fourier transform in long double, the yardstick of the tests.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

using ComplexRef = std::complex<long double>;

// sign = -1: X[k] = sum_m x[m] e^(-2 pi i k m / n); sign = +1 the conjugate kernel.
class DftReference {
  public:
    explicit DftReference(int32_t n) : size(n), roots(static_cast<size_t>(n)) {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int32_t k = 0; k < n; ++k) {
            const long double a = 2.0L * pi * k / n;
            roots[static_cast<size_t>(k)] = ComplexRef(std::cos(a), std::sin(a));
        }
    }
    // Bin k of the transform of interleaved x (n complex values).
    ComplexRef Bin(const std::vector<double>& x, int32_t k, int sign) const {
        ComplexRef sum = 0;
        for (int32_t m = 0; m < size; ++m) {
            const int64_t e = (static_cast<int64_t>(k) * m) % size;
            const ComplexRef w = roots[static_cast<size_t>(sign < 0 ? (size - e) % size : e)];
            sum += ComplexRef(x[2 * static_cast<size_t>(m)], x[2 * static_cast<size_t>(m) + 1]) * w;
        }
        return sum;
    }

  private:
    int32_t size;
    std::vector<ComplexRef> roots;
};

// n complex values, each part uniform in [-1, 1), reproducible per seed.
inline std::vector<double> RandomSignal(int32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> x(2 * static_cast<size_t>(n));
    for (double& v : x)
        v = dist(rng);
    return x;
}
