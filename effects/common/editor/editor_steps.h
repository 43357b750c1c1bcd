// The steps both editors' OnGfx share, and the editor's own variables of an
// effect. OnGfx runs three steps around the effect's own routing: the widgets
// (background, faders and the toggle box), the meters (a total bar, an RMS bar
// and a readout per column) and the mode label with the build text, each
// placed by the effect's layout table (editor_layout.h).
//
// Threads: the editor's thread; the editor variables belong to it and are 0
// after OnOpen. The meters read what the audio thread published at its last
// block boundary. A fader or toggle box runs while its effect holds
// hand.writers, the mutex every writer of the compressor's settings holds (the
// slider hook included, never the audio thread), so the widget's sliderCopy
// and the slider stay one pair against a slider hook that copies `sliders`
// into sliderCopy. The widget's value is stored into `sliders` only when the
// widget changed it (a drag, a flip, a clamp): storing an unchanged copy back
// could overwrite a host write that has reached `sliders` but not yet the
// slider hook.
//
// The effect must be a CompressorEffect (effects/common/glue/compressor_effect.h):
// editor (EditorVariables), hand.writers, sliders, sliderCopy and the members
// of CScriptWidgets.
#pragma once

#include "effects/common/editor/editor_layout.h"
#include "effects/common/editor/widget_logic.h"
#include "runtime/shared_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace tmx {

// Faders: one SliderWidgetState each, in widget order; one toggle box; one
// column per meter channel with a total bar, an RMS bar and a readout, bound
// to the column (not to the channel shown there).
template <int Faders, int Columns> struct EditorVariables {
    double gfxMouseButtons = 0.0; // the mouse state of this redraw, copied first
    double gfxMouseX = 0.0;
    double gfxMouseY = 0.0;
    double parametersChanged = 0.0; // a drag or flip this redraw
    SliderWidgetState sliderState[Faders];
    ToggleBoxState toggleState;
    double meterTotalGain[Columns] = {}; // by channel, computed every redraw
    double meterRmsGain[Columns] = {};
    MeterState totalBar[Columns]; // by column
    MeterState rmsBar[Columns];
    ReadoutState readout[Columns];
};

// OnGfx's first step: this redraw's mouse, which every widget reads.
template <class Effect> void CopyMouse(Effect& e) {
    e.editor.gfxMouseButtons = e.mouseButtons;
    e.editor.gfxMouseX = e.mouseX;
    e.editor.gfxMouseY = e.mouseY;
}

// A changed widget value into `sliders` (a NaN copy that became a number
// counts as changed).
inline void StoreIfChanged(SharedDouble& slider, double before, double after) {
    if (!(after == before)) slider = after;
}

// One fader of the table with its state; answers its value.
template <class Effect> double RunFader(Effect& e, const FaderRow& row, SliderWidgetState& state) {
    std::lock_guard<std::mutex> lock(e.hand.writers);
    SharedDouble& copy = e.sliderCopy[row.slider];
    const double before = copy;
    const double value = e.DrawSlider(row.x, row.y, row.w, kFaderHeight, row.minimum, row.maximum,
                                      row.step, row.defaultValue, row.unitId, state, copy);
    StoreIfChanged(e.sliders[row.slider], before, value);
    return value;
}

// The toggle box of slider `number` with its hit box at (left, top).
template <class Effect> void RunToggleBox(Effect& e, int number, double left, double top) {
    std::lock_guard<std::mutex> lock(e.hand.writers);
    SharedDouble& copy = e.sliderCopy[number];
    const double before = copy;
    e.DrawToggleBox(left, top, e.editor.toggleState, copy);
    StoreIfChanged(e.sliders[number], before, copy);
}

// Images and strings both editors use.
constexpr int kBackgroundImage = 0;
constexpr int kModeLabelImage[2] = {2, 3}; // mode 0, mode 1
constexpr int kCourierNewId = 10001;
constexpr int kFaderFontId = 10015; // "Arial", 14

// The mouse copy, the background, the faders and the toggle box.
template <class Effect, class Layout> void RunWidgets(Effect& e, const Layout& layout) {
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
    RunToggleBox(e, layout.toggle.slider, layout.toggle.left, layout.toggle.top);
    for (int i = layout.fadersBeforeToggle; i < Layout::kFaders; ++i)
        RunFader(e, layout.faders[i], e.editor.sliderState[i]);
}

// Each channel's total and RMS gain from the meter snapshot, then the bars
// and readouts; in mode 0 or 1, column `column` shows channel
// layout.meters.columnChannel[mode][column].
template <class Effect, class Layout> void DrawMeters(Effect& e, const Layout& layout, int mode) {
    const int* channelOf = layout.meters.columnChannel[mode];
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
template <class Effect, class Layout>
void DrawLabelAndBuildText(Effect& e, const Layout& layout, int mode) {
    e.drawX = e.meterLayout.meterLeft + kModeLabelOffsetX;
    e.drawY = e.meterLayout.meterTop + kModeLabelOffsetY;
    e.DrawImage(kModeLabelImage[mode], 0, 0, 0, 0);

    e.drawX = layout.buildTextX;
    e.drawY = layout.buildTextY;
    e.colourR = e.colourG = e.colourB = 1.0;
    e.colourA = 0.2;
    e.SetFont(1, layout.buildFontId, 12, 0);
    e.DrawString(e.env.buildTextId);
}

} // namespace tmx
