// The detector's peak path for two channels at once, with SSE2: lane by lane
// the operations of the scalar form in detector.h, in the same order, so that
// both give the same results bit for bit (a test holds them to it).
#pragma once

#include "effects/common/detector.h"

namespace tmx {

#if TMX_HAVE_SSE2
namespace simd {

// mask ? ifTrue : ifFalse, lane by lane.
inline __m128d Blend(__m128d mask, __m128d ifTrue, __m128d ifFalse) {
    return _mm_or_pd(_mm_and_pd(mask, ifTrue), _mm_andnot_pd(mask, ifFalse));
}
inline __m128d Abs(__m128d v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }
// Two adjacent values stored one at a time, as two 8-byte loads (see LoadEach).
inline __m128d LoadSeparately(const double* from) {
    return _mm_loadh_pd(_mm_load_sd(from), from + 1);
}

// The coefficients as lane pairs, made once per frame.
struct PairCoefficients {
    __m128d envelopeHoldCoef, envelopeAttackCoef, envelopeAttackComplement, envelopeReleaseCoef,
        envelopeReleaseComplement, fastReleaseCoef, releaseSpan, smootherHoldCoef, attackCoef,
        attackComplement, peakWeight, scale, lastIndex;

    PairCoefficients() = default;
    PairCoefficients(const DetectorCoefficients& k, double weight, const GainTableView& table)
        : envelopeHoldCoef(_mm_set1_pd(k.envelopeHoldCoef)),
          envelopeAttackCoef(_mm_set1_pd(k.envelopeAttackCoef)),
          envelopeAttackComplement(_mm_set1_pd(k.envelopeAttackComplement)),
          envelopeReleaseCoef(_mm_set1_pd(k.envelopeReleaseCoef)),
          envelopeReleaseComplement(_mm_set1_pd(k.envelopeReleaseComplement)),
          fastReleaseCoef(_mm_set1_pd(k.fastReleaseCoef)),
          releaseSpan(_mm_set1_pd(k.slowReleaseCoef - k.fastReleaseCoef)),
          smootherHoldCoef(_mm_set1_pd(k.smootherHoldCoef)), attackCoef(_mm_set1_pd(k.attackCoef)),
          attackComplement(_mm_set1_pd(k.attackComplement)), peakWeight(_mm_set1_pd(weight)),
          scale(_mm_set1_pd(table.scale)), lastIndex(_mm_set1_pd(table.lastIndex)) {}
};

// The peak path of channels i and i + 1; stores each peakPart and gainDivisor.
template <int N>
TMX_FRAME_INLINE void PeakPair(DetectorBank<N>& bank, int i, __m128d inverseThreshold,
                     const PairCoefficients& k, const GainTableView& table) {
    const __m128d one = _mm_set1_pd(1.0);
    // Gate.
    // The inputs and rmsPart were just stored one channel at a time.
    const __m128d x = LoadSeparately(&bank.detectorInput[i]);
    const __m128d gateCounter = _mm_add_pd(_mm_loadu_pd(&bank.gateCounter[i]), one);
    _mm_storeu_pd(&bank.gateCounter[i], gateCounter);
    const __m128d magnitude = Abs(x);
    _mm_storeu_pd(&bank.gatePeak[i], _mm_max_pd(magnitude, _mm_loadu_pd(&bank.gatePeak[i])));
    const int checks = _mm_movemask_pd(_mm_cmpgt_pd(gateCounter, _mm_loadu_pd(&bank.gateInterval[i])));
    if (checks & 1) GateCheck(bank, i);
    if (checks & 2) GateCheck(bank, i + 1);
    const __m128d open =
        _mm_cmpnlt_pd(Abs(_mm_loadu_pd(&bank.gateActive[i])), _mm_set1_pd(1e-5)); // NaN: open
    __m128d peakGain = one;
    if (_mm_movemask_pd(open) != 0) {
        // LookupGain.
        // minpd/maxpd answer their second operand when a lane is NaN: the
        // clamp to the last entry keeps a NaN, the floor at 1 replaces it,
        // just as the scalar LookupGain does.
        __m128d v = _mm_mul_pd(_mm_mul_pd(magnitude, inverseThreshold), k.scale);
        v = _mm_min_pd(k.lastIndex, v);
        v = _mm_max_pd(v, one); // v <= 1, and NaN, read entry 1
        const __m128i index = _mm_cvttpd_epi32(v);
        const int32_t i0 = _mm_cvtsi128_si32(index);
        const int32_t i1 = _mm_cvtsi128_si32(_mm_srli_si128(index, 4));
        const __m128d a = _mm_setr_pd(table.entries[i0], table.entries[i1]);
        const __m128d b = _mm_setr_pd(table.entries[i0 + 1], table.entries[i1 + 1]);
        const __m128d fraction = _mm_sub_pd(v, _mm_cvtepi32_pd(index));
        const __m128d tableGain = _mm_add_pd(a, _mm_mul_pd(fraction, _mm_sub_pd(b, a)));
        // Holds, envelope, adaptive release, smoother.
        const __m128d oldEnvelopeHold = _mm_loadu_pd(&bank.envelopeHold[i]);
        const __m128d envelopeHold = _mm_max_pd(
            _mm_add_pd(tableGain,
                       _mm_mul_pd(_mm_sub_pd(oldEnvelopeHold, tableGain), k.envelopeHoldCoef)),
            tableGain);
        const __m128d oldEnvelope = _mm_loadu_pd(&bank.envelope[i]);
        const __m128d envelopeRising = _mm_cmpgt_pd(envelopeHold, oldEnvelope);
        const __m128d envelope = _mm_add_pd(
            _mm_mul_pd(oldEnvelope,
                       Blend(envelopeRising, k.envelopeAttackCoef, k.envelopeReleaseCoef)),
            _mm_mul_pd(envelopeHold, Blend(envelopeRising, k.envelopeAttackComplement,
                                           k.envelopeReleaseComplement)));
        const __m128d adaptiveReleaseCoef = _mm_add_pd(
            k.fastReleaseCoef, _mm_mul_pd(_mm_div_pd(one, envelope), k.releaseSpan));
        const __m128d adaptiveReleaseComplement = _mm_sub_pd(one, adaptiveReleaseCoef);
        const __m128d oldSmootherHold = _mm_loadu_pd(&bank.smootherHold[i]);
        const __m128d smootherHold = _mm_max_pd(
            _mm_add_pd(tableGain,
                       _mm_mul_pd(_mm_sub_pd(oldSmootherHold, tableGain), k.smootherHoldCoef)),
            tableGain);
        const __m128d oldPeakGain = _mm_loadu_pd(&bank.peakGain[i]);
        const __m128d peakRising = _mm_cmpgt_pd(smootherHold, oldPeakGain);
        const __m128d newPeakGain = _mm_add_pd(
            _mm_mul_pd(oldPeakGain, Blend(peakRising, k.attackCoef, adaptiveReleaseCoef)),
            _mm_mul_pd(smootherHold,
                       Blend(peakRising, k.attackComplement, adaptiveReleaseComplement)));
        if (_mm_movemask_pd(open) == 3) { // both open: the common case
            _mm_storeu_pd(&bank.envelopeHold[i], envelopeHold);
            _mm_storeu_pd(&bank.envelope[i], envelope);
            _mm_storeu_pd(&bank.adaptiveReleaseCoef[i], adaptiveReleaseCoef);
            _mm_storeu_pd(&bank.adaptiveReleaseComplement[i], adaptiveReleaseComplement);
            _mm_storeu_pd(&bank.smootherHold[i], smootherHold);
            _mm_storeu_pd(&bank.peakGain[i], newPeakGain);
            peakGain = newPeakGain;
        } else { // a shut channel keeps every value and gives 1
            _mm_storeu_pd(&bank.envelopeHold[i], Blend(open, envelopeHold, oldEnvelopeHold));
            _mm_storeu_pd(&bank.envelope[i], Blend(open, envelope, oldEnvelope));
            _mm_storeu_pd(&bank.adaptiveReleaseCoef[i],
                          Blend(open, adaptiveReleaseCoef, _mm_loadu_pd(&bank.adaptiveReleaseCoef[i])));
            _mm_storeu_pd(&bank.adaptiveReleaseComplement[i],
                          Blend(open, adaptiveReleaseComplement,
                                _mm_loadu_pd(&bank.adaptiveReleaseComplement[i])));
            _mm_storeu_pd(&bank.smootherHold[i], Blend(open, smootherHold, oldSmootherHold));
            _mm_storeu_pd(&bank.peakGain[i], Blend(open, newPeakGain, oldPeakGain));
            peakGain = Blend(open, newPeakGain, one);
        }
    }
    const __m128d peakPart = _mm_mul_pd(peakGain, k.peakWeight);
    _mm_storeu_pd(&bank.peakPart[i], peakPart);
    const __m128d rmsPart = LoadSeparately(&bank.rmsPart[i]);
    _mm_storeu_pd(&bank.gainDivisor[i], _mm_add_pd(rmsPart, peakPart));
}

} // namespace simd
#endif

} // namespace tmx
