// The detector of N independent channels, driven frame by frame.
#include "effects/common/dsp/detector_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using namespace tmx;

namespace {

constexpr double kRate = 48000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A detector as TMX-5 runs it: table relative to the threshold, start values
// of OnInit, coefficients of the given controls at 48 kHz.
template <int N> struct Rig {
    GainTableStorage table{39000};
    DetectorSettings<N> settings;
    DetectorBank<N> bank;

    explicit Rig(CompressorControls controls = CompressorControls(), double inverse = 1.0) {
        const CompressorShape shape = DeriveCompressor(controls, kRate, kRmsDecimation);
        BuildGainTable(table.entries.data(), table.size, shape.slope, controls.knee,
                       -controls.knee);
        settings.coefficients = shape.coefficients;
        settings.rmsWeight = shape.rmsWeight;
        settings.peakWeight = shape.peakWeight;
        for (double& t : settings.inverseThreshold)
            t = inverse;
        bank.Start(kRmsDecimation, kRate * 0.25);
    }
    // One frame; answers channel 0's divisor.
    double Frame(const double (&in)[N]) {
        for (int i = 0; i < N; ++i)
            bank.detectorInput[i] = in[i];
        DetectSample(bank, settings, table.View());
        return bank.gainDivisor[0];
    }
    double Frame(double x) {
        double in[N];
        for (double& v : in)
            v = x;
        return Frame(in);
    }
    double Entry(double level) const { return LookupGain(level, 1.0, table.View()); }
};

} // namespace

TEST(Detector, FirstFramesAfterAnOpenPassAtUnity) {
    // Until the first RMS update rmsPart is rmsWeight * sqrt|meanSquare|, so
    // a quiet signal passes at divisor 1 whatever the RMS/peak ratio.
    for (double ratio : {0.0, 0.5, 1.0}) {
        CompressorControls controls;
        controls.rmsPeakRatio = ratio;
        Rig<1> rig(controls);
        for (int frame = 1; frame <= 30; ++frame)
            ASSERT_NEAR(rig.Frame(1e-4), 1.0, 1e-6) << "ratio " << ratio << " frame " << frame;
    }
}

TEST(Detector, SilenceShutsTheGateAndPassesAtUnity) {
    Rig<1> rig;
    for (int i = 0; i < 48000; ++i)
        rig.Frame(0.3); // open, reducing nothing
    for (int i = 0; i < 2 * 12001 + 11; ++i)
        rig.Frame(i % 2 ? 1e-8 : -1e-8);
    EXPECT_EQ(rig.bank.gateActive[0], 0.0);
    EXPECT_EQ(rig.bank.gateInterval[0], 10.0);
    for (int i = 0; i < 48000; ++i)
        rig.Frame(0.0);
    const ChannelDetector c = rig.bank.Channel(0);
    EXPECT_NEAR(c.meanSquare, rig.table.entries[1] * rig.table.entries[1], 1e-6);
    EXPECT_NEAR(c.gainDivisor, 1.0, 1e-6);
    EXPECT_EQ(c.peakPart, 0.5); // shut gate: peak path 1.0 times the weight
}

TEST(Detector, GateOpensAtTheFirstCheckAfterSignalStarts) {
    Rig<1> rig;
    for (int i = 0; i < 100; ++i)
        rig.Frame(0.0);
    // A loud signal after silence: the peak path gives 1.0 until the next
    // check, at most 10 frames later (11 here, the counter having been reset
    // by a check at frame 99).
    int firstActive = -1;
    for (int frame = 1; frame <= 20 && firstActive < 0; ++frame) {
        rig.Frame(10.0);
        if (rig.bank.gateActive[0] == 1.0) firstActive = frame;
    }
    EXPECT_GE(firstActive, 1);
    EXPECT_LE(firstActive, 11);
    EXPECT_EQ(rig.bank.gateInterval[0], 12000.0);
}

TEST(Detector, AttackFollowsTheAttackTimeAndReleaseAdapts) {
    // Step from silence to 20 dB over the threshold: peakGain rises toward
    // the table gain with the 1 ms attack (63 % after 48 frames).
    Rig<1> rig;
    const double target = rig.Entry(10.0);
    while (rig.bank.gateActive[0] == 0.0)
        rig.Frame(10.0);
    for (int i = 0; i < 48; ++i)
        rig.Frame(10.0);
    EXPECT_NEAR((rig.bank.peakGain[0] - 1.0) / (target - 1.0), 1.0 - std::exp(-1.0), 0.01);

    // Release: the time to fall 1/e of the way back is between the fast
    // release (5 sqrt(500) = 112 ms) and the 500 ms "Release" plus the 40 ms
    // hold, and shorter the more the channel was being reduced.
    auto recoveryMs = [](double loud) {
        Rig<1> r;
        for (int i = 0; i < 96000; ++i)
            r.Frame(loud);
        const double from = r.bank.peakGain[0];
        const double to = r.Entry(0.5);
        int frames = 0;
        while (r.bank.peakGain[0] - to > (from - to) * std::exp(-1.0)) {
            const double before = r.bank.peakGain[0];
            r.Frame(0.5);
            EXPECT_LE(r.bank.peakGain[0], before); // monotone fall
            ++frames;
        }
        return frames / 48.0;
    };
    const double heavy = recoveryMs(100.0); // about 30 dB of reduction
    const double light = recoveryMs(1.5);   // about 2.6 dB
    EXPECT_GT(heavy, 100.0);
    EXPECT_LT(light, 560.0);
    EXPECT_LT(heavy, light);
}

