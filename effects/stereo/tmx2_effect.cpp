/*
 * TMX-2's hooks for CompressorEffect. BuildOwnSettings derives the effect's own settings from the
 * clamped sliders. BeginBlock copies the active settings into the frame pass at each block
 * boundary. Frame, reached from OnSample through ProcessFrame, runs one sample frame with the SSE2
 * or the scalar body, chosen at compile time.
 */
#include "effects/stereo/tmx2_effect.h"

#include "runtime/script_value.h"

#if TMX_HAVE_SSE2
#include "effects/stereo/tmx2_frame_body.h"
#endif

#include <cmath>

namespace tmx2 {

TSkarvelEffect::TSkarvelEffect() {
    effectName = "Stereo Blended Bus Compactor";
    productString = "TMX-2 Stereo Blended Bus Compactor";
    programName = "TMX-2 Stereo Blended Bus Compactor";
    // Packs the four characters into 32 bits, with 'T' in the top byte.
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '2';
    editorWidth = kEditorLayout.width;
    editorHeight = kEditorLayout.height;
    blockState.framePass.detector = &detectorPass; // the pass is refilled in place each block
}

void Policy::BuildOwnSettings(const tmx::SliderReader& slider, const tmx::CompressorValues& shared,
                              Settings& next) {
    for (double& inverse : next.detector.inverseThreshold)
        inverse = 1.0; // the threshold lives in the table
    // Converts decibels to a linear gain: 0 dB gives 1.0 and -6 dB gives about 0.501.
    next.outputGain = std::pow(10.0, slider.InRange(kOutput) / 20.0);
    next.channelProcessing = slider.OrDefault(kChannelProcessing);
    // Converts percent to a fraction: 25 gives 0.25, and the complement 0.75 is computed here once
    // per build.
    next.channelLink = slider.OrDefault(kChannelLink) / 100.0;
    next.channelLinkComplement = 1.0 - next.channelLink;
    const double threshold = slider.OrDefault(kThreshold);
    // Example: a threshold of -10 and a knee of 4 key the table at -14.
    next.tableKey = tmx::TableKey(shared, threshold - shared.controls.knee);
}

void Policy::BeginBlock(BlockState& state, const Settings& active, uint32_t) {
    FramePass& frame = state.framePass;
    frame.outputGain = active.outputGain;
    frame.channelLink = active.channelLink;
    frame.channelLinkComplement = active.channelLinkComplement;
    frame.linked = Links(active.channelLink);
    // "Stereo" inside the dead band around 0, "M/S" otherwise.
    frame.midSide = ScriptTrue(active.channelProcessing);
#if TMX_HAVE_SSE2
    frame.scaledTiny = tmx::SubnormalsAsIeee();
#endif
}

TMX_FRAME_INLINE void Policy::Frame(tmx::DetectorBank<kChannels>& bank, const BlockState& state,
                                    double* samples) {
#if TMX_HAVE_SSE2
    // With SSE2 compiled in, the vector body runs; otherwise the scalar frame runs.
    tmx2::Frame<tmx::Sse2Isa>(bank, state.framePass, samples);
#else
    ScalarFrame(bank, state.framePass, samples);
#endif
}

void TSkarvelEffect::OnSample() {
    ProcessFrame();
}

} // namespace tmx2
