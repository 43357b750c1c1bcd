// The compressor's detector for N independent channels: an RMS path run every
// rmsDecimation frames on the peak held since its last run, and a gated peak
// path run every frame (hold, envelope, adaptive release, attack/release
// smoother), both reading the gain table; each channel's divisor is their
// weighted sum. Nothing links one channel's divisor to another's.
//
// Layout: the state of the N channels is kept field by field (structure of
// arrays), so that where SSE2 is available (x86-64, and 32-bit x86 built for
// SSE2) the detector runs two, four or eight channels per instruction
// (detector_lanes.h; the effects' frames pick the form). The lane forms do lane
// by lane the operations of the scalar form here, in the same order, so all
// give the same results bit for bit (tests hold them to it); the scalar form
// serves other targets and odd channel counts.
//
// Contract: nothing here allocates, locks, throws or calls a transcendental
// function (one square root per channel per RMS update), but the first read of
// a gain-table entry after its table's key changed, which computes the entry
// (compressor_core.h, LazyGainTable). With coefficients in
// [0, 1] and table entries in [1, kMaxDivisor] (compressor_core.h guarantees
// both) the state stays finite whatever the samples: a NaN sample leaves the
// holds as they are and reads table entry 1, an infinite or huge one reads the
// last entry. The audio thread owns a DetectorBank.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "platform/simd_target.h" // TMX_HAVE_SSE2: the lane forms (detector_lanes.h) are built

#include <cmath>
#include <cstdint>

// The per-frame steps are inlined into the frame so that the compiler can
// interleave them and keep values in registers; left to itself it keeps them
// as calls.
#if defined(_MSC_VER)
#define TMX_FRAME_INLINE __forceinline
#else
#define TMX_FRAME_INLINE inline __attribute__((always_inline))
#endif

// Before a loop over the vectors of one frame (two or three where a set holds
// fewer lanes than the channels): unrolled, the vectors' independent chains
// are laid out side by side, their constants and values stay in registers,
// and the processor overlaps more of the frame with the next. Left as loops,
// the six-channel frame takes about a third longer on AVX2 and a fifth longer
// on SSE2.
#if defined(__clang__)
#define TMX_EACH_VECTOR _Pragma("unroll")
#elif defined(__GNUC__)
#define TMX_EACH_VECTOR _Pragma("GCC unroll 8")
#else
#define TMX_EACH_VECTOR
#endif

