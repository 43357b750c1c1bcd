// The compressor core that TMX-5 and TMX-2 both run: time coefficients and
// the soft-knee gain table with its interpolated read. The detector that reads
// them is in effects/common/dsp/detector.h.
//
// Gains are carried as divisors: 1 means no reduction, a channel's sample is
// divided by its divisor. Times are in ms, levels linear (1.0 = full scale, or
// the threshold where a table is built relative to it), knee and threshold in dB.
//
// Contract: every function here is plain arithmetic over its arguments. None
// allocates or throws (but the constructors of the table stores, which throw
// std::bad_alloc when no memory is to be had), or locks. DeriveCompressor gives
// coefficients in [0, 1] and BuildGainTable entries in [1, kMaxDivisor], whatever the controls,
// which is what keeps the detector's state finite.
#pragma once

#include "effects/common/dsp/compressor_controls.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// A branch that is rarely taken (the first read of a table entry): the
// compiler keeps its code, and what it must save around a call, off the
// common path.
#if defined(__GNUC__)
#define TMX_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#define TMX_COLD __attribute__((noinline, cold))
#else
#define TMX_UNLIKELY(condition) (condition)
#define TMX_COLD __declspec(noinline)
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
    double attack;            // c(attackMs)
    double release;           // c(releaseMs)
    double hold;              // c(holdMs)
    double attackComplement;  // 1 - c(attackMs)
    double releaseComplement; // 1 - c(releaseMs)
    double slowRelease;       // c(releaseMs) again
    double fastRelease;       // c(5 * sqrt|releaseMs|)
};
TimeCoefficientSet CalcTimeCoefficients(double attackMs, double releaseMs, double holdMs,
                                        double sampleRate);

// The time coefficients of one channel (every channel gets the same set).
struct DetectorCoefficients {
    double attackCoef = 0.0; // rise of peakGain
    double attackComplement = 1.0;
    double slowReleaseCoef = 0.0;    // adaptive release, light reduction end
    double fastReleaseCoef = 0.0;    // adaptive release, heavy reduction end
    double smootherHoldCoef = 0.0;   // 40 ms decay of smootherHold
    double envelopeAttackCoef = 0.0; // c(0): the envelope rises at once
    double envelopeAttackComplement = 1.0;
    double envelopeReleaseCoef = 0.0; // c(max(releaseMs / 5, 20))
    double envelopeReleaseComplement = 1.0;
    double envelopeHoldCoef = 0.0; // 20 ms decay of envelopeHold
    double rmsCoef = 1.0;          // RMS smoothing per RMS update
};

// What CompressorControls turn into.
struct CompressorShape {
    double slope = 0.0;        // 1 - 1 / ratio
    double rmsTimeShape = 0.0; // (rmsTime + 1) / 2
    double rmsWindowMs = 0.0;  // RMS averaging time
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

// Entry for the linear level `level` (J * kTableStep): the soft-knee divisor
// 10^(o*o/(o+knee)*slope/20), o = dB above kneeStart (at least 1e-7). Always
// in [1, kMaxDivisor] for slope >= 0 and knee >= 0.
double GainTableEntry(double level, double slope, double knee, double kneeStart);

// What a gain table is built from: equal keys give equal tables. The zero key
// (slope 0) gives a table of 1 (no reduction).
struct GainTableKey {
    double slope = 0.0;
    double knee = 0.0;
    double kneeStart = 0.0;

