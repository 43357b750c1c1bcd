// The slider values both compressors hand to their compressor core. Plain
// data: each effect's slider table names the member a row feeds
// (effects/common/tables/slider_row.h), so reading them is one pass over the
// table.
#pragma once

namespace tmx {

// Slider values that both compressors read, after SafeControls. Each member
// holds its slider's default, which SafeControls puts in place of a value
// that is not finite; every member is a double (the tables' check counts
// them by size, effect_tables.h).
struct CompressorControls {
    double attackMs = 1.0;
    double releaseMs = 500.0;
    double ratio = 4.0;
    double knee = 0.0;         // dB
    double rmsPeakRatio = 0.5; // "RMS/Peak Ratio": weight of the peak path
    double rmsTime = 0.0;      // "RMS Time", -1 .. 1
};

} // namespace tmx
