// The compressor core that TMX-5 and TMX-2 both run: time coefficients, the
// soft-knee gain table and its interpolated read, the RMS path, the gated peak
// path and the per-frame divisor of N independent channels.
//
// Gains are carried as divisors: 1 means no reduction, a channel's sample is
// divided by its divisor. Times are in ms, levels linear (1.0 = full scale, or
// the threshold where a table is built relative to it), knee and threshold in dB.
//
// Contract: every function here is plain arithmetic over its arguments. None
// allocates, locks or throws; the per-frame ones (LookupGain, RmsGain, PeakGain,
// DetectSample) call no transcendental function but one square root per RMS
// update. Given coefficients in [0, 1] (DeriveCompressor guarantees it) and
// table entries in [1, kMaxDivisor] (BuildGainTable guarantees it), the
// detector state stays finite whatever the input samples are: a NaN sample
// leaves the holds untouched and reads table entry 1, an infinite or huge one
// reads the last entry.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TMX_HAVE_SSE2 1
#endif

namespace tmx {

// Largest divisor a table entry may hold (3000 dB of reduction). Only values
// far outside the sliders' ranges reach it; it keeps the square of a divisor,
// which the RMS path forms, finite.
constexpr double kMaxDivisor = 1e150;
// A gate is open while some |sample| since its last check exceeded this.
constexpr double kGateThreshold = 1e-8;
// Frames between gate checks while the gate is shut.
constexpr double kShutGateInterval = 10.0;
// The RMS path looks up its held peak raised by about +10 dB.
constexpr double kRmsHoldBoost = 3.16;
// Start value of rmsDecimation: the RMS path runs every tenth frame.
constexpr double kRmsDecimation = 10.0;

// ---------------------------------------------------------------- coefficients

// c(t): per-sample factor of a one-pole smoother with time constant timeMs.
// c(0) = 0 (follows at once). A time or rate that gives no positive number of
// samples (0, negative, NaN) also gives 0, so the factor always lies in [0, 1].
double TimeCoefficient(double timeMs, double sampleRate);

// The seven results of one CalcTimeCoefficients call, in its order.
struct TimeCoefficientSet {
    double attack;             // c(attackMs)
    double release;            // c(releaseMs)
    double hold;               // c(holdMs)
    double attackComplement;   // 1 - c(attackMs)
    double releaseComplement;  // 1 - c(releaseMs)
    double slowRelease;        // c(releaseMs) again
    double fastRelease;        // c(5 * sqrt|releaseMs|)
};
TimeCoefficientSet CalcTimeCoefficients(double attackMs, double releaseMs, double holdMs,
                                        double sampleRate);

// The time coefficients of one channel (every channel gets the same set).
struct DetectorCoefficients {
    double attackCoef = 0.0;                // rise of peakGain
    double attackComplement = 1.0;
    double slowReleaseCoef = 0.0;           // adaptive release, light reduction end
    double fastReleaseCoef = 0.0;           // adaptive release, heavy reduction end
    double smootherHoldCoef = 0.0;          // 40 ms decay of smootherHold
    double envelopeAttackCoef = 0.0;        // c(0): the envelope rises at once
    double envelopeAttackComplement = 1.0;
    double envelopeReleaseCoef = 0.0;       // c(max(releaseMs / 5, 20))
    double envelopeReleaseComplement = 1.0;
    double envelopeHoldCoef = 0.0;          // 20 ms decay of envelopeHold
    double rmsCoef = 1.0;                   // RMS smoothing per RMS update
};

// Slider values that both compressors read, after SafeControls.
struct CompressorControls {
    double attackMs = 1.0;
    double releaseMs = 500.0;
    double ratio = 4.0;
    double knee = 0.0;          // dB
    double rmsPeakRatio = 0.5;  // "RMS/Peak Ratio": weight of the peak path
    double rmsTime = 0.0;       // "RMS Time", -1 .. 1
};

// What the sliders above turn into.
struct CompressorShape {
    double slope = 0.0;         // 1 - 1 / ratio
    double rmsTimeShape = 0.0;  // (rmsTime + 1) / 2
    double rmsWindowMs = 0.0;   // RMS averaging time
    double peakWeight = 0.0;
    double rmsWeight = 0.0;
    DetectorCoefficients coefficients;
};

// Keeps the arithmetic finite: a value that is not finite counts as the
// slider's default (given in `defaults`), a ratio below 1 as 1, a negative
// knee, attack or release as 0, an RMS/peak ratio outside 0..1 as the nearer
// end. Everything else is used as it stands.
CompressorControls SafeControls(const CompressorControls& raw, const CompressorControls& defaults);
// A slider value, or its default when the value is not finite.
inline double FiniteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// RMS window in ms: 30 * sqrt|0.5 r + shape^5 (20 r - 0.5 r)|, r = releaseMs.
double RmsWindowMs(double rmsTimeShape, double releaseMs);
// 1 - exp(-1 / (window / rmsDecimation / 1000 * sampleRate)); 1 (follow at
// once) when that gives no positive number of RMS updates.
double RmsCoefficient(double rmsWindowMs, double rmsDecimation, double sampleRate);

// Coefficients, RMS window and weights from safe controls.
CompressorShape DeriveCompressor(const CompressorControls& controls, double sampleRate,
                                 double rmsDecimation);

// ------------------------------------------------------------------ gain table

// Entry for the linear level `level` (J * 0.01): the soft-knee divisor
// 10^(o*o/(o+knee)*slope/20), o = dB above kneeStart (at least 1e-7). Always
// in [1, kMaxDivisor] for slope >= 0 and knee >= 0.
double GainTableEntry(double level, double slope, double knee, double kneeStart);

// Writes entries 0 .. size-1 for levels J * 0.01, then one guard entry at
// [size] equal to the last entry, so that the read just past the last entry
// that LookupGain makes with weight 0 stays in the array and adds nothing.
void BuildGainTable(double* entries, int32_t size, double slope, double knee, double kneeStart);

// A table as the detector reads it: `size` entries plus the guard entry.
struct GainTableView {
    const double* entries = nullptr;
    double scale = 100.0;  // entries per unit of linear level
    double lastIndex = 0;  // size - 1
};

// Interpolated divisor for |level| * inverseThreshold; levels at or below
// entry 1, and NaN, read entry 1; levels beyond the table read its last entry.
inline double LookupGain(double level, double inverseThreshold, const GainTableView& table) {
    double v = std::fabs(level) * inverseThreshold * table.scale;
    if (v > table.lastIndex) v = table.lastIndex;
    int32_t i = 1;
    if (v > 1.0)
        i = static_cast<int32_t>(v); // v in (1, lastIndex]: truncation is floor
    else
        v = 1.0; // also a NaN
    const double a = table.entries[i];
    const double b = table.entries[i + 1];
    return a + (v - static_cast<double>(i)) * (b - a);
}

// What a gain table is built from: equal keys give equal tables.
struct GainTableKey {
    bool valid = false;
    double slope = 0.0;
    double knee = 0.0;
    double kneeStart = 0.0;

