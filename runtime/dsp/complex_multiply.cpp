// Element-wise complex products, two values per step. Each element's operands
// are read before it is written, so the destination may alias a source.
#include "fft.h"

namespace {
struct Product {
    double re, im;
};
inline Product Mul(const double* a, const double* b) {
    return {a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0]};
}
inline bool Accepted(int32_t count) {
    return count >= 2 && (count & 1) == 0;
}
} // namespace

void ComplexMultiply(double* a, const double* b, int32_t count) {
    if (!Accepted(count)) return;
    for (; count > 0; count -= 2, a += 4, b += 4) {
        const Product p0 = Mul(a, b), p1 = Mul(a + 2, b + 2);
        a[0] = p0.re, a[1] = p0.im, a[2] = p1.re, a[3] = p1.im;
    }
}

void ComplexMultiplyInto(double* d, const double* a, const double* b, int32_t count) {
    if (!Accepted(count)) return;
    for (; count > 0; count -= 2, d += 4, a += 4, b += 4) {
        const Product p0 = Mul(a, b), p1 = Mul(a + 2, b + 2);
        d[0] = p0.re, d[1] = p0.im, d[2] = p1.re, d[3] = p1.im;
    }
}

void ComplexMultiplyAdd(double* d, const double* a, const double* b, int32_t count) {
    if (!Accepted(count)) return;
    for (; count > 0; count -= 2, d += 4, a += 4, b += 4) {
        const Product p0 = Mul(a, b), p1 = Mul(a + 2, b + 2);
        d[0] += p0.re, d[1] += p0.im, d[2] += p1.re, d[3] += p1.im;
    }
}
