// The compressor's detector for N independent channels: an RMS path run every
// rmsDecimation frames on the peak held since its last run, and a gated peak
// path run every frame (hold, envelope, adaptive release, attack/release
// smoother), both reading the gain table; each channel's divisor is their
// weighted sum. Nothing links one channel's divisor to another's.
//
// Layout: the state of the N channels is kept field by field (structure of
// arrays), so that where SSE2 is available (x86-64, and 32-bit x86 built for
// SSE2) DetectSample runs two channels per instruction. The paired form does
// lane by lane the operations of the scalar form, in the same order, so both
// give the same results bit for bit (a test holds them to it); the scalar
// form serves other targets and odd channel counts.
//
// Contract: nothing here allocates, locks, throws or calls a transcendental
// function (one square root per channel per RMS update). With coefficients in
// [0, 1] and table entries in [1, kMaxDivisor] (compressor_core.h guarantees
// both) the state stays finite whatever the samples: a NaN sample leaves the
// holds as they are and reads table entry 1, an infinite or huge one reads the
// last entry. The audio thread owns a DetectorBank.
#pragma once

#include "effects/common/dsp/compressor_core.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TMX_HAVE_SSE2 1
#else
#define TMX_HAVE_SSE2 0
#endif

// The per-frame steps are inlined into the frame so that the compiler can
// interleave them and keep values in registers; left to itself it keeps them
// as calls.
#if defined(_MSC_VER)
#define TMX_FRAME_INLINE __forceinline
#else
#define TMX_FRAME_INLINE inline __attribute__((always_inline))
#endif

namespace tmx {

// left = from[0], right = from[1] as two 8-byte loads: the host's audio path
// has just stored them one at a time, and one 16-byte load (which a compiler
// may merge them into) would wait for those stores to retire instead of
// taking them from the store buffer.
inline void LoadEach(const double* from, double& first, double& second) {
#if TMX_HAVE_SSE2
    const __m128d pair = _mm_loadh_pd(_mm_load_sd(from), from + 1);
    first = _mm_cvtsd_f64(pair);
    second = _mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair));
#else
    first = from[0];
    second = from[1];
#endif
}

// One channel's state, as a snapshot (DetectorBank::Channel). Glossary (all
// divisors: 1 = no reduction):
//   detectorInput  the sample the detector sees this frame
//   rmsHold        largest |detectorInput| since the last RMS update
//   meanSquare     smoothed square of the RMS path's table gain
//   rmsPart        sqrt|meanSquare| * rmsWeight as of the last RMS update
//   gateCounter    frames since the last gate check
//   gatePeak       largest |detectorInput| since the last gate check
//   gateInterval   frames between gate checks: gateOpenInterval open, 10 shut
//   gateActive     1 open, 0 shut; a shut gate makes the peak path give 1
//   envelopeHold   table gain held: instant rise, 20 ms decay
//   envelope       instant-attack, slow-release follower of envelopeHold;
//                  sets the adaptive release
//   adaptiveReleaseCoef/Complement  smoother release, between the fast
//                  (heavy reduction) and slow ("Release") coefficients
//   smootherHold   table gain held: instant rise, 40 ms decay
//   peakGain       attack/release smoother of smootherHold: the peak divisor
//   peakPart       peakGain * peakWeight this frame
//   gainDivisor    rmsPart + peakPart: what the channel is divided by
struct ChannelDetector {
    double detectorInput, rmsHold, meanSquare, rmsPart, gateCounter, gatePeak, gateInterval,
        gateActive, envelopeHold, envelope, adaptiveReleaseCoef, adaptiveReleaseComplement,
        smootherHold, peakGain, peakPart, gainDivisor;
};

// What DetectSample reads besides the state: one published set.
template <int N> struct DetectorSettings {
    DetectorCoefficients coefficients; // the same for every channel
    double inverseThreshold[N] = {};
    double rmsWeight = 0.0;
    double peakWeight = 1.0;
};

