// The TMX-5 editor (590 x 450): background, fourteen faders, the SMPTE ITU /
// FILM toggle box, six meter columns (total bar, RMS bar, readout) in the
// column order of the channel mode, the channel-order label and the build
// text, all drawn on every redraw by OnGfx on the editor's thread.
//
// Threads: faders and the toggle box write their slider under hand.writers
// (effects/common/editor/editor_steps.h); after a drag or a flip the settings are
// recomputed and published once, after all widgets, through the same
// hand-over as a host write. The meters read what the audio thread published
// at its last block boundary.
#include "effects/common/editor/editor_steps.h"
#include "effects/surround/tmx5_effect.h"
#include "runtime/script_value.h"

namespace tmx5 {

namespace {

// Faders in drawing order: slider, x, y, w, the widget's own minimum, maximum,
// step and default, unit string id. Knee and release differ from the slider
// definitions (30 and 2000), the steps are finer.
constexpr tmx::FaderRow kFaders[14] = {
    {kThresholdLR, 120, 40, 200, -40, 0, 0.5, 0, 10016},
    {kThresholdC, 120, 60, 200, -40, 0, 0.5, 0, 10018},
    {kThresholdLFE, 120, 80, 200, -40, 0, 0.5, 0, 10020},
    {kThresholdLsRs, 120, 100, 200, -40, 0, 0.5, 0, 10022},
    {kAttack, 120, 150, 200, 0, 100, 0.5, 1, 10024},
    {kRelease, 120, 170, 200, 20, 2000, 1, 500, 10026},
    {kRatio, 120, 190, 200, 1, 20, 0.5, 4, 10028},
    {kKnee, 120, 210, 200, 0, 30, 1, 0, 10030},
    {kRmsPeakRatio, 120, 230, 200, 0, 1, 0.01, 0.5, 10032},
    {kRmsTime, 120, 250, 200, -1, 1, 0.1, 0, 10034},
    {kOutputLR, 120, 300, 200, -20, 20, 0.5, 0, 10037},
    {kOutputC, 120, 320, 200, -20, 20, 0.5, 0, 10039},
    {kOutputLFE, 120, 340, 200, -20, 20, 0.5, 0, 10041},
    {kOutputLsRs, 120, 360, 200, -20, 20, 0.5, 0, 10043},
};
constexpr int kFadersBeforeToggle = 10;

// The channel-order toggle box (slider 12): hit box 527..538, 412..423.
constexpr double kToggleLeft = 527.0;
constexpr double kToggleTop = 412.0;

// The channel each meter column shows: SMPTE ITU, then FILM.
constexpr int kColumnChannel[2][kChannels] = {{kL, kR, kC, kLFE, kLs, kRs},
                                              {kL, kC, kR, kLs, kRs, kLFE}};

constexpr tmx::EditorLayout kLayout = {
    kFaders, 14, kFadersBeforeToggle, kChannelMode, kToggleLeft, kToggleTop,
    10045, // readout font, "Arial"
    10046, // build text font, "Arial"
    317.0, 425.0, // build text
};
// Mode label images 2 "sur1.png" (SMPTE ITU) and 3 "sur2.png" (FILM).

} // namespace

void TSkarvelEffect::OnGfx() {
    tmx::RunWidgets(*this, kLayout);
    const double channelMode = RecomputeAfterEdits(&Derived::channelMode);
    const int mode = ScriptTrue(channelMode) ? 1 : 0;
    tmx::DrawMeters(*this, kLayout, kColumnChannel[mode]);
    tmx::DrawLabelAndBuildText(*this, kLayout, mode);
}

} // namespace tmx5