    bool operator==(const GainTableKey& other) const {
        return valid && other.valid && slope == other.slope && knee == other.knee &&
               kneeStart == other.kneeStart;
    }
};

// Table storage, allocated once (construction): size entries plus the guard
// entry, all 1 (no reduction) until a table is built into it.
struct GainTableStorage {
    std::vector<double> entries;
    int32_t size = 0;
    double scale = 100.0;
    GainTableKey key; // what the entries were built from

    explicit GainTableStorage(int32_t entryCount)
        : entries(static_cast<size_t>(entryCount) + 1, 1.0), size(entryCount) {}
    GainTableView View() const {
        return GainTableView{entries.data(), scale, static_cast<double>(size - 1)};
    }
};

// Makes `storage` and the `memory` copy (size entries, where the table lives
// for every reader but the audio thread) hold the table for `key`, computing
// it only when neither holds it already: a slider that does not shape the
// table costs at most a copy. `memoryKey` says what `memory` holds.
void PrepareGainTable(GainTableStorage& storage, double* memory, GainTableKey& memoryKey,
                      const GainTableKey& key);

// -------------------------------------------------------------------- detector

// Glossary of one channel's detector state (all divisors: 1 = no reduction):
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
    double detectorInput = 0.0;
    double rmsHold = 0.0;
    double meanSquare = 0.0;
    double rmsPart = 0.0;
    double gateCounter = 0.0;
    double gatePeak = 0.0;
    double gateInterval = 0.0;
    double gateActive = 0.0;
    double envelopeHold = 0.0;
    double envelope = 0.0;
    double adaptiveReleaseCoef = 0.0;
    double adaptiveReleaseComplement = 0.0;
    double smootherHold = 0.0;
    double peakGain = 0.0;
    double peakPart = 0.0;
    double gainDivisor = 0.0;
};