// The ChannelDetector fields of N channels, field by field, and what the
// channels share:
//   rmsCounter        frames since the last RMS update, counted from 1
//   rmsDecimation     frames per RMS update (10 after OnInit)
//   gateOpenInterval  frames between gate checks while open (rate * 0.25)
//   rmsStarted        0 until the first RMS update after an open
template <int N> struct DetectorBank {
    double detectorInput[N] = {};
    double rmsHold[N] = {};
    double meanSquare[N] = {};
    double rmsPart[N] = {};
    double gateCounter[N] = {};
    double gatePeak[N] = {};
    double gateInterval[N] = {};
    double gateActive[N] = {};
    double envelopeHold[N] = {};
    double envelope[N] = {};
    double adaptiveReleaseCoef[N] = {};
    double adaptiveReleaseComplement[N] = {};
    double smootherHold[N] = {};
    double peakGain[N] = {};
    double peakPart[N] = {};
    double gainDivisor[N] = {};
    double rmsCounter = 0.0;
    double rmsDecimation = 0.0;
    double gateOpenInterval = 0.0;
    double rmsStarted = 0.0;

    // A new rmsWeight taken at a block boundary: rmsPart becomes the last RMS
    // update's gain (meanSquare changes only there) with the new weight.
    // Kept with the old weight until the next update, a change of the RMS/peak
    // ratio from 1 to 0 left rmsPart and peakPart both 0, a divisor of 0 and
    // infinite samples for up to rmsDecimation - 1 frames.
    void Reweigh(double rmsWeight) {
        for (int i = 0; i < N; ++i) rmsPart[i] = rmsWeight * std::sqrt(std::fabs(meanSquare[i]));
    }

    // The start values that OnInit gives; everything else is kept.
    void Start(double decimation, double openInterval) {
        rmsDecimation = decimation;
        for (int i = 0; i < N; ++i) {
            meanSquare[i] = 1.0;
            gateInterval[i] = kShutGateInterval;
            peakGain[i] = 1.0;
        }
        gateOpenInterval = openInterval;
    }

    ChannelDetector Channel(int i) const {
        return ChannelDetector{detectorInput[i], rmsHold[i],      meanSquare[i],
                               rmsPart[i],       gateCounter[i],  gatePeak[i],
                               gateInterval[i],  gateActive[i],   envelopeHold[i],
                               envelope[i],      adaptiveReleaseCoef[i],
                               adaptiveReleaseComplement[i],      smootherHold[i],
                               peakGain[i],      peakPart[i],     gainDivisor[i]};
    }
};

// RMS path: looks up the level, smooths the square of the table gain into
// meanSquare and answers sqrt|meanSquare|.
inline double RmsGain(double level, double inverseThreshold, double& meanSquare, double rmsCoef,
                      const GainTableView& table) {
    const double rmsTableGain = LookupGain(level, inverseThreshold, table);
    meanSquare = meanSquare + (rmsTableGain * rmsTableGain - meanSquare) * rmsCoef;
    return std::sqrt(std::fabs(meanSquare));
}

// The gate check of channel i, once gateCounter has passed gateInterval: open
// (interval gateOpenInterval) when some |sample| since the last check exceeded
// the gate threshold, else shut (interval 10).
template <int N> void GateCheck(DetectorBank<N>& bank, int i) {
    if (bank.gatePeak[i] > kGateThreshold) {
        bank.gateActive[i] = 1.0;
        bank.gateInterval[i] = bank.gateOpenInterval;
    } else {
        bank.gateActive[i] = 0.0;
        bank.gateInterval[i] = kShutGateInterval;
    }
    bank.gatePeak[i] = 0.0;
    bank.gateCounter[i] = 0.0;
}

