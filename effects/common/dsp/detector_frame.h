// One frame of a DetectorBank in one call, as the scalar frames and the tests
// run it: the SSE2 lane form where it is available and the channel count is
// even, the scalar form otherwise; and what the frames of one block share.
// The effects' lane frames (tmx5_frame_body.h, tmx2_frame_body.h) call
// DetectLanes themselves, for their own instruction set.
#pragma once

#include "effects/common/dsp/detector.h"
#include "effects/common/dsp/detector_lanes.h"

namespace tmx {

// What the frames of one block read: the settings set and table in use, and
// (with SSE2) the same as the lane forms read them, made once at the block
// boundary instead of every frame.
template <int N> struct DetectorPass {
    const DetectorSettings<N>* settings = nullptr;
    GainTableView table;
#if TMX_HAVE_SSE2
    LanesPass<N> lanes;
#endif

    DetectorPass() = default;
    DetectorPass(const DetectorSettings<N>& set, const GainTableView& view)
        : settings(&set), table(view)
#if TMX_HAVE_SSE2
          ,
          lanes(set, view)
#endif
    {
    }
};

// One frame of the detector: holds, the RMS update every rmsDecimation frames,
// the peak path, and each channel's gainDivisor.
template <int N>
TMX_FRAME_INLINE void DetectSample(DetectorBank<N>& bank, const DetectorPass<N>& pass) {
#if TMX_HAVE_SSE2
    if constexpr (N % 2 == 0) {
        using L = Lanes<Sse2Isa>;
        constexpr int K = VectorCount<Sse2Isa, N>();
        typename L::V x[K], divisor[K];
        for (int k = 0; k < K; ++k)
            x[k] = L::Load(bank.detectorInput + k * L::W);
        DetectLanes<Sse2Isa, N, true>(bank, pass.lanes, x, divisor);
        return;
    }
#endif
    DetectSampleScalar(bank, *pass.settings, pass.table);
}

// The same, for a frame on its own.
template <int N>
void DetectSample(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
                  const GainTableView& table) {
    DetectSample(bank, DetectorPass<N>(settings, table));
}

} // namespace tmx
