// OnGfx as both editors draw it, in three steps around the effect's own
// routing: the widgets (background, faders and the toggle box), the meters
// (a total bar, an RMS bar and a readout per column) and the mode label with
// the build text. Each editor passes its EditorLayout and says which channel
// each meter column shows.
//
// Threads: the editor's thread. The widgets write their sliders as
// editor_steps.h says; the meters read what the audio thread published at its
// last block boundary.
//
// The effect must be a CompressorEffect (compressor_effect.h).
#pragma once

#include "effects/common/editor_steps.h"
#include "effects/common/editor_variables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tmx {

// Images and strings both editors use.
constexpr int kBackgroundImage = 0;
constexpr int kModeLabelImage[2] = {2, 3}; // mode 0, mode 1
constexpr int kCourierNewId = 10001;
constexpr int kFaderFontId = 10015;     // "Arial", 14
constexpr double kLabelOffsetX = 10.0;  // from meterLeft
constexpr double kLabelOffsetY = 343.0; // from meterTop

// What differs between the editors around the shared steps.
struct EditorLayout {
    const FaderRow* faders; // in drawing order
    int faderCount;
    int fadersBeforeToggle;
    int32_t toggleSlider; // the toggle box with its hit box at (left, top)
    double toggleLeft, toggleTop;
    int32_t readoutFontId; // "Arial", 12
    int32_t buildFontId;   // "Arial", 12
    double buildTextX, buildTextY;
};

// The mouse copy, the background, the faders and the toggle box.
template <class Effect> void RunWidgets(Effect& e, const EditorLayout& layout) {
    CopyMouse(e);

    e.colourR = e.colourG = e.colourB = 0.0;
    e.colourA = 1.0;
    e.drawX = e.drawY = 0.0;
    e.SetFont(0, kCourierNewId, 13, 0);

    e.colourR = e.colourG = e.colourB = 1.0;
    e.drawX = e.drawY = 0.0;
    e.DrawImage(kBackgroundImage, 0, 0, 0, 0);

    e.SetFont(1, kFaderFontId, 14, 0);
    for (int i = 0; i < layout.fadersBeforeToggle; ++i)
        RunFader(e, layout.faders[i], e.editor.sliderState[i]);
    RunToggleBox(e, layout.toggleSlider, layout.toggleLeft, layout.toggleTop);
    for (int i = layout.fadersBeforeToggle; i < layout.faderCount; ++i)
        RunFader(e, layout.faders[i], e.editor.sliderState[i]);
}

// Each channel's total and RMS gain from the meter snapshot, then the bars
// and readouts; column `column` shows channel channelOf[column].
template <class Effect>
void DrawMeters(Effect& e, const EditorLayout& layout, const int* channelOf) {
    constexpr int kColumns = Effect::kEffectChannels;
    auto& editor = e.editor;
    const auto& meterLayout = e.meterLayout;
    const auto& meters = e.hand.meters;
    const double rmsWeight = meters.rmsWeight;
    for (int c = 0; c < kColumns; ++c) {
        editor.meterTotalGain[c] = 1.0 / meters.gainDivisor[c];
        // The gain with the peak path at 1 (no peak reduction).
        editor.meterRmsGain[c] = 1.0 / (meters.rmsPart[c] + (1.0 - rmsWeight));
    }

    e.SetFont(1, layout.readoutFontId, 12, 0);
    e.colourR = 0.4;
    e.colourG = 0.9;
    e.colourB = 0.4;
    e.colourA = 0.5;
    for (int column = 0; column < kColumns; ++column)
        e.DrawMeter(editor.meterTotalGain[channelOf[column]], editor.totalBar[column],
                    meterLayout.meterColumnX[2 * column], meterLayout.meterExponent[2 * column]);
    e.colourA = 1.0;
    for (int column = 0; column < kColumns; ++column)
        e.DrawMeter(editor.meterRmsGain[channelOf[column]], editor.rmsBar[column],
                    meterLayout.meterColumnX[2 * column + 1],
                    meterLayout.meterExponent[2 * column + 1]);
    // A readout may be as wide as the narrowest spacing of the readout centres.
    double columnWidth = std::numeric_limits<double>::infinity();
    for (int column = 1; column < kColumns; ++column)
        columnWidth =
            std::min(columnWidth, std::fabs(double(meterLayout.readoutCentreX[column]) -
                                            double(meterLayout.readoutCentreX[column - 1])));
    for (int column = 0; column < kColumns; ++column)
        e.DrawReductionReadout(editor.meterTotalGain[channelOf[column]], editor.readout[column],
                               meterLayout.readoutCentreX[column], columnWidth);
}

// The label of the mode (0 or 1) under the meters, then the build text.
template <class Effect>
void DrawLabelAndBuildText(Effect& e, const EditorLayout& layout, int mode) {
    e.drawX = e.meterLayout.meterLeft + kLabelOffsetX;
    e.drawY = e.meterLayout.meterTop + kLabelOffsetY;
    e.DrawImage(kModeLabelImage[mode], 0, 0, 0, 0);

    e.drawX = layout.buildTextX;
    e.drawY = layout.buildTextY;
    e.colourR = e.colourG = e.colourB = 1.0;
    e.colourA = 0.2;
    e.SetFont(1, layout.buildFontId, 12, 0);
    e.DrawString(e.env.buildTextId);
}

} // namespace tmx
