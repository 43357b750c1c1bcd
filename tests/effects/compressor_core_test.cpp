// The compressor core without an effect: coefficients, the gain table and its
// read, the RMS and peak paths, the per-frame divisor.
#include "effects/common/dsp/compressor_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace tmx;

namespace {

constexpr double kRate = 48000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double Db(double divisor) {
    return 20.0 * std::log10(divisor);
}

// A table as an effect builds it: TMX-5's relative to the threshold
// (kneeStart = -knee, 39000 entries), TMX-2's over the absolute level.
GainTableStorage Table(int32_t size, double ratio, double knee, double thresholdDb = 0.0) {
    GainTableStorage table(size);
    BuildGainTable(table.entries.data(), size, 1.0 - 1.0 / ratio, knee, thresholdDb - knee);
    return table;
}

} // namespace

TEST(GainTable, EntriesOfTheSurroundTable) {
    // clang-format off
    const struct {
        double ratio, knee;
        int32_t entry;
        double expected, tolerance;
    } cases[] = {
        {4, 0, 1000, 5.6234, 1e-4},  // 20 dB over: 15 dB off
        {4, 0, 100, 1.0, 1e-7},      // at the threshold
        {4, 0, 50, 1.0, 1e-7},
        {4, 20, 100, 2.3714, 1e-4},  // knee 20: 7.5 dB at the threshold
        {4, 20, 1000, 10.0, 1e-4},   // ... 20 dB at 20 dB over
        {1, 0, 1000, 1.0, 0.0},      // ratio 1 compresses nothing
        {1, 20, 38999, 1.0, 0.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const GainTableStorage table = Table(39000, c.ratio, c.knee);
        EXPECT_NEAR(table.entries[c.entry], c.expected, c.tolerance)
            << "ratio " << c.ratio << " knee " << c.knee << " entry " << c.entry;
    }
    // The last entry (level 389.99, 51.8 dB over) and its guard.
    const GainTableStorage table = Table(39000, 4, 0);
    EXPECT_NEAR(Db(table.entries[38999]), 0.75 * 20.0 * std::log10(389.99), 1e-6);
    EXPECT_EQ(table.entries[39000], table.entries[38999]);
}

TEST(GainTable, ReadsAndEntriesAgreeOnTheLevel) {
    // Entry j is computed for the level j * kTableStep and a read takes level *
    // kTableScale as its entry number: a read at an entry's level gives the
    // curve at that level, and a read between entries the curve to within the
    // interpolation's error.
    const GainTableKey key{0.75, 6.0, -6.0};
    const GainTableStorage table = Table(39000, 4, 6);
    EXPECT_EQ(GainTableEntryAt(1000, key), GainTableEntry(1000 * kTableStep, 0.75, 6.0, -6.0));
    for (double level : {0.02, 0.3, 0.999, 1.0, 1.7, 10.0, 123.456, 389.0}) {
        const double curve = GainTableEntry(level, key.slope, key.knee, key.kneeStart);
        EXPECT_NEAR(LookupGain(level, 1.0, table.View()), curve, curve * 1e-3) << level;
    }
}

TEST(GainTable, EntriesOfTheStereoTable) {
    // clang-format off
    const struct {
        double threshold, knee;
        int32_t entry;
        double expected, tolerance;
    } cases[] = {
        {-20, 0, 10, 1.0000008, 1e-7}, {-20, 0, 100, 5.6234, 1e-4}, {-20, 0, 1000, 31.623, 1e-3},
        {0, 20, 100, 2.3714, 1e-4},    {0, 20, 10, 1.0, 1e-7},      {-40, 0, 1, 1.0000075, 1e-7},
    };
    // clang-format on
    for (const auto& c : cases) {
        const GainTableStorage table = Table(1001, 4, c.knee, c.threshold);
        EXPECT_NEAR(table.entries[c.entry], c.expected, c.tolerance)
            << "threshold " << c.threshold << " knee " << c.knee << " entry " << c.entry;
    }
    // Threshold -40: every level above entry 1 is reduced.
    const GainTableStorage table = Table(1001, 4, 0, -40);
    for (int32_t j = 2; j <= 1000; ++j)
        ASSERT_GT(table.entries[j], table.entries[j - 1]) << j;
}

TEST(GainTable, EntriesStayFiniteForAnyFiniteSetting) {
    // clang-format off
    const struct {
        double slope, knee, kneeStart;
    } cases[] = {{1.0, 0.0, -3.4e38}, {1.0, 3.4e38, -6.8e38}, {1.0, 1e308, -1e308},
                 {0.75, 0.0, -kInf},  {1.0, 0.0, 3.4e38}};
    // clang-format on
    for (const auto& c : cases) {
        GainTableStorage table(1001);
        BuildGainTable(table.entries.data(), 1001, c.slope, c.knee, c.kneeStart);
        for (int32_t j = 0; j <= 1001; ++j) {
            ASSERT_GE(table.entries[j], 1.0) << j;
            ASSERT_LE(table.entries[j], kMaxDivisor) << j;
        }
    }
}

TEST(GainTable, EveryEntryIsGainTableEntryOfItsLevelBitForBit) {
    // The knee start below, inside and above the table's levels, NaN, and
    // two tables of different sizes in turn.
    const struct {
        int32_t size;
        double slope, knee, kneeStart;
    } cases[] = {{39000, 0.75, 6.0, -6.0}, {1001, 0.5, 0.0, -20.0},  {39000, 0.95, 20.0, 40.0},
                 {1001, 0.75, 3.0, kNaN},  {39000, 0.0, 0.0, -kInf}, {1001, 1.0, 0.0, 3.4e38}};
    for (const auto& c : cases) {
        GainTableStorage table(c.size);
        BuildGainTable(table.entries.data(), c.size, c.slope, c.knee, c.kneeStart);
        for (int32_t j = 0; j < c.size; ++j) {
            const double expected =
                GainTableEntry(static_cast<double>(j) * 0.01, c.slope, c.knee, c.kneeStart);
            ASSERT_EQ(std::memcmp(&table.entries[j], &expected, sizeof expected), 0)
                << c.size << " " << c.kneeStart << " " << j;
        }
    }
}

TEST(LookupGain, InterpolatesAndStaysInsideTheTable) {
    const GainTableStorage storage = Table(39000, 4, 20);
    const GainTableView table = storage.View();
    const double* e = storage.entries.data();
    // clang-format off
    const struct {
        double level, inverseThreshold, expected;
    } cases[] = {
        {0.01, 1, e[1]},       {0.0, 1, e[1]},         {-0.005, 1, e[1]},
        {kNaN, 1, e[1]},       {0.015, 1, 0.5 * (e[1] + e[2])},
        {-0.015, 1, 0.5 * (e[1] + e[2])},
        {1.0, 1, e[100]},      {0.1, 10, e[100]},      {0.01, 100, e[100]},
        {389.99, 1, e[38999]}, {1e6, 1, e[38999]},     {kInf, 1, e[38999]},
        {1.0, kInf, e[38999]}, {0.0, kInf, e[1]},      {1.0, 0.0, e[1]},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LookupGain(c.level, c.inverseThreshold, table), c.expected)
            << c.level << " x " << c.inverseThreshold;
    // The top read meets the guard with weight 0 and adds exactly nothing,
    // whatever the guard holds.
    GainTableStorage poisoned = Table(1001, 4, 0, -20);
    poisoned.entries[1001] = 1e300;
    EXPECT_EQ(LookupGain(50.0, 1.0, poisoned.View()), poisoned.entries[1000]);
}

TEST(TimeCoefficients, TimeConstants) {
    auto c = [](double ms) { return std::exp(-1.0 / (ms * kRate / 1000.0)); };
    // clang-format off
    const struct {
        double releaseMs, envelopeReleaseMs, fastReleaseMs;
    } cases[] = {{20, 20, 22.36068}, {500, 100, 111.80340}, {5000, 1000, 353.55339}};
    // clang-format on
    for (const auto& t : cases) {
        CompressorControls controls;
        controls.releaseMs = t.releaseMs;
        const DetectorCoefficients k = DeriveCompressor(controls, kRate, 10).coefficients;
        EXPECT_NEAR(k.envelopeReleaseCoef, c(t.envelopeReleaseMs), 1e-12) << t.releaseMs;
        EXPECT_NEAR(k.envelopeReleaseComplement, 1.0 - c(t.envelopeReleaseMs), 1e-12);
        EXPECT_NEAR(k.fastReleaseCoef, c(t.fastReleaseMs), 1e-9) << t.releaseMs;
        EXPECT_NEAR(k.slowReleaseCoef, c(t.releaseMs), 1e-12);
        EXPECT_NEAR(k.smootherHoldCoef, c(40), 1e-12);
        EXPECT_NEAR(k.envelopeHoldCoef, c(20), 1e-12);
        EXPECT_EQ(k.envelopeAttackCoef, 0.0);
        EXPECT_EQ(k.envelopeAttackComplement, 1.0);
    }
    CompressorControls instant;
    instant.attackMs = 0.0;
    const DetectorCoefficients k = DeriveCompressor(instant, kRate, 10).coefficients;
    EXPECT_EQ(k.attackCoef, 0.0);
    EXPECT_EQ(k.attackComplement, 1.0);

    const TimeCoefficientSet set = CalcTimeCoefficients(10, 500, 40, kRate);
    EXPECT_EQ(set.slowRelease, set.release);
    EXPECT_EQ(set.attackComplement, 1.0 - set.attack);
    EXPECT_NEAR(set.fastRelease, c(5.0 * std::sqrt(500.0)), 1e-12);
}

TEST(TimeCoefficients, RmsWindows) {
    const struct { double rmsTime, windowMs; } cases[] = {{-1, 474.342}, {0, 706.6}, {1, 3000.0}};
    for (const auto& w : cases) {
        CompressorControls controls;
        controls.rmsTime = w.rmsTime;
        const CompressorShape shape = DeriveCompressor(controls, kRate, 10);
        EXPECT_NEAR(shape.rmsWindowMs, w.windowMs, 0.05) << w.rmsTime;
        const double updates = w.windowMs / 10.0 / 1000.0 * kRate;
        EXPECT_NEAR(shape.coefficients.rmsCoef, 1.0 - std::exp(-1.0 / updates), 1e-7);
    }
}

TEST(TimeCoefficients, EveryCoefficientStaysInTheUnitRange) {
    // Rates and settings far outside anything a host or slider gives.
    const double rates[] = {0.0, -48000.0, kRate, 1e300};
    const double times[] = {0.0, 1.0, 3.4e38, 1e308};
    const double rmsTimes[] = {-3.4e38, -1.0, 1.0, 3.4e38};
    for (double rate : rates)
        for (double t : times)
            for (double rmsTime : rmsTimes)
                for (double decimation : {0.0, 10.0}) {
                    CompressorControls controls;
                    controls.attackMs = t;
                    controls.releaseMs = t;
                    controls.rmsTime = rmsTime;
                    const CompressorShape s = DeriveCompressor(controls, rate, decimation);
                    const DetectorCoefficients& k = s.coefficients;
                    for (double v : {k.attackCoef, k.attackComplement, k.slowReleaseCoef,
                                     k.fastReleaseCoef, k.smootherHoldCoef, k.envelopeReleaseCoef,
                                     k.envelopeReleaseComplement, k.envelopeHoldCoef, k.rmsCoef}) {
                        ASSERT_GE(v, 0.0) << rate << " " << t << " " << rmsTime;
                        ASSERT_LE(v, 1.0) << rate << " " << t << " " << rmsTime;
                    }
                }
}

TEST(SafeControls, ValuesThatBreakTheArithmetic) {
    CompressorControls defaults;
    CompressorControls raw;
    raw.attackMs = -5;
    raw.releaseMs = kNaN;
    raw.ratio = 0.5;
    raw.knee = -3;
    raw.rmsPeakRatio = kInf;
    raw.rmsTime = -kInf;
    const CompressorControls safe = SafeControls(raw, defaults);
    EXPECT_EQ(safe.attackMs, 0.0);
    EXPECT_EQ(safe.releaseMs, 500.0);
    EXPECT_EQ(safe.ratio, 1.0);
    EXPECT_EQ(safe.knee, 0.0);
    EXPECT_EQ(safe.rmsPeakRatio, 0.5);
    EXPECT_EQ(safe.rmsTime, 0.0);
    // In-range and merely out-of-range finite values are kept as they are, but
    // for the RMS/peak ratio.
    raw = CompressorControls();
    raw.knee = 30;
    raw.ratio = 40;
    raw.rmsPeakRatio = 1.5;
    const CompressorControls kept = SafeControls(raw, defaults);
    EXPECT_EQ(kept.knee, 30.0);
    EXPECT_EQ(kept.ratio, 40.0);
    // A ratio outside 0..1 (fuzz/corpus/tmx2_chunk/fault-rms-peak-ratio-1e30)
    // would make one weight negative and the divisor 0.
    EXPECT_EQ(kept.rmsPeakRatio, 1.0);
    raw.rmsPeakRatio = -1e30;
    EXPECT_EQ(SafeControls(raw, defaults).rmsPeakRatio, 0.0);
}

TEST(LazyGainTable, ReadsAsTheWholeTableBitForBitAndComputesOnlyWhatIsRead) {
    // Keys in turn on one table, as the audio thread changes them: every
    // read equals the read of the whole table of the key in use.
    const GainTableKey keys[] = {{0.75, 0.0, -20.0},
                                 {0.95, 20.0, -60.0},
                                 {0.0, 0.0, 0.0},
                                 {0.5, 6.0, 40.0},
                                 {0.75, 0.0, -20.0}};
    const double levels[] = {0.0, 0.005, 0.015, 0.1, 0.5, 1.0, 3.3333, 9.99, 10.0, 1e6, kNaN, -2.5};
    LazyGainTable lazy(1001);
    for (const GainTableKey& key : keys) {
        GainTableStorage whole(1001);
        BuildGainTable(whole.entries.data(), 1001, key.slope, key.knee, key.kneeStart);
        lazy.Use(key);
        for (double level : levels) {
            const double expected = LookupGain(level, 1.0, whole.View());
            const double read = LookupGain(level, 1.0, lazy.View());
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << key.slope << " " << level;
        }
        // Only the entries read were computed; each holds its whole-table value.
        EXPECT_EQ(lazy.Stored(500), 0.0);
        for (int32_t j : {1, 2, 100, 101, 999, 1000, 1001})
            EXPECT_EQ(lazy.Stored(j), whole.entries[static_cast<size_t>(j)]) << j;
    }
    // The same key again keeps what is computed.
    lazy.Use(keys[4]);
    EXPECT_NE(lazy.Stored(100), 0.0);
}

TEST(LazyGainTable, EveryEntryComputedAtItsReadEqualsTheWholeTable) {
    const GainTableKey key{0.75, 6.0, -6.0};
    GainTableStorage whole(39000);
    BuildGainTable(whole.entries.data(), 39000, key.slope, key.knee, key.kneeStart);
    LazyGainTable lazy(39000);
    lazy.Use(GainTableKey{0.5, 0.0, 0.0});
    lazy.Use(key);
    for (int32_t j = 1; j < 39000; ++j)
        LookupGain(static_cast<double>(j) * 0.01 + 0.001, 1.0, lazy.View());
    for (int32_t j = 1; j <= 39000; ++j) {
        const double stored = lazy.Stored(j);
        ASSERT_EQ(std::memcmp(&whole.entries[static_cast<size_t>(j)], &stored, sizeof stored), 0)
            << j;
    }
}
