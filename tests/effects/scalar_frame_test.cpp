// The scalar frames of TMX-5 and TMX-2, which the plug-ins build only for a
// target without SSE2, held to the SSE2 frames the plug-ins run, bit for bit:
// routing, channel link, mid/side, division and output gain. Here both frames
// run the SSE2 detector; the scalar detector they would run elsewhere is held
// to it by the detector's own tests (detector_test.cpp).
#include "platform/simd_target.h"

#if TMX_HAVE_SSE2
#include "effects/stereo/tmx2_frame_body.h"
#include "effects/surround/tmx5_frame_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace tmx;

namespace {

constexpr double kRate = 48000.0;
constexpr int kFrames = 60000;

// A detector of N channels as the effects run it: a lazy table of `size`
// entries for `key`, coefficients of the given controls at 48 kHz, started
// as OnInit starts it.
template <int N> struct DetectorRig {
    LazyGainTable table;
    DetectorSettings<N> settings;
    DetectorPass<N> pass;
    DetectorBank<N> bank;

    DetectorRig(int32_t size, const CompressorControls& controls, double kneeStart,
                const double (&inverseThreshold)[N])
        : table(size) {
        const CompressorShape shape = DeriveCompressor(controls, kRate, kRmsDecimation);
        table.Use(GainTableKey{shape.slope, controls.knee, kneeStart});
        settings.coefficients = shape.coefficients;
        settings.rmsWeight = shape.rmsWeight;
        settings.peakWeight = shape.peakWeight;
        for (int c = 0; c < N; ++c)
            settings.inverseThreshold[c] = inverseThreshold[c];
        pass = DetectorPass<N>(settings, table.View());
        bank.Start(kRmsDecimation, kRate * 0.25);
    }
};

// Frame `frame` of an N-channel test signal: loud, quiet, silent long enough
// to shut the gates, and subnormal stretches, at different frames in each
// channel, with a NaN, an infinity and a huge sample now and then.
template <int N> void TestFrame(int frame, uint32_t& state, double* samples) {
    for (int c = 0; c < N; ++c) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
        const int phase = (frame / (4000 + 900 * c)) % 5;
        const double scale[] = {4.0, 0.001, 0.0, 1e-310, 0.7};
        samples[c] = noise * scale[phase];
        if (frame % 9973 == c) samples[c] = std::numeric_limits<double>::quiet_NaN();
        if (frame % 15013 == c) samples[c] = std::numeric_limits<double>::infinity();
        if (frame % 20011 == c) samples[c] = -1e300;
    }
}

// Runs `kFrames` frames of the test signal through the scalar and the SSE2
// frame, each with a detector of its own, and compares the samples and the
// detector state after every frame. The SSE2 frame is always inlined, so it
// comes wrapped in a lambda that calls it directly: it cannot be called
// through a pointer.
template <int N, class Pass, class Scalar, class Simd>
void ExpectSameFrames(DetectorRig<N>& scalarRig, DetectorRig<N>& simdRig, const Pass& pass,
                      Scalar scalarFrame, Simd simdFrame) {
    Pass scalarPass = pass, simdPass = pass;
    scalarPass.detector = &scalarRig.pass;
    simdPass.detector = &simdRig.pass;
    uint32_t state = 7;
    for (int frame = 0; frame < kFrames; ++frame) {
        double scalar[N], simd[N];
        TestFrame<N>(frame, state, scalar);
        std::memcpy(simd, scalar, sizeof simd);
        scalarFrame(scalarRig.bank, scalarPass, scalar);
        simdFrame(simdRig.bank, simdPass, simd);
        ASSERT_EQ(std::memcmp(scalar, simd, sizeof scalar), 0) << "frame " << frame;
        ASSERT_EQ(std::memcmp(&scalarRig.bank, &simdRig.bank, sizeof scalarRig.bank), 0)
            << "frame " << frame;
    }
}

CompressorControls SomeControls() {
    CompressorControls controls;
    controls.attackMs = 3;
    controls.ratio = 6;
    controls.knee = 6;
    return controls;
}

TEST(ScalarFrame, Tmx5IsTheSse2FrameBitForBit) {
    constexpr int N = tmx5::kFrameChannels;
    // Thresholds by detector channel (L R C LFE Ls Rs): -20, -20, -30, 0, -10, -10 dB.
    const double inverse[N] = {
        10.0, 10.0, 31.622776601683793, 1.0, 3.1622776601683795, 3.1622776601683795};
    for (const bool film : {false, true}) {
        SCOPED_TRACE(film ? "FILM" : "SMPTE ITU");
        const CompressorControls controls = SomeControls();
        DetectorRig<N> scalarRig(39000, controls, -controls.knee, inverse);
        DetectorRig<N> simdRig(39000, controls, -controls.knee, inverse);
        tmx5::FramePass pass;
        const double gains[N] = {1.0, 1.0, 2.0, 0.5, 1e-3, 1e-3};
        for (int c = 0; c < N; ++c)
            pass.outputGain[c] = gains[c];
        pass.film = film;
        pass.scaledTiny = SubnormalsAsIeee();
        ExpectSameFrames<N>(scalarRig, simdRig, pass, tmx5::ScalarFrame,
                            [](auto& bank, const auto& p, double* samples) {
                                tmx5::Frame<Sse2Isa>(bank, p, samples);
                            });
    }
}

TEST(ScalarFrame, Tmx2IsTheSse2FrameBitForBit) {
    constexpr int N = tmx2::kChannels;
    const double inverse[N] = {1.0, 1.0}; // the threshold is in the table
    const struct {
        bool midSide;
        double link;
    } cases[] = {{false, 0.0}, {false, 0.5}, {false, 1.0}, {true, 0.0}, {true, 0.3}, {true, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.midSide ? "M/S" : "Stereo") << ", link " << c.link);
        const CompressorControls controls = SomeControls();
        const double kneeStart = -20.0 - controls.knee;
        DetectorRig<N> scalarRig(1001, controls, kneeStart, inverse);
        DetectorRig<N> simdRig(1001, controls, kneeStart, inverse);
        tmx2::FramePass pass;
        pass.outputGain = 1.7;
        pass.channelLink = c.link;
        pass.channelLinkComplement = 1.0 - c.link;
        pass.linked = tmx2::Links(c.link);
        pass.midSide = c.midSide;
        pass.scaledTiny = SubnormalsAsIeee();
        ExpectSameFrames<N>(scalarRig, simdRig, pass, tmx2::ScalarFrame,
                            [](auto& bank, const auto& p, double* samples) {
                                tmx2::Frame<Sse2Isa>(bank, p, samples);
                            });
    }
}

} // namespace
#endif
