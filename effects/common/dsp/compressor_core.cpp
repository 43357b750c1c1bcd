#include "effects/common/dsp/compressor_core.h"

#include "platform/resident_memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace tmx {

double TimeCoefficient(double timeMs, double sampleRate) {
    const double samples = timeMs * sampleRate / 1000.0;
    // exp(-1/0) = 0 for c(0); a negative or NaN count would give a factor
    // above 1 (a smoother that diverges), so it follows at once as well.
    if (!(samples > 0.0)) return 0.0;
    return std::exp(-1.0 / samples);
}

TimeCoefficientSet CalcTimeCoefficients(double attackMs, double releaseMs, double holdMs,
                                        double sampleRate) {
    TimeCoefficientSet set;
    set.attack = TimeCoefficient(attackMs, sampleRate);
    set.release = TimeCoefficient(releaseMs, sampleRate);
    set.hold = TimeCoefficient(holdMs, sampleRate);
    set.attackComplement = 1.0 - set.attack;
    set.releaseComplement = 1.0 - set.release;
    set.slowRelease = set.release;
    set.fastRelease = TimeCoefficient(5.0 * std::sqrt(std::fabs(releaseMs)), sampleRate);
    return set;
}

CompressorControls SafeControls(const CompressorControls& raw, const CompressorControls& defaults) {
    CompressorControls safe;
    safe.attackMs = std::max(FiniteOr(raw.attackMs, defaults.attackMs), 0.0);
    safe.releaseMs = std::max(FiniteOr(raw.releaseMs, defaults.releaseMs), 0.0);
    safe.ratio = std::max(FiniteOr(raw.ratio, defaults.ratio), 1.0);
    safe.knee = std::max(FiniteOr(raw.knee, defaults.knee), 0.0);
    // The two weights are ratio and 1 - ratio: outside 0..1 one is negative
    // and the divisor can reach 0 (a restored chunk may hold any ratio).
    safe.rmsPeakRatio =
        std::min(std::max(FiniteOr(raw.rmsPeakRatio, defaults.rmsPeakRatio), 0.0), 1.0);
    safe.rmsTime = FiniteOr(raw.rmsTime, defaults.rmsTime);
    return safe;
}

double RmsWindowMs(double rmsTimeShape, double releaseMs) {
    // shape^5 as one correctly rounded power, not four roundings of products.
    const double shape5 = std::pow(rmsTimeShape, 5.0);
    const double window =
        30.0 *
        std::sqrt(std::fabs(0.5 * releaseMs + shape5 * (20.0 * releaseMs - 0.5 * releaseMs)));
    // Only an overflowed shape times a release of 0 gives NaN here; the window
    // of a release of 0 is 0 whatever the shape.
    return std::isnan(window) ? 0.0 : window;
}

double RmsCoefficient(double rmsWindowMs, double rmsDecimation, double sampleRate) {
    const double updates = rmsWindowMs / rmsDecimation / 1000.0 * sampleRate;
    if (!(updates > 0.0)) return 1.0;
    return 1.0 - std::exp(-1.0 / updates);
}

CompressorShape DeriveCompressor(const CompressorControls& controls, double sampleRate,
                                 double rmsDecimation) {
    CompressorShape shape;
    const double releaseMs = controls.releaseMs;
    // Main smoother: attack, release and the 40 ms hold.
    const TimeCoefficientSet main =
        CalcTimeCoefficients(controls.attackMs, releaseMs, 40.0, sampleRate);
    // Envelope: instant attack, release a fifth of "Release" but at least 20 ms
    // (20 also when releaseMs / 5 is not a number), and the 20 ms hold.
    const double envelopeReleaseMs = releaseMs / 5.0 > 20.0 ? releaseMs / 5.0 : 20.0;
    const TimeCoefficientSet envelope =
        CalcTimeCoefficients(0.0, envelopeReleaseMs, 20.0, sampleRate);

    DetectorCoefficients& k = shape.coefficients;
    k.attackCoef = main.attack;
    k.smootherHoldCoef = main.hold;
    k.attackComplement = main.attackComplement;
    k.slowReleaseCoef = main.slowRelease;
    k.fastReleaseCoef = main.fastRelease;
    k.envelopeAttackCoef = envelope.attack;
    k.envelopeReleaseCoef = envelope.release;
    k.envelopeHoldCoef = envelope.hold;
    k.envelopeAttackComplement = envelope.attackComplement;
    k.envelopeReleaseComplement = envelope.releaseComplement;

    shape.rmsTimeShape = (controls.rmsTime + 1.0) * 0.5;
    shape.rmsWindowMs = RmsWindowMs(shape.rmsTimeShape, releaseMs);
    k.rmsCoef = RmsCoefficient(shape.rmsWindowMs, rmsDecimation, sampleRate);

    shape.slope = 1.0 - 1.0 / controls.ratio;
    shape.peakWeight = controls.rmsPeakRatio;
    shape.rmsWeight = 1.0 - controls.rmsPeakRatio;
    return shape;
}