// RMS path: looks up the level, smooths the square of the table gain into
// meanSquare and answers sqrt|meanSquare|.
inline double RmsGain(double level, double inverseThreshold, double& meanSquare, double rmsCoef,
                      const GainTableView& table) {
    const double rmsTableGain = LookupGain(level, inverseThreshold, table);
    meanSquare = meanSquare + (rmsTableGain * rmsTableGain - meanSquare) * rmsCoef;
    return std::sqrt(std::fabs(meanSquare));
}

// `a > b ? ifTrue : ifFalse`, exact, without a branch where SSE2 allows: the
// detector's rising/falling choices follow the programme sample by sample and
// mispredict as branches.
inline double ChooseIfGreater(double a, double b, double ifTrue, double ifFalse) {
#if TMX_HAVE_SSE2
    const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b));
    return _mm_cvtsd_f64(
        _mm_or_pd(_mm_and_pd(mask, _mm_set_sd(ifTrue)), _mm_andnot_pd(mask, _mm_set_sd(ifFalse))));
#else
    return a > b ? ifTrue : ifFalse;
#endif
}

// Gate of one channel's peak path: a check every gateInterval + 1 frames.
// Answers whether the gate is open this frame.
inline bool GateStep(double x, ChannelDetector& state, double gateOpenInterval) {
    state.gateCounter = state.gateCounter + 1.0;
    const double magnitude = std::fabs(x);
    // max() that a NaN leaves unchanged (maxsd keeps its second operand).
    state.gatePeak = magnitude > state.gatePeak ? magnitude : state.gatePeak;
    if (state.gateCounter > state.gateInterval) { // rare: every gateInterval + 1 frames
        if (state.gatePeak > kGateThreshold) {
            state.gateActive = 1.0;
            state.gateInterval = gateOpenInterval;
        } else {
            state.gateActive = 0.0;
            state.gateInterval = kShutGateInterval;
        }
        state.gatePeak = 0.0;
        state.gateCounter = 0.0;
    }
    return !(std::fabs(state.gateActive) < 1e-5);
}

// Gated peak path of one channel; answers its divisor (1 while the gate is
// shut). Advances the channel's gate, holds, envelope and smoother.
inline double PeakGain(double x, double inverseThreshold, ChannelDetector& state,
                       const DetectorCoefficients& k, double gateOpenInterval,
                       const GainTableView& table) {
    if (!GateStep(x, state, gateOpenInterval)) return 1.0;

    // Rising or falling selects coefficients (ChooseIfGreater), so the
    // arithmetic is the same either way and no branch mispredicts.
    const double tableGain = LookupGain(x, inverseThreshold, table);
    // 20 ms hold: follows a rise at once, decays toward the table gain.
    const double envelopeDecayed =
        tableGain + (state.envelopeHold - tableGain) * k.envelopeHoldCoef;
    const double envelopeHold = envelopeDecayed > tableGain ? envelopeDecayed : tableGain;
    double envelope = state.envelope;
    const double envelopeCoef =
        ChooseIfGreater(envelopeHold, envelope, k.envelopeAttackCoef, k.envelopeReleaseCoef);
    const double envelopeComplement = ChooseIfGreater(
        envelopeHold, envelope, k.envelopeAttackComplement, k.envelopeReleaseComplement);
    envelope = envelope * envelopeCoef + envelopeHold * envelopeComplement;
    // Release between slow (envelope near 1) and fast (heavy reduction).
    const double inverseEnvelope = 1.0 / envelope;
    const double adaptiveReleaseCoef =
        k.fastReleaseCoef + inverseEnvelope * (k.slowReleaseCoef - k.fastReleaseCoef);
    const double adaptiveReleaseComplement = 1.0 - adaptiveReleaseCoef;
    // 40 ms hold feeding the attack/release smoother.
    const double smootherDecayed =
        tableGain + (state.smootherHold - tableGain) * k.smootherHoldCoef;
    const double smootherHold = smootherDecayed > tableGain ? smootherDecayed : tableGain;
    double peakGain = state.peakGain;
    const double peakCoef =
        ChooseIfGreater(smootherHold, peakGain, k.attackCoef, adaptiveReleaseCoef);
    const double peakComplement =
        ChooseIfGreater(smootherHold, peakGain, k.attackComplement, adaptiveReleaseComplement);
    peakGain = peakGain * peakCoef + smootherHold * peakComplement;

    state.envelopeHold = envelopeHold;
    state.envelope = envelope;
    state.adaptiveReleaseCoef = adaptiveReleaseCoef;
    state.adaptiveReleaseComplement = adaptiveReleaseComplement;
    state.smootherHold = smootherHold;
    state.peakGain = peakGain;
    return peakGain;
}

