// One frame of a DetectorBank as the effects run it: the paired SSE2 form
// where it is available and the channel count is even, the scalar form
// otherwise, and what the frames of one block share.
#pragma once

#include "effects/common/detector.h"
#include "effects/common/detector_sse2.h"

namespace tmx {

// What the frames of one block read: the settings set and table in use, and
// (with SSE2) their coefficients as lane pairs, made once at the block
// boundary instead of every frame.
template <int N> struct DetectorPass {
    const DetectorSettings<N>* settings = nullptr;
    GainTableView table;
#if TMX_HAVE_SSE2
    simd::PairCoefficients pairs;
#endif

    DetectorPass() = default;
    DetectorPass(const DetectorSettings<N>& set, const GainTableView& view)
        : settings(&set), table(view)
#if TMX_HAVE_SSE2
          ,
          pairs(set.coefficients, set.peakWeight, view)
#endif
    {
    }
};

// One frame of the detector: holds, the RMS update every rmsDecimation frames,
// the peak path, and each channel's gainDivisor.
template <int N>
TMX_FRAME_INLINE void DetectSample(DetectorBank<N>& bank, const DetectorPass<N>& pass) {
    const DetectorSettings<N>& settings = *pass.settings;
#if TMX_HAVE_SSE2
    if constexpr (N % 2 == 0) {
        RmsStep(bank, settings, pass.table);
        for (int i = 0; i < N; i += 2)
            simd::PeakPair(bank, i, _mm_loadu_pd(&settings.inverseThreshold[i]), pass.pairs,
                           pass.table);
        return;
    }
#endif
    DetectSampleScalar(bank, settings, pass.table);
}

// The same, for a frame on its own.
template <int N>
void DetectSample(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
                  const GainTableView& table) {
    DetectSample(bank, DetectorPass<N>(settings, table));
}

} // namespace tmx