TEST(Detector, ChannelsAreIndependent) {
    Rig<2> rig;
    for (int i = 0; i < 5 * 48000; ++i)
        rig.Frame({10.0, 0.05}); // 7 RMS windows
    const double loud = 0.5 * rig.Entry(31.6) + 0.5 * rig.Entry(10.0);
    EXPECT_NEAR(rig.bank.gainDivisor[0], loud, 0.01 * loud);
    EXPECT_NEAR(rig.bank.gainDivisor[1], 1.0, 1e-6);
}

TEST(Detector, NotANumberLeavesNoTrace) {
    // NaN and 0 read the same table entry and leave the holds alike, so a run
    // with a NaN frame matches a run with a 0 frame from then on.
    Rig<1> withNaN, withZero;
    for (int i = 0; i < 5000; ++i) {
        const double x = 2.0 * std::sin(i * 0.05);
        const double replaced = (i % 777 == 5) ? kNaN : x;
        const double zeroed = (i % 777 == 5) ? 0.0 : x;
        withNaN.Frame(replaced);
        withZero.Frame(zeroed);
        ASSERT_EQ(withNaN.bank.gainDivisor[0], withZero.bank.gainDivisor[0]) << i;
        ASSERT_TRUE(std::isfinite(withNaN.bank.meanSquare[0]));
    }
}

TEST(Detector, HugeAndInfiniteSamplesReadTheLastEntry) {
    Rig<1> rig;
    const double last = rig.table.entries[38999];
    for (double x : {1e300, std::numeric_limits<double>::infinity(), -1e300}) {
        for (int i = 0; i < 5 * 48000; ++i)
            rig.Frame(x);
        EXPECT_NEAR(rig.bank.gainDivisor[0], last, 1e-3 * last) << x;
    }
    for (int i = 0; i < 10 * 48000; ++i)
        rig.Frame(0.001);
    EXPECT_NEAR(rig.bank.gainDivisor[0], 1.0, 0.01); // recovered: within 0.1 dB
}

TEST(Detector, PairedAndScalarFormsAgreeBitForBit) {
    // Loud, quiet, silent, NaN, infinite and huge samples, gates opening and
    // shutting at different frames in the two lanes.
    CompressorControls controls;
    controls.knee = 6;
    controls.attackMs = 3;
    Rig<6> paired(controls, 3.0), scalar(controls, 3.0);
    paired.settings.inverseThreshold[1] = 0.5;
    scalar.settings.inverseThreshold[1] = 0.5;
    uint32_t state = 7;
    for (int frame = 0; frame < 60000; ++frame) {
        double in[6];
        for (int c = 0; c < 6; ++c) {
            state = state * 1664525u + 1013904223u;
            const double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
            const int phase = (frame / (3000 + 700 * c)) % 4; // loud, quiet, silent, loud
            in[c] = phase == 2 ? 0.0 : noise * (phase == 1 ? 0.001 : 4.0);
            if (frame % 9973 == c) in[c] = kNaN;
            if (frame % 15013 == c) in[c] = std::numeric_limits<double>::infinity();
            if (frame % 20011 == c) in[c] = -1e300;
        }
        for (int c = 0; c < 6; ++c)
            paired.bank.detectorInput[c] = scalar.bank.detectorInput[c] = in[c];
        DetectSample(paired.bank, paired.settings, paired.table.View());
        DetectSampleScalar(scalar.bank, scalar.settings, scalar.table.View());
        ASSERT_EQ(std::memcmp(&paired.bank, &scalar.bank, sizeof paired.bank), 0) << frame;
    }
}