    // Bit for bit, so that a key holding a NaN still equals itself.
    bool operator==(const GainTableKey& other) const {
        return std::memcmp(this, &other, sizeof *this) == 0;
    }
    bool operator!=(const GainTableKey& other) const { return !(*this == other); }
};

// The table's resolution, the one place it is set: entries per unit of
// linear level (what a read multiplies a level by), and the level between two
// entries (what entry j is computed for, j * kTableStep). The step is the
// correctly rounded 1 / kTableScale, so at 100 entries per unit it is the
// double nearest 0.01.
constexpr double kTableScale = 100.0;
constexpr double kTableStep = 1.0 / kTableScale;

// Entry j of the table of `key`: GainTableEntry of the level j * kTableStep.
// The one function that computes entries, whether a whole table at once or
// one entry at its first read, so that both give the same bits.
double GainTableEntryAt(int32_t j, const GainTableKey& key);

// Writes entries 0 .. size-1 for levels J * kTableStep, then one guard entry at
// [size] equal to the last entry, so that the read just past the last entry
// that LookupGain makes with weight 0 stays in the array and adds nothing.
void BuildGainTable(double* entries, int32_t size, double slope, double knee, double kneeStart);

class LazyGainTable;

// A table as the detector reads it: `size` entries plus the guard entry.
// Entries of a lazy table that hold 0 are not computed yet (a computed entry
// is at least 1).
struct GainTableView {
    const double* entries = nullptr;
    double lastIndex = 0;          // size - 1
    LazyGainTable* lazy = nullptr; // computes missing entries; null: all are there
};

// The slow path of a read: computes entries i and i + 1 of `table` where they
// are missing (nothing for a null table). Out of line, built once, so that
// every instruction set's detector gets the same values.
TMX_COLD void FillGainEntries(LazyGainTable* table, int32_t i);

// Interpolated divisor for |level| * inverseThreshold; levels at or below
// entry 1, and NaN, read entry 1; levels beyond the table read its last entry.
// The one scalar read of a table: an entry read for the first time since its
// table's key changed is computed here (the lane form is LookupLanes in
// detector_lanes.h).
inline double LookupGain(double level, double inverseThreshold, const GainTableView& table) {
    double v = std::fabs(level) * inverseThreshold * kTableScale;
    if (v > table.lastIndex) v = table.lastIndex;
    int32_t i = 1;
    if (v > 1.0)
        i = static_cast<int32_t>(v); // v in (1, lastIndex]: truncation is floor
    else
        v = 1.0; // also a NaN
    const double* pair = table.entries + i;
    if (TMX_UNLIKELY(pair[0] == 0.0 || pair[1] == 0.0)) FillGainEntries(table.lazy, i);
    const double a = pair[0];
    const double b = pair[1];
    return a + (v - static_cast<double>(i)) * (b - a);
}

// A whole table, computed at once (tests, reference renders): size entries
// plus the guard entry, all 1 (no reduction) until a table is built into it.
struct GainTableStorage {
    std::vector<double> entries;
    int32_t size = 0;

    explicit GainTableStorage(int32_t entryCount)
        : entries(static_cast<size_t>(entryCount) + 1, 1.0), size(entryCount) {}
    GainTableView View() const {
        return GainTableView{entries.data(), static_cast<double>(size - 1), nullptr};
    }
};

// The table the audio thread reads, each entry computed at its first read
// after the key changed (FillGainEntries), so that a change of key costs no
// more than clearing what was computed for the last one, and a signal that
// reads a few hundred of its entries pays for those alone.
//
// Threads: the audio thread only (it is part of the state the detector owns;
// see docs/threads.md).
// Allocated once, at construction; nothing here allocates, locks or calls
// the system afterwards.
class LazyGainTable {
  public:
    explicit LazyGainTable(int32_t entryCount);
    LazyGainTable(const LazyGainTable&) = delete;
    LazyGainTable& operator=(const LazyGainTable&) = delete;

    // At a block boundary: the entries become those of `key`. When it
    // differs from the key in use, the entries computed since the last change
    // are cleared (a run of 64 entries at a time, only the runs touched).
    void Use(const GainTableKey& key);
    GainTableView View() {
        return GainTableView{entries.get(), static_cast<double>(size - 1), this};
    }
    // Entries i and i + 1 (0 <= i < size), each computed when missing.
    void Fill(int32_t i);

    const GainTableKey& Key() const { return key; }
    int32_t Size() const { return size; }
    // Entry j (0 .. size) as it stands: 0 when not computed yet.
    double Stored(int32_t j) const { return entries.get()[j]; }

  private:
    static constexpr int kRunShift = 6; // runs of 64 entries
    struct ResidentDeleter {
        size_t bytes = 0;
        void operator()(double* p) const;
    };
    // Zeros (not computed), every page resident from the constructor on.
    std::unique_ptr<double, ResidentDeleter> entries;
    int32_t size = 0;
    GainTableKey key;
    std::vector<uint64_t> touchedRuns; // a bit per run holding a computed entry
};

} // namespace tmx
