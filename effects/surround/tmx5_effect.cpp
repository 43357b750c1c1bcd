#include "effects/surround/tmx5_effect.h"

#include "effects/common/dsp/simd_path.h"
#include "runtime/script_value.h"

#if TMX_HAVE_SSE2
#include "effects/surround/tmx5_frame_body.h"
#endif

#include <cmath>

namespace tmx5 {

namespace {

const tmx::StringRow kStringTable[] = {
    {10000, "Build 170206"}, {10001, "Courier New"}, {10002, "%.2f"},  {10014, "%.1f"},
    {10015, "Arial"},        {10045, "Arial"},       {10046, "Arial"},
};

const char* const kImageNames[] = {"tmx5_gfx\\bg.png", "tmx5_gfx\\sliderknob.png",
                                   "tmx5_gfx\\sur1.png", "tmx5_gfx\\sur2.png"};

static_assert(tmx::CoreControlsMarkedOnce(kSliderTable));
constexpr auto kShownSliders = kEditorLayout.ShownSliders();

const tmx::CompressorTables kTables =
    tmx::MakeTables(kSliderTable, kShownSliders, kStringTable, kImageNames);

} // namespace

Settings::Settings() {
    for (int i = 0; i < kChannels; ++i) {
        detector.inverseThreshold[i] = 1.0;
        outputGain[i] = 1.0;
    }
}

TSkarvelEffect::TSkarvelEffect() : CompressorEffect(kTables) {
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
        inverseThreshold[g] = std::pow(10.0, -slider.OrDefault(kThresholdSlider[g]) / 20.0);
        outputGain[g] = std::pow(10.0, slider.InRange(kOutputSlider[g]) / 20.0);
    }
    for (int c = 0; c < kChannels; ++c) {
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
    state.wideFrame = nullptr;
#if TMX_WIDE_PATHS
    const tmx::SimdPath path = tmx::ActiveSimdPath();
    if (path == tmx::SimdPath::kAvx512) state.wideFrame = Avx512Frame();
    if (path == tmx::SimdPath::kAvx2) state.wideFrame = Avx2Frame();
#endif
}

void TSkarvelEffect::OnSample() {
    tmx::RestoreHostValues(env);
#if TMX_HAVE_SSE2
    if (blockState.wideFrame)
        blockState.wideFrame(handOver.bank, blockState.framePass, samples);
    else
        Frame<tmx::Sse2Isa>(handOver.bank, blockState.framePass, samples);
#else
    ScalarFrame(handOver.bank, blockState.framePass, samples);
#endif
}

} // namespace tmx5
