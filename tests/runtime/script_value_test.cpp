/*
 * Checks how script values convert to 32-bit integers and to truth values.
 */
#include "runtime/script_value.h"

#include <gtest/gtest.h>

#include <limits>

// Values within a small bias below the next integer round up (2.99995 to 3, but 2.9998 to 2);
// others truncate toward zero, and out-of-range, NaN or infinite values give INT32_MIN.
TEST(ScriptToInt, BiasedTruncation) {
    // clang-format off
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {2.99995, 3},       {2.9998, 2},       {0.5, 0},           {-0.00005, 0},
        {-2.99995, -3},     {255.5, 255},      {-1.0, -1},         {2147483647.0, 2147483647},
        {2147483648.0, INT32_MIN},             {1e300, INT32_MIN}, {-1e300, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ScriptToInt(c.in), c.out) << c.in;
}

// Magnitudes below 0.00001 are false; NaN is true.
TEST(ScriptTrue, DeadBandAroundZero) {
    EXPECT_FALSE(ScriptTrue(0.0));
    EXPECT_FALSE(ScriptTrue(0.000009));
    EXPECT_FALSE(ScriptTrue(-0.000009));
    EXPECT_TRUE(ScriptTrue(0.00001));
    EXPECT_TRUE(ScriptTrue(-1.0));
    EXPECT_TRUE(ScriptTrue(std::numeric_limits<double>::quiet_NaN()));
}
