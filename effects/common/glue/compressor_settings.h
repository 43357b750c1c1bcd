// What every compressor effect's settings set holds: the detector's settings
// and the gain table's key, which CompressorEffect fills, hands to the
// detector and the gain table, and compares. An effect's Settings derives
// from CompressorSettings and adds what its own frame reads.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector.h"

namespace tmx {

template <int Channels> struct CompressorSettings {
    DetectorSettings<Channels> detector; // inverse thresholds 1 until built
    GainTableKey tableKey;               // the zero key: a table of 1

    // Pass-through: a table of 1, the peak path only.
    CompressorSettings() {
        for (double& inverse : detector.inverseThreshold)
            inverse = 1.0;
    }
};

} // namespace tmx
