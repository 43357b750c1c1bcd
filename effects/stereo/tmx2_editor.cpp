// The TMX-2 editor (500 x 400): background, nine faders, the M/S toggle box,
// two meter columns (channel 1 = left or mid, channel 2 = right or side; no
// reordering), the L/R or M/S label and the build text, all drawn on every
// redraw by OnGfx on the editor's thread.
//
// Threads: as the TMX-5 editor (effects/surround/tmx5_editor.cpp).
#include "effects/common/editor_steps.h"
#include "effects/stereo/tmx2_effect.h"
#include "runtime/script_value.h"

#include <mutex>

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

constexpr int kBackgroundImage = 0;
constexpr int kModeLabelImage[2] = {2, 3}; // "lr.png" Stereo, "ms.png" M/S
constexpr int kCourierNewId = 10001;
constexpr int kFaderFontId = 10015;   // "Arial", 14
constexpr int kReadoutFontId = 10035; // "Arial", 12
constexpr int kBuildFontId = 10036;   // "Arial", 12
constexpr double kBuildTextX = 315.0;
constexpr double kBuildTextY = 376.0;
constexpr double kLabelOffsetX = 10.0;  // from meterLeft
constexpr double kLabelOffsetY = 343.0; // from meterTop

} // namespace

void TSkarvelEffect::OnGfx() {
    tmx::CopyMouse(*this);

    colourR = colourG = colourB = 0.0;
    colourA = 1.0;
    drawX = drawY = 0.0;
    SetFont(0, kCourierNewId, 13, 0);

    colourR = colourG = colourB = 1.0;
    drawX = drawY = 0.0;
    DrawImage(kBackgroundImage, 0, 0, 0, 0);

    SetFont(1, kFaderFontId, 14, 0);
    for (int i = 0; i < kFadersBeforeToggle; ++i)
        tmx::RunFader(*this, kFaders[i], editor.sliderState[i]);
    tmx::RunToggleBox(*this, kChannelProcessing, kToggleLeft, kToggleTop);
    for (int i = kFadersBeforeToggle; i < 9; ++i)
        tmx::RunFader(*this, kFaders[i], editor.sliderState[i]);

    double channelProcessing;
    {
        std::lock_guard<std::mutex> lock(hand.writers);
        if (ScriptTrue(editor.parametersChanged)) {
            UpdateParametersLocked(); // once, however many widgets changed
            editor.parametersChanged = 0.0;
        }
        channelProcessing = derived.channelProcessing;
    }

    const tmx::MeterSnapshot<kChannels>& meters = hand.meters;
    const double rmsWeight = meters.rmsWeight;
    for (int c = 0; c < kChannels; ++c) {
        editor.meterTotalGain[c] = 1.0 / meters.gainDivisor[c];
        // The gain with the peak path at 1 (no peak reduction).
        editor.meterRmsGain[c] = 1.0 / (meters.rmsPart[c] + (1.0 - rmsWeight));
    }

    SetFont(1, kReadoutFontId, 12, 0);
    colourR = 0.4;
    colourG = 0.9;
    colourB = 0.4;
    colourA = 0.5;
    for (int c = 0; c < kChannels; ++c)
        DrawMeter(editor.meterTotalGain[c], editor.totalBar[c], meterLayout.meterColumnX[2 * c],
                  meterLayout.meterExponent[2 * c]);
    colourA = 1.0;
    for (int c = 0; c < kChannels; ++c)
        DrawMeter(editor.meterRmsGain[c], editor.rmsBar[c], meterLayout.meterColumnX[2 * c + 1],
                  meterLayout.meterExponent[2 * c + 1]);
    for (int c = 0; c < kChannels; ++c)
        DrawReductionReadout(editor.meterTotalGain[c], editor.readout[c],
                             meterLayout.readoutCentreX[c]);

    drawX = meterLayout.meterLeft + kLabelOffsetX;
    drawY = meterLayout.meterTop + kLabelOffsetY;
    DrawImage(kModeLabelImage[ScriptTrue(channelProcessing) ? 1 : 0], 0, 0, 0, 0);

    drawX = kBuildTextX;
    drawY = kBuildTextY;
    colourR = colourG = colourB = 1.0;
    colourA = 0.2;
    SetFont(1, kBuildFontId, 12, 0);
    DrawString(env.buildTextId);
}

} // namespace tmx2
