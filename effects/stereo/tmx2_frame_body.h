// The SSE2 form of a TMX-2 frame (see tmx2_frame.h): both channels in one
// vector, lane by lane the operations of ScalarFrame. Like detector_lanes.h,
// each translation unit that includes it gets its own copy.
#pragma once

#include "effects/common/dsp/detector_lanes.h"
#include "effects/stereo/tmx2_frame.h"

#include <emmintrin.h>

namespace tmx2 {
namespace {

// Without `fill`, false where a gain table entry was missing, nothing
// changed (see DetectLanes); FillingFrame then runs it computing the entries.
template <class Isa, bool fill>
TMX_FRAME_INLINE bool RunFrame(tmx::DetectorBank<kChannels>& bank, const FramePass& pass,
                               double* samples) {
    using L = tmx::Lanes<Isa>;
    static_assert(L::W == kChannels, "both channels in one vector");
    const __m128d leftRight = _mm_loadu_pd(samples); // stored as one pair
    __m128d unlinked = leftRight;
    if (pass.midSide) {
        const double left = _mm_cvtsd_f64(leftRight);
        const double right = _mm_cvtsd_f64(_mm_unpackhi_pd(leftRight, leftRight));
        // mid, and the difference, not halved: detected 6 dB hot
        unlinked = _mm_setr_pd((left + right) * 0.5, left - right);
    }
    __m128d x[1] = {unlinked};
    if (pass.linked) {
        double input1 = _mm_cvtsd_f64(unlinked);
        double input2 = _mm_cvtsd_f64(_mm_unpackhi_pd(unlinked, unlinked));
        ApplyChannelLink(input1, input2, pass.channelLink, pass.channelLinkComplement);
        x[0] = _mm_setr_pd(input1, input2);
    }
    __m128d divisor[1];
    if (!tmx::DetectLanes<Isa, kChannels, fill>(bank, pass.detector->lanes, x, divisor))
        return false;
    const __m128d outputGain = L::Set1(pass.outputGain);
    if (!pass.midSide) {
        _mm_storeu_pd(samples,
                      tmx::DivideScale<Isa>(unlinked, divisor[0], outputGain, 3, pass.scaledTiny));
        return true;
    }
    const __m128d out = L::Div(unlinked, divisor[0]);
    const double mid = _mm_cvtsd_f64(out);
    const double side = _mm_cvtsd_f64(_mm_unpackhi_pd(out, out)) * 0.5;
    _mm_storeu_pd(samples, L::Mul(_mm_setr_pd(mid + side, mid - side), outputGain));
    return true;
}

template <class Isa>
TMX_COLD void FillingFrame(tmx::DetectorBank<kChannels>& bank, const FramePass& pass,
                           double* samples) {
    RunFrame<Isa, true>(bank, pass, samples);
}

// The frame that misses a table entry hands over to FillingFrame as its last
// step, so that the common frame needs no stack of its own.
template <class Isa>
TMX_FRAME_INLINE void Frame(tmx::DetectorBank<kChannels>& bank, const FramePass& pass,
                            double* samples) {
    const bool done = RunFrame<Isa, false>(bank, pass, samples);
    if (TMX_UNLIKELY(!done)) FillingFrame<Isa>(bank, pass, samples);
}

} // namespace
} // namespace tmx2