TEST(Detector, LazyTableGivesTheWholeTablesStateBitForBit) {
    // The frame form of this build over a table computed at first read, its
    // key changing every 3001 frames, against the scalar form over whole
    // tables built for each key. The lane form runs both ways: computing
    // entries as it reads them, and as the effects' frames run it, stopping
    // at a missing entry with the state untouched and then running again
    // computing them.
    for (const bool stopAtMissing : {false, true}) {
        Rig<6> lazy, whole;
        LazyGainTable table(39000);
        uint32_t state = 11;
        int stops = 0;
        for (int frame = 0; frame < 30000; ++frame) {
            if (frame % 3001 == 0) {
                const double knee = static_cast<double>(frame / 3001 % 4) * 6.0;
                const double slope = 0.5 + 0.04 * static_cast<double>(frame / 3001);
                BuildGainTable(whole.table.entries.data(), 39000, slope, knee, -knee);
                table.Use(GainTableKey{slope, knee, -knee});
            }
            for (int c = 0; c < 6; ++c) {
                state = state * 1664525u + 1013904223u;
                const double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
                lazy.bank.detectorInput[c] = whole.bank.detectorInput[c] =
                    noise * (frame / 700 % 3 == 0 ? 8.0 : 0.2);
            }
            bool done = false;
#if TMX_HAVE_SSE2
            if (stopAtMissing) {
                const DetectorPass<6> pass(lazy.settings, table.View());
                using L = Lanes<Sse2Isa>;
                L::V x[3], divisor[3];
                for (int k = 0; k < 3; ++k)
                    x[k] = L::Load(lazy.bank.detectorInput + k * L::W);
                const DetectorBank<6> before = lazy.bank;
                done = DetectLanes<Sse2Isa, 6, false>(lazy.bank, pass.lanes, x, divisor);
                if (!done) {
                    ++stops;
                    ASSERT_EQ(std::memcmp(&lazy.bank, &before, sizeof before), 0) << frame;
                }
            }
#endif
            if (!done) DetectSample(lazy.bank, lazy.settings, table.View());
            DetectSampleScalar(whole.bank, whole.settings, whole.table.View());
            ASSERT_EQ(std::memcmp(&lazy.bank, &whole.bank, sizeof lazy.bank), 0) << frame;
        }
#if TMX_HAVE_SSE2
        if (stopAtMissing) {
            EXPECT_GT(stops, 10);
        }
#endif
    }
}

#if TMX_HAVE_SSE2
TEST(Detector, DivideScaleIsTheVectorDivideAndMultiplyBitForBit) {
    // Subnormal, tiny normal and ordinary samples of both signs, zeros,
    // divisors and gains across and beyond the range the scaled form takes,
    // and quotients exactly halfway between two subnormals.
    ASSERT_TRUE(SubnormalsAsIeee());
    uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state;
    };
    const auto fromBits = [](uint64_t bits) {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    const double divisors[] = {1.0,     1.5,     3.0,       1e6, 0x1p-100,
                               0x1p499, 0x1p501, 0.9999999, 0.0, kNaN};
    const double gains[] = {1.0, 0.1, 10.0, 0.5, 3.1622776601683795, 0x1p-101, kNaN};
    int scaledLanes = 0;
    for (int trial = 0; trial < 200000; ++trial) {
        double x[2], d[2], g[2];
        for (int lane = 0; lane < 2; ++lane) {
            const uint64_t r = next();
            switch (r % 5) {
            case 0:
                x[lane] = fromBits(r >> 12);
                break; // subnormal
            case 1:
                x[lane] = fromBits((r >> 12) | 0x0010000000000000ull);
                break; // 2^-1022..
            case 2:
                x[lane] = fromBits((r >> 20) * 2 + 1);
                break; // odd units
            case 3:
                x[lane] = static_cast<double>(r >> 11) * 0x1p-53;
                break; // ordinary
            default:
                x[lane] = 0.0;
                break;
            }
            if (r & 1) x[lane] = -x[lane];
            const uint64_t s = next();
            d[lane] = s % 3 == 0 ? divisors[(s >> 8) % std::size(divisors)]
                                 : 1.0 + static_cast<double>(s >> 11) * 0x1p-45;
            g[lane] = (s >> 4) % 3 == 0 ? gains[(s >> 16) % std::size(gains)] : 1.0;
        }
        // A quotient of exactly n + 1/2 units: x = (2n + 1) units, d = 2.
        if (trial % 7 == 0) {
            x[0] = fromBits((next() >> 14) * 2 + 1);
            d[0] = 2.0;
        }
        const __m128d y =
            DivideScale<Sse2Isa>(_mm_loadu_pd(x), _mm_loadu_pd(d), _mm_loadu_pd(g), 3, true);
        double out[2];
        _mm_storeu_pd(out, y);
        for (int lane = 0; lane < 2; ++lane) {
            const double expected = x[lane] / d[lane] * g[lane];
            if (std::isnan(expected)) {
                ASSERT_TRUE(std::isnan(out[lane])) << trial;
                continue;
            }
            ASSERT_EQ(std::memcmp(&out[lane], &expected, sizeof expected), 0)
                << trial << " lane " << lane << ": " << x[lane] << " / " << d[lane] << " * "
                << g[lane] << " gave " << out[lane] << ", not " << expected;
            scaledLanes += std::fabs(x[lane]) < 0x1p-960 && x[lane] != 0.0;
        }
    }
    EXPECT_GT(scaledLanes, 100000);
}
#endif