// What DetectSample reads besides the state: one published set.
template <int N> struct DetectorSettings {
    DetectorCoefficients coefficients;
    double inverseThreshold[N] = {};
    double rmsWeight = 0.0;
    double peakWeight = 1.0;
};

// The state of N channels, owned by the audio thread. Shared by the channels:
//   rmsCounter        frames since the last RMS update, counted from 1
//   rmsDecimation     frames per RMS update (10 after OnInit)
//   gateOpenInterval  frames between gate checks while open (rate * 0.25)
//   rmsStarted        0 until the first RMS update after an open
template <int N> struct DetectorBank {
    ChannelDetector channel[N];
    double rmsCounter = 0.0;
    double rmsDecimation = 0.0;
    double gateOpenInterval = 0.0;
    double rmsStarted = 0.0;

    // The start values that OnInit gives; everything else is kept.
    void Start(double decimation, double openInterval) {
        rmsDecimation = decimation;
        for (ChannelDetector& c : channel) {
            c.meanSquare = 1.0;
            c.gateInterval = kShutGateInterval;
            c.peakGain = 1.0;
        }
        gateOpenInterval = openInterval;
    }
};

// Holds and the RMS path of one frame (steps 1 and 2 of DetectSample).
template <int N>
void RmsStep(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
             const GainTableView& table) {
    for (ChannelDetector& c : bank.channel) {
        const double magnitude = std::fabs(c.detectorInput);
        c.rmsHold = magnitude > c.rmsHold ? magnitude : c.rmsHold; // a NaN leaves it
    }
    const double rmsWeight = settings.rmsWeight;
    bank.rmsCounter = bank.rmsCounter + 1.0;
    if (bank.rmsCounter > bank.rmsDecimation) {
        const double rmsCoef = settings.coefficients.rmsCoef;
        for (int i = 0; i < N; ++i) {
            ChannelDetector& c = bank.channel[i];
            c.rmsPart = RmsGain(c.rmsHold * kRmsHoldBoost, settings.inverseThreshold[i],
                                c.meanSquare, rmsCoef, table) *
                        rmsWeight;
        }
        bank.rmsCounter = 1.0;
        for (ChannelDetector& c : bank.channel) c.rmsHold = 0.0;
        bank.rmsStarted = 1.0;
    } else if (bank.rmsStarted == 0.0) {
        for (ChannelDetector& c : bank.channel)
            c.rmsPart = rmsWeight * std::sqrt(std::fabs(c.meanSquare));
    }
}

// One frame of the detector: holds, the RMS update every rmsDecimation frames,
// the peak path, and each channel's gainDivisor. Until the first RMS update
// after an open, rmsPart is rmsWeight * sqrt|meanSquare| (the value an RMS
// update would give on silence), so the divisor is about 1 from the start.
template <int N>
void DetectSample(DetectorBank<N>& bank, const DetectorSettings<N>& settings,
                  const GainTableView& table) {
    RmsStep(bank, settings, table);
    const double peakWeight = settings.peakWeight;
    const double openInterval = bank.gateOpenInterval;
    for (int i = 0; i < N; ++i) {
        ChannelDetector& c = bank.channel[i];
        c.peakPart = PeakGain(c.detectorInput, settings.inverseThreshold[i], c,
                              settings.coefficients, openInterval, table) *
                     peakWeight;
    }
    for (ChannelDetector& c : bank.channel) c.gainDivisor = c.rmsPart + c.peakPart;
}

} // namespace tmx
