/*
 * Measures the peak and RMS of a block of float or double samples in dBFS through one template,
 * and formats levels as text.
 */
#include "level_meter.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tmx::host {

namespace {

// NaN passes through and non-positive amplitude gives -infinity; 0.5 gives 20*log10(0.5) = -6.02.
double ToDb(double amplitude) {
    if (std::isnan(amplitude)) return amplitude;
    if (amplitude <= 0.0) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(amplitude);
}

// A single pass collects the peak and the sum of squares in double precision; count 0 gives an RMS
// of 0, which is reported as -inf.
template <typename Sample> Levels Measure(const Sample* samples, int count) {
    double peak = 0.0;
    double sumSquares = 0.0;
    bool sawNan = false;
    for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(samples[i]);
        if (std::isnan(x)) sawNan = true;
        const double magnitude = std::fabs(x);
        if (magnitude > peak) peak = magnitude;
        sumSquares += x * x;
    }
    if (sawNan) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // Samples 0.5 and 0 give sqrt(0.25/2) ≈ 0.354, which is -9.03 dB.
    const double rms = count > 0 ? std::sqrt(sumSquares / count) : 0.0;
    return {ToDb(peak), ToDb(rms)};
}

} // namespace

Levels MeasureLevels(const double* samples, int count) {
    return Measure(samples, count);
}
Levels MeasureLevels(const float* samples, int count) {
    return Measure(samples, count);
}

std::string FormatDb(double db) {
    if (std::isnan(db)) return "nan";
    if (std::isinf(db)) return db < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", db);
    return text;
}

} // namespace tmx::host
