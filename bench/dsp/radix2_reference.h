// Textbook iterative radix-2 FFT (bit-reversal, then butterflies with a
// precomputed table of e^(-2 pi i k / n)): the second yardstick of the bench.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

class Radix2Fft {
  public:
    // n doubles hold n/2 interleaved complex twiddles. For n = 8, the angles are 0, -π/4, -π/2 and
    // -3π/4.
    explicit Radix2Fft(int32_t n) : size(n), twiddles(static_cast<size_t>(n)) {
        for (int32_t k = 0; k < n / 2; ++k) {
            const double a = -2.0 * 3.14159265358979323846 * k / n;
            twiddles[2 * static_cast<size_t>(k)] = std::cos(a);
            twiddles[2 * static_cast<size_t>(k) + 1] = std::sin(a);
        }
    }
    // Natural order in, natural order out, no scaling.
    void Forward(double* x) const {
        // j tracks the bit reversal of i by adding one from the top bit down; for n = 8, i = 1
        // gives j = 4. Swapping only when i < j exchanges each pair once.
        for (int32_t i = 1, j = 0; i < size; ++i) {
            int32_t bit = size >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j) {
                std::swap(x[2 * i], x[2 * j]);
                std::swap(x[2 * i + 1], x[2 * j + 1]);
            }
        }
        for (int32_t length = 2; length <= size; length <<= 1) {
            // The table index k·stride gives e^(-2πik/length); for n = 8 and length 4, k = 1 uses
            // index 2, angle -π/2.
            const int32_t half = length / 2, stride = size / length;
            for (int32_t start = 0; start < size; start += length) {
                for (int32_t k = 0; k < half; ++k) {
                    const double wr = twiddles[2 * static_cast<size_t>(k * stride)];
                    const double wi = twiddles[2 * static_cast<size_t>(k * stride) + 1];
                    double* a = x + 2 * (start + k);
                    double* b = a + 2 * half;
                    const double br = b[0] * wr - b[1] * wi, bi = b[0] * wi + b[1] * wr;
                    // b is written before a is updated, because it needs the old value of a.
                    b[0] = a[0] - br, b[1] = a[1] - bi;
                    a[0] += br, a[1] += bi;
                }
            }
        }
    }

  private:
    int32_t size;
    std::vector<double> twiddles;
};
