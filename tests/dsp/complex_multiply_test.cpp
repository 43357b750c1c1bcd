/*
 * Tests the complex multiply helpers on interleaved real and imaginary pairs, where the count is a
 * number of complex values. Counts that are odd or not positive leave the arrays as they were.
 * Expected arrays are worked products, for example (1+2i)(3-i) = 5+5i and (1+2i)^2 = -3+4i. The
 * destination may alias either input.
 */
#include "fft.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Signal = std::vector<double>;

TEST(ComplexMultiply, WorkedProductAndOddCountsAreIgnored) {
    Signal a = {1, 2, 1, 2, 1, 2}, b = {3, -1, 3, -1, 3, -1};
    for (int32_t count : {3, 1, 0, -2}) {
        Signal y = a;
        ComplexMultiply(y.data(), b.data(), count);
        EXPECT_EQ(y, a) << count;
    }
    ComplexMultiply(a.data(), b.data(), 2);
    EXPECT_EQ(a, (Signal{5, 5, 5, 5, 1, 2}));
}

TEST(ComplexMultiply, IntoAndAddAllowAliasing) {
    const Signal a = {1, 2, 0, 1, 2, 0, -1, -1};
    const Signal b = {3, -1, 0, 1, 0.5, 0, 2, 2};
    const Signal product = {5, 5, -1, 0, 1, 0, 0, -4};
    // d starts at 9, so the check shows that Into overwrites the destination rather than adding to
    // it.
    Signal d(8, 9.0);
    ComplexMultiplyInto(d.data(), a.data(), b.data(), 4);
    EXPECT_EQ(d, product);
    Signal sum = a;
    ComplexMultiplyAdd(sum.data(), sum.data(), b.data(), 4); // d aliases a
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(sum[i], a[i] + product[i]);
    Signal square = a;
    ComplexMultiplyInto(square.data(), square.data(), square.data(), 4);
    EXPECT_EQ(square, (Signal{-3, 4, -1, 0, 4, 0, 0, 2}));
    Signal untouched = a;
    ComplexMultiplyAdd(untouched.data(), a.data(), b.data(), 3);
    ComplexMultiplyInto(untouched.data(), a.data(), b.data(), 1);
    EXPECT_EQ(untouched, a);
}

} // namespace
