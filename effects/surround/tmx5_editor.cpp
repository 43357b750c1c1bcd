// The TMX-5 editor (590 x 450): background, fourteen faders, the SMPTE ITU /
// FILM toggle box, six meter columns (total bar, RMS bar, readout) in the
// column order of the channel mode, the channel-order label and the build
// text, all drawn on every redraw by OnGfx on the editor's thread.
//
// Threads: faders and the toggle box write their slider under hand.writers
// (effects/common/editor_steps.h); after a drag or a flip the settings are
// recomputed and published once, after all widgets, through the same
// hand-over as a host write. The meters read what the audio thread published
// at its last block boundary.
#include "effects/common/editor_steps.h"
#include "effects/surround/tmx5_effect.h"
#include "runtime/script_value.h"

#include <mutex>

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

// Images and strings.
constexpr int kBackgroundImage = 0;
constexpr int kModeLabelImage[2] = {2, 3}; // "sur1.png" SMPTE ITU, "sur2.png" FILM
constexpr int kCourierNewId = 10001;
constexpr int kFaderFontId = 10015;   // "Arial", 14
constexpr int kReadoutFontId = 10045; // "Arial", 12
constexpr int kBuildFontId = 10046;   // "Arial", 12
constexpr double kBuildTextX = 317.0;
constexpr double kBuildTextY = 425.0;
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
    tmx::RunToggleBox(*this, kChannelMode, kToggleLeft, kToggleTop);
    for (int i = kFadersBeforeToggle; i < 14; ++i)
        tmx::RunFader(*this, kFaders[i], editor.sliderState[i]);

    double channelMode;
    {
        std::lock_guard<std::mutex> lock(hand.writers);
        if (ScriptTrue(editor.parametersChanged)) {
            UpdateParametersLocked(); // once, however many widgets changed
            editor.parametersChanged = 0.0;
        }
        channelMode = derived.channelMode;
    }

    const tmx::MeterSnapshot<kChannels>& meters = hand.meters;
    const double rmsWeight = meters.rmsWeight;
    for (int c = 0; c < kChannels; ++c) {
        editor.meterTotalGain[c] = 1.0 / meters.gainDivisor[c];
        // The gain with the peak path at 1 (no peak reduction).
        editor.meterRmsGain[c] = 1.0 / (meters.rmsPart[c] + (1.0 - rmsWeight));
    }

    SetFont(1, kReadoutFontId, 12, 0);
    const bool film = ScriptTrue(channelMode);
    const int* channelOf = kColumnChannel[film ? 1 : 0];
    colourR = 0.4;
    colourG = 0.9;
    colourB = 0.4;
    colourA = 0.5;
    for (int column = 0; column < kChannels; ++column)
        DrawMeter(editor.meterTotalGain[channelOf[column]], editor.totalBar[column],
                  meterLayout.meterColumnX[2 * column], meterLayout.meterExponent[2 * column]);
    colourA = 1.0;
    for (int column = 0; column < kChannels; ++column)
        DrawMeter(editor.meterRmsGain[channelOf[column]], editor.rmsBar[column],
                  meterLayout.meterColumnX[2 * column + 1],
                  meterLayout.meterExponent[2 * column + 1]);
    for (int column = 0; column < kChannels; ++column)
        DrawReductionReadout(editor.meterTotalGain[channelOf[column]], editor.readout[column],
                             meterLayout.readoutCentreX[column]);

    drawX = meterLayout.meterLeft + kLabelOffsetX;
    drawY = meterLayout.meterTop + kLabelOffsetY;
    DrawImage(kModeLabelImage[film ? 1 : 0], 0, 0, 0, 0);

    drawX = kBuildTextX;
    drawY = kBuildTextY;
    colourR = colourG = colourB = 1.0;
    colourA = 0.2;
    SetFont(1, kBuildFontId, 12, 0);
    DrawString(env.buildTextId);
}

} // namespace tmx5