// Gated peak path of channel i, the reference form; answers its divisor (1
// while the gate is shut).
template <int N>
double PeakGain(DetectorBank<N>& bank, int i, double inverseThreshold,
                const DetectorCoefficients& k, const GainTableView& table) {
    // Gate: a check every gateInterval + 1 frames.
    const double x = bank.detectorInput[i];
    bank.gateCounter[i] = bank.gateCounter[i] + 1.0;
    const double magnitude = std::fabs(x);
    bank.gatePeak[i] = magnitude > bank.gatePeak[i] ? magnitude : bank.gatePeak[i]; // NaN: kept
    if (bank.gateCounter[i] > bank.gateInterval[i]) GateCheck(bank, i);
    if (std::fabs(bank.gateActive[i]) < 1e-5) return 1.0;

    const double tableGain = LookupGain(x, inverseThreshold, table);
    // 20 ms hold: follows a rise at once, decays toward the table gain.
    const double envelopeDecayed =
        tableGain + (bank.envelopeHold[i] - tableGain) * k.envelopeHoldCoef;
    const double envelopeHold = envelopeDecayed > tableGain ? envelopeDecayed : tableGain;
    const double oldEnvelope = bank.envelope[i];
    const bool envelopeRising = envelopeHold > oldEnvelope;
    const double envelope =
        oldEnvelope * (envelopeRising ? k.envelopeAttackCoef : k.envelopeReleaseCoef) +
        envelopeHold *
            (envelopeRising ? k.envelopeAttackComplement : k.envelopeReleaseComplement);
    // Release between slow (envelope near 1) and fast (heavy reduction).
    const double inverseEnvelope = 1.0 / envelope;
    const double adaptiveReleaseCoef =
        k.fastReleaseCoef + inverseEnvelope * (k.slowReleaseCoef - k.fastReleaseCoef);
    const double adaptiveReleaseComplement = 1.0 - adaptiveReleaseCoef;
    // 40 ms hold feeding the attack/release smoother.
    const double smootherDecayed =
        tableGain + (bank.smootherHold[i] - tableGain) * k.smootherHoldCoef;
    const double smootherHold = smootherDecayed > tableGain ? smootherDecayed : tableGain;
    const double oldPeakGain = bank.peakGain[i];
    const bool peakRising = smootherHold > oldPeakGain;
    const double peakGain =
        oldPeakGain * (peakRising ? k.attackCoef : adaptiveReleaseCoef) +
        smootherHold * (peakRising ? k.attackComplement : adaptiveReleaseComplement);

    bank.envelopeHold[i] = envelopeHold;
    bank.envelope[i] = envelope;
    bank.adaptiveReleaseCoef[i] = adaptiveReleaseCoef;
    bank.adaptiveReleaseComplement[i] = adaptiveReleaseComplement;
    bank.smootherHold[i] = smootherHold;
    bank.peakGain[i] = peakGain;
    return peakGain;
}

// Holds and the RMS path of one frame (steps 1 and 2 of DetectSample). Until
// the first RMS update after an open, rmsPart is rmsWeight * sqrt|meanSquare|
// (what an RMS update gives on silence), so the divisor is about 1 at once.
template <int N>
TMX_FRAME_INLINE void RmsStep(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
             const GainTableView& table) {
    for (int i = 0; i < N; ++i) {
        const double magnitude = std::fabs(bank.detectorInput[i]);
        bank.rmsHold[i] = magnitude > bank.rmsHold[i] ? magnitude : bank.rmsHold[i]; // NaN: kept
    }
    const double rmsWeight = settings.rmsWeight;
    bank.rmsCounter = bank.rmsCounter + 1.0;
    if (bank.rmsCounter > bank.rmsDecimation) {
        const double rmsCoef = settings.coefficients.rmsCoef;
        for (int i = 0; i < N; ++i)
            bank.rmsPart[i] = RmsGain(bank.rmsHold[i] * kRmsHoldBoost, settings.inverseThreshold[i],
                                      bank.meanSquare[i], rmsCoef, table) *
                              rmsWeight;
        bank.rmsCounter = 1.0;
        for (double& hold : bank.rmsHold) hold = 0.0;
        bank.rmsStarted = 1.0;
    } else if (bank.rmsStarted == 0.0) {
        for (int i = 0; i < N; ++i) bank.rmsPart[i] = rmsWeight * std::sqrt(std::fabs(bank.meanSquare[i]));
    }
}

// One frame, the reference form: holds, the RMS update every rmsDecimation
// frames, the peak path, and each channel's gainDivisor.
template <int N>
void DetectSampleScalar(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
                        const GainTableView& table) {
    RmsStep(bank, settings, table);
    for (int i = 0; i < N; ++i)
        bank.peakPart[i] = PeakGain(bank, i, settings.inverseThreshold[i], settings.coefficients,
                                    table) *
                           settings.peakWeight;
    for (int i = 0; i < N; ++i) bank.gainDivisor[i] = bank.rmsPart[i] + bank.peakPart[i];
}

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
