/*
 * Turns TMX-5's sliders into per-block settings and runs each sample frame through the detectors.
 * The constructor fixes names, the editor size and the frame pass's detector pointer.
 * BuildOwnSettings converts each group's threshold and output from dB into linear factors and
 * copies them to that group's channels. BeginBlock copies the active settings into the frame pass
 * and picks a wide frame function. Frame then calls it, or otherwise the inlined SSE2 or scalar
 * frame.
 */
#include "effects/surround/tmx5_effect.h"

#include "effects/common/dsp/simd_path.h"
#include "runtime/script_value.h"

#if TMX_HAVE_SSE2
#include "effects/surround/tmx5_frame_body.h"
#endif

#include <cmath>

namespace tmx5 {

Settings::Settings() {
    for (double& gain : outputGain)
        gain = 1.0;
}

TSkarvelEffect::TSkarvelEffect() {
    effectName = "5.1 Blended Bus Compactor";
    productString = "TMX-5 5.1 Blended Bus Compactor";
    programName = "TMX-5 5.1 Blended Bus Compactor";
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '5';
    editorWidth = kEditorLayout.width;
    editorHeight = kEditorLayout.height;
    tmx::SupportedSimdPath(); // the processor is asked here, not on the audio thread
    blockState.framePass.detector = &detectorPass; // the pass is refilled in place each block
}

void Policy::BuildOwnSettings(const tmx::SliderReader& slider, const tmx::CompressorValues& shared,
                              Settings& next) {
    double inverseThreshold[kGroups];
    double outputGain[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        // Negated dB to a linear factor: a -20 dB threshold gives 10^(20/20) = 10, so a level
        // multiplied by it is measured relative to the threshold.
        inverseThreshold[g] = std::pow(10.0, -slider.OrDefault(kThresholdSlider[g]) / 20.0);
        // +6 dB gives 10^(6/20), about 1.995; InRange keeps the value inside the slider's range.
        outputGain[g] = std::pow(10.0, slider.InRange(kOutputSlider[g]) / 20.0);
    }
    for (int c = 0; c < kChannels; ++c) {
        // Both channels of a group read the same entry, e.g. Ls and Rs (4 and 5) read kGroupLsRs.
        next.detector.inverseThreshold[c] = inverseThreshold[kChannelGroup[c]];
        next.outputGain[c] = outputGain[kChannelGroup[c]];
    }
    next.channelMode = slider.OrDefault(kChannelMode);
    // The table is relative to the threshold.
    next.tableKey = tmx::TableKey(shared, 0.0 - shared.controls.knee);
}

void Policy::BeginBlock(BlockState& state, const Settings& active, uint32_t) {
    FramePass& frame = state.framePass;
    for (int c = 0; c < kChannels; ++c)
        frame.outputGain[c] = active.outputGain[c];
    // "SMPTE ITU" inside the dead band around 0, "FILM" otherwise.
    frame.film = ScriptTrue(active.channelMode);
#if TMX_HAVE_SSE2
    frame.scaledTiny = tmx::SubnormalsAsIeee();
#endif
    // Cleared every block, so a block whose path is neither AVX-512 nor AVX2 falls back to the
    // SSE2 frame.
    state.wideFrame = nullptr;
#if TMX_WIDE_PATHS
    const tmx::SimdPath path = tmx::ActiveSimdPath();
    if (path == tmx::SimdPath::kAvx512) state.wideFrame = Avx512Frame();
    if (path == tmx::SimdPath::kAvx2) state.wideFrame = Avx2Frame();
#endif
}

TMX_FRAME_INLINE void Policy::Frame(tmx::DetectorBank<kChannels>& bank, const BlockState& state,
                                    double* samples) {
#if TMX_HAVE_SSE2
    if (state.wideFrame)
        state.wideFrame(bank, state.framePass, samples);
    else
        tmx5::Frame<tmx::Sse2Isa>(bank, state.framePass, samples);
#else
    ScalarFrame(bank, state.framePass, samples);
#endif
}

void TSkarvelEffect::OnSample() {
    ProcessFrame();
}

} // namespace tmx5
