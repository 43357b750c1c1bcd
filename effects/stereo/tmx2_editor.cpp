// The TMX-2 editor (500 x 400): background, nine faders, the M/S toggle box,
// two meter columns (channel 1 = left or mid, channel 2 = right or side; no
// reordering), the L/R or M/S label and the build text, all drawn on every
// redraw by OnGfx on the editor's thread.
//
// Threads: as the TMX-5 editor (effects/surround/tmx5_editor.cpp).
#include "effects/common/editor/editor_steps.h"
#include "effects/stereo/tmx2_effect.h"
#include "runtime/script_value.h"

namespace tmx2 {

namespace {

// Faders in drawing order: slider, x, y, w, the widget's own minimum, maximum,
// step and default, unit string id. The channel link is half as wide.
constexpr tmx::FaderRow kFaders[9] = {
    {kThreshold, 120, 40, 200, -40, 0, 0.5, 0, 10016},
    {kAttack, 120, 70, 200, 0, 100, 0.5, 1, 10018},
    {kRelease, 120, 100, 200, 20, 2000, 1, 500, 10020},
    {kRatio, 120, 130, 200, 1, 20, 0.5, 4, 10022},
    {kKnee, 120, 160, 200, 0, 30, 1, 0, 10024},
    {kRmsPeakRatio, 120, 190, 200, 0, 1, 0.01, 0.5, 10026},
    {kRmsTime, 120, 220, 200, -1, 1, 0.1, 0, 10028},
    {kChannelLink, 220, 280, 100, 0, 100, 10, 0, 10031},
    {kOutput, 120, 250, 200, -20, 20, 0.5, 0, 10033},
};
constexpr int kFadersBeforeToggle = 7;

// The M/S toggle box (slider 8): hit box 122..133, 282..293.
constexpr double kToggleLeft = 122.0;
constexpr double kToggleTop = 282.0;

constexpr tmx::EditorLayout kLayout = {
    kFaders, 9, kFadersBeforeToggle, kChannelProcessing, kToggleLeft, kToggleTop,
    10035, // readout font, "Arial"
    10036, // build text font, "Arial"
    315.0, 376.0, // build text
};

// Meter columns show channel 1 (left or mid) and 2 (right or side) in order.
constexpr int kColumnChannel[kChannels] = {0, 1};
// Mode label images 2 "lr.png" (Stereo) and 3 "ms.png" (M/S).

} // namespace

void TSkarvelEffect::OnGfx() {
    tmx::RunWidgets(*this, kLayout);
    const double channelProcessing = RecomputeAfterEdits(&Derived::channelProcessing);
    tmx::DrawMeters(*this, kLayout, kColumnChannel);
    tmx::DrawLabelAndBuildText(*this, kLayout, ScriptTrue(channelProcessing) ? 1 : 0);
}

} // namespace tmx2