namespace {

// Level in dB with log10 itself: log(x) scaled by 20 / ln 10 differs from it
// in the last bit for many levels, and an entry is computed once, at its
// first read, so the direct function costs nothing that matters.
double LevelDb(double level) {
    return 20.0 * std::log10(std::fabs(level) + 1e-7);
}

// The entry for a level of levelDb. At or below the knee start (and for a
// kneeStart that is NaN) overKnee is 0 + 1e-7, the same for every such level.
double EntryAtLevelDb(double levelDb, double slope, double knee, double kneeStart) {
    const double overKnee = levelDb - std::min(levelDb, kneeStart) + 1e-7;
    const double reductionDb = overKnee * overKnee / (overKnee + knee) * slope;
    // 10^(dB / 20) as a power of ten, for the same reason as LevelDb.
    const double entry = std::pow(10.0, reductionDb / 20.0);
    // Only values far outside the sliders' ranges overflow (or give inf/inf).
    return entry <= kMaxDivisor ? entry : kMaxDivisor;
}

} // namespace

double GainTableEntry(double level, double slope, double knee, double kneeStart) {
    return EntryAtLevelDb(LevelDb(level), slope, knee, kneeStart);
}

double GainTableEntryAt(int32_t j, const GainTableKey& key) {
    return GainTableEntry(static_cast<double>(j) * kTableStep, key.slope, key.knee, key.kneeStart);
}

void BuildGainTable(double* entries, int32_t size, double slope, double knee, double kneeStart) {
    if (!entries || size < 2) return;
    const GainTableKey key{slope, knee, kneeStart};
    for (int32_t j = 0; j < size; ++j)
        entries[j] = GainTableEntryAt(j, key);
    entries[size] = entries[size - 1];
}

namespace {

size_t EntryBytes(int32_t entryCount) {
    return (static_cast<size_t>(entryCount) + 1) * sizeof(double);
}

} // namespace

// Resident memory, so that the first reads, on the audio thread, find every
// page there; nothing gives a page back to the system until the table is
// freed (a key change clears entries by writing zeros).
LazyGainTable::LazyGainTable(int32_t entryCount)
    : entries(static_cast<double*>(platform::AllocateResident(EntryBytes(entryCount))),
              ResidentDeleter{EntryBytes(entryCount)}),
      size(entryCount), touchedRuns((static_cast<size_t>(size) >> kRunShift) + 1, 0) {
    if (!entries) throw std::bad_alloc();
}

void LazyGainTable::ResidentDeleter::operator()(double* p) const {
    platform::FreeResident(p, bytes);
}

void LazyGainTable::Use(const GainTableKey& next) {
    if (next == key) return;
    key = next;
    double* e = entries.get();
    for (size_t word = 0; word < touchedRuns.size(); ++word) {
        uint64_t bits = touchedRuns[word];
        touchedRuns[word] = 0;
        while (bits != 0) {
            int bit = 0;
            while (!(bits >> bit & 1u))
                ++bit;
            bits &= bits - 1; // the lowest bit set
            const size_t first = (word * 64 + static_cast<size_t>(bit)) << kRunShift;
            const size_t end =
                std::min(first + (size_t{1} << kRunShift), static_cast<size_t>(size) + 1);
            std::fill(e + first, e + end, 0.0);
        }
    }
}

void LazyGainTable::Fill(int32_t i) {
    double* e = entries.get();
    for (int32_t j = i; j <= i + 1; ++j) {
        if (j < 0 || j > size || e[j] != 0.0) continue;
        // The guard entry repeats the last one.
        e[j] = GainTableEntryAt(j < size ? j : size - 1, key);
        const uint32_t run = static_cast<uint32_t>(j) >> kRunShift;
        touchedRuns[run / 64] |= uint64_t{1} << (run % 64);
    }
}

void FillGainEntries(LazyGainTable* table, int32_t i) {
    if (table) table->Fill(i);
}

} // namespace tmx