namespace tmx {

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

// Room for N channels in a DetectorBank field: N, rounded up to 8 above 4
// channels, so that the wide forms load and store whole vectors.
constexpr int PaddedLanes(int n) {
    return n > 4 ? (n + 7) / 8 * 8 : n;
}

// One number repeated across the widest vector, so that every form loads it
// in one instruction from one 64-byte line (SSE2 two lanes of it, the wider
// forms one lane, broadcast).
struct alignas(64) Repeated {
    double lanes[8] = {};
    Repeated& operator=(double value) {
        for (double& lane : lanes)
            lane = value;
        return *this;
    }
};

// What every frame of one block reads, made at the block boundary.
template <int N> struct LanesPass {
    static constexpr int kLanes = PaddedLanes(N);
    // 0 past N: those lanes read entry 1. Starts a 64-byte line, as the fields
    // after it do (see DetectorBank).
    alignas(64) double inverseThreshold[kLanes] = {};
    // 2^-1022 where |level| * inverseThreshold * scale is below 1 for every
    // subnormal level, also after the RMS path's boost: there a subnormal
    // level may be looked up as 0 (both read entry 1), which spares the
    // processor's slow path for subnormal operands. 0 elsewhere.
    double tinyLevel[kLanes] = {};
    const double* entries = nullptr;
    LazyGainTable* lazy = nullptr; // computes the entries not there yet
    Repeated scale, lastIndex, rmsCoef, rmsWeight, peakWeight, envelopeHoldCoef, envelopeAttackCoef,
        envelopeAttackComplement, envelopeReleaseCoef, envelopeReleaseComplement, fastReleaseCoef,
        releaseSpan, smootherHoldCoef, attackCoef, attackComplement;

    LanesPass() = default;
    LanesPass(const DetectorSettings<N>& set, const GainTableView& table) {
        const DetectorCoefficients& k = set.coefficients;
        for (int i = 0; i < N; ++i)
            inverseThreshold[i] = set.inverseThreshold[i];
        for (int i = 0; i < kLanes; ++i) {
            const double reach = inverseThreshold[i] * kTableScale * kRmsHoldBoost;
            tinyLevel[i] = reach >= 0.0 && reach < 0x1p1000 ? 0x1p-1022 : 0.0;
        }
        entries = table.entries;
        lazy = table.lazy;
        scale = kTableScale;
        lastIndex = table.lastIndex;
        rmsCoef = k.rmsCoef;
        rmsWeight = set.rmsWeight;
        peakWeight = set.peakWeight;
        envelopeHoldCoef = k.envelopeHoldCoef;
        envelopeAttackCoef = k.envelopeAttackCoef;
        envelopeAttackComplement = k.envelopeAttackComplement;
        envelopeReleaseCoef = k.envelopeReleaseCoef;
        envelopeReleaseComplement = k.envelopeReleaseComplement;
        fastReleaseCoef = k.fastReleaseCoef;
        releaseSpan = k.slowReleaseCoef - k.fastReleaseCoef;
        smootherHoldCoef = k.smootherHoldCoef;
        attackCoef = k.attackCoef;
        attackComplement = k.attackComplement;
    }
};

// The ChannelDetector fields of N channels, field by field, and what the
// channels share:
//   rmsCounter        frames since the last RMS update, counted from 1
//   rmsDecimation     frames per RMS update (10 after OnInit)
//   gateOpenInterval  frames between gate checks while open (rate * 0.25)
//   rmsStarted        0 until the first RMS update after an open
// Each field has kLanes entries (PaddedLanes). The lanes past N see no input
// and threshold 0, and nothing reads them. The bank starts a 64-byte line, so
// that no 8-lane field a frame stores and the next frame loads back straddles
// two lines: at an 8-byte offset the AVX-512 frame cost up to half again as
// much, depending on where the allocator happened to put the effect.
template <int N> struct alignas(64) DetectorBank {
    static constexpr int kLanes = PaddedLanes(N);
    double detectorInput[kLanes] = {};
    double rmsHold[kLanes] = {};
    double meanSquare[kLanes] = {};
    double rmsPart[kLanes] = {};
    double gateCounter[kLanes] = {};
    double gatePeak[kLanes] = {};
    double gateInterval[kLanes] = {};
    double gateActive[kLanes] = {};
    double envelopeHold[kLanes] = {};
    double envelope[kLanes] = {};
    double adaptiveReleaseCoef[kLanes] = {};
    double adaptiveReleaseComplement[kLanes] = {};
    double smootherHold[kLanes] = {};
    double peakGain[kLanes] = {};
    double peakPart[kLanes] = {};
    double gainDivisor[kLanes] = {};
    double rmsCounter = 0.0;
    double rmsDecimation = 0.0;
    double gateOpenInterval = 0.0;
    double rmsStarted = 0.0;
    // Rounds the bank up to whole 64-byte lines, zeroed, so that two banks
    // compare equal byte for byte when their values do.
    double unusedTail[4] = {};

    // A new rmsWeight taken at a block boundary: rmsPart becomes the last RMS
    // update's gain (meanSquare changes only there) with the new weight.
    // Kept with the old weight until the next update, a change of the RMS/peak
    // ratio from 1 to 0 would leave rmsPart and peakPart both 0, a divisor of 0
    // and infinite samples for up to rmsDecimation - 1 frames.
    void Reweigh(double rmsWeight) {
        for (int i = 0; i < N; ++i)
            rmsPart[i] = rmsWeight * std::sqrt(std::fabs(meanSquare[i]));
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
        return ChannelDetector{detectorInput[i],
                               rmsHold[i],
                               meanSquare[i],
                               rmsPart[i],
                               gateCounter[i],
                               gatePeak[i],
                               gateInterval[i],
                               gateActive[i],
                               envelopeHold[i],
                               envelope[i],
                               adaptiveReleaseCoef[i],
                               adaptiveReleaseComplement[i],
                               smootherHold[i],
                               peakGain[i],
                               peakPart[i],
                               gainDivisor[i]};
    }
};
static_assert(sizeof(DetectorBank<6>) % 64 == 0 && sizeof(DetectorBank<2>) % 64 == 0,
              "no padding the zeroed tail does not fill");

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
        envelopeHold * (envelopeRising ? k.envelopeAttackComplement : k.envelopeReleaseComplement);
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

// Holds and the RMS path of one frame (steps 1 and 2 of DetectSampleScalar).
// Until the first RMS update after an open, rmsPart is
// rmsWeight * sqrt|meanSquare| (what an RMS update gives on silence), so the
// divisor is about 1 at once.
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
        for (double& hold : bank.rmsHold)
            hold = 0.0;
        bank.rmsStarted = 1.0;
    } else if (bank.rmsStarted == 0.0) {
        for (int i = 0; i < N; ++i)
            bank.rmsPart[i] = rmsWeight * std::sqrt(std::fabs(bank.meanSquare[i]));
    }
}

// One frame, the reference form: holds, the RMS update every rmsDecimation
// frames, the peak path, and each channel's gainDivisor.
template <int N>
void DetectSampleScalar(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
                        const GainTableView& table) {
    RmsStep(bank, settings, table);
    for (int i = 0; i < N; ++i)
        bank.peakPart[i] =
            PeakGain(bank, i, settings.inverseThreshold[i], settings.coefficients, table) *
            settings.peakWeight;
    for (int i = 0; i < N; ++i)
        bank.gainDivisor[i] = bank.rmsPart[i] + bank.peakPart[i];
}

} // namespace tmx
