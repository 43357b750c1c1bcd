#include "effects/stereo/tmx2_effect.h"

#include "runtime/script_value.h"

#if TMX_HAVE_SSE2
#include "effects/stereo/tmx2_frame_body.h"
#endif

#include <cmath>

namespace tmx2 {

namespace {

const tmx::StringRow kStringTable[] = {
    {10000, "Build 170206"}, {10001, "Courier New"}, {10002, "%.2f"},  {10014, "%.1f"},
    {10015, "Arial"},        {10035, "Arial"},       {10036, "Arial"},
};

const char* const kImageNames[] = {"tmx2_gfx\\bg.png", "tmx2_gfx\\sliderknob.png",
                                   "tmx2_gfx\\lr.png", "tmx2_gfx\\ms.png"};

static_assert(tmx::CoreControlsMarkedOnce(kSliderTable));
constexpr auto kShownSliders = kEditorLayout.ShownSliders();

const tmx::CompressorTables kTables =
    tmx::MakeTables(kSliderTable, kShownSliders, kStringTable, kImageNames);

} // namespace

Settings::Settings() {
    for (double& inverse : detector.inverseThreshold)
        inverse = 1.0;
}

TSkarvelEffect::TSkarvelEffect() : CompressorEffect(kTables) {
    effectName = "Stereo Blended Bus Compactor";
    productString = "TMX-2 Stereo Blended Bus Compactor";
    programName = "TMX-2 Stereo Blended Bus Compactor";
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '2';
    editorWidth = kEditorLayout.width;
    editorHeight = kEditorLayout.height;
    blockState.framePass.detector = &detectorPass; // the pass is refilled in place each block
}

void Policy::BuildOwnSettings(const tmx::SliderReader& slider, const tmx::CompressorValues& shared,
                              Settings& next) {
    next.outputGain = std::pow(10.0, slider.InRange(kOutput) / 20.0);
    next.channelProcessing = slider.OrDefault(kChannelProcessing);
    next.channelLink = slider.OrDefault(kChannelLink) / 100.0;
    next.channelLinkComplement = 1.0 - next.channelLink;
    // The threshold lives in the table.
    const double threshold = slider.OrDefault(kThreshold);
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

void TSkarvelEffect::OnSample() {
    tmx::RestoreHostValues(env);
#if TMX_HAVE_SSE2
    if (!Frame<tmx::Sse2Isa>(handOver.bank, blockState.framePass, samples))
        FillingFrame<tmx::Sse2Isa>(handOver.bank, blockState.framePass, samples);
#else
    ScalarFrame(handOver.bank, blockState.framePass, samples);
#endif
}

} // namespace tmx2
