// Script values are doubles; these are the two ways the script turns one into
// something else: an integer (ids, indices, bytes) and a condition.
#pragma once

#include <cmath>
#include <cstdint>

// Biased truncation: 2.99995 gives 3, 2.9998 gives 2, -2.99995 gives -3.
// A NaN, or a result outside the 32-bit range, gives INT32_MIN.
inline int32_t ScriptToInt(double value) {
    const double biased = value < 0.0 ? value - 0.0001 : value + 0.0001;
    const double truncated = std::trunc(biased);
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return INT32_MIN;
    return static_cast<int32_t>(truncated);
}

// A flag, mode or button word is false only inside the dead band around 0;
// a NaN counts as true.
inline bool ScriptTrue(double value) {
    return !(value > -0.00001 && value < 0.00001);
}
