// Peak and RMS of one channel in dBFS (1.0 = 0 dBFS). Silence (or no samples)
// gives -infinity; a NaN anywhere gives NaN.
#pragma once

#include <string>

namespace tmx::host {

struct Levels {
    double peakDb;
    double rmsDb;
};

Levels MeasureLevels(const double* samples, int count);
Levels MeasureLevels(const float* samples, int count);

// "-6.02" style text with two decimals; "-inf" and "nan" spelled out.
std::string FormatDb(double db);

} // namespace tmx::host
