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
    own.framePass.detector = &pass; // the pass is refilled in place each block
}

void Policy::DeriveOwnValues(const tmx::SliderReader& slider, Derived& d) {
    d.threshold = slider.OrDefault(kThreshold);
    d.kneeStart = d.threshold - d.knee; // the threshold lives in the table
    d.outputGain = std::pow(10.0, slider.InRange(kOutput) / 20.0);
    d.channelProcessing = slider.OrDefault(kChannelProcessing);
    d.channelLink = slider.OrDefault(kChannelLink) / 100.0;
    d.channelLinkComplement = 1.0 - d.channelLink;
}

void Policy::BuildSettings(const Derived& d, Settings& next) {
    tmx::BuildSharedSettings(d, next.detector);
    next.outputGain = d.outputGain;
    next.channelProcessing = d.channelProcessing;
    next.channelLink = d.channelLink;
    next.channelLinkComplement = d.channelLinkComplement;
}

void Policy::BeginBlock(BlockState& own, const Settings& active, uint32_t) {
    FramePass& frame = own.framePass;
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
    if (!Frame<tmx::Sse2Isa>(hand.bank, own.framePass, samples))
        FillingFrame<tmx::Sse2Isa>(hand.bank, own.framePass, samples);
#else
    ScalarFrame(hand.bank, own.framePass, samples);
#endif
}

} // namespace tmx2
