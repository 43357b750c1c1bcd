// The steps both editors' OnGfx share, and the editor's own variables of an
// effect. OnGfx runs three steps around the effect's own routing: the widgets
// (background, faders and the toggle box), the meters (a total bar, an RMS bar
// and a readout per column) and the mode label with the build text, each
// placed by the effect's layout table (editor_layout.h).
//
// Threads: the editor's thread (see docs/threads.md); the editor variables
// belong to it and are 0 after OnOpen. The meters read what the audio thread
// published at its last block boundary. A fader or toggle box stores its
// slider before its sliderCopy, without a lock, and the slider hook copies a
// slider into sliderCopy until the slider stands still under it, so that the
// pair ends equal whichever stores last. The widget's value is stored into
// `sliders` only when the user changed it (a drag or a flip): storing an
// unchanged copy back could overwrite a host write that has reached `sliders`
// but not yet the slider hook, and merely drawing must never change a value.
// Each gesture is told to the host (begin-edit, automate, end-edit), so that
// hosts can record editor moves as automation and keep their own controls
// current.
//
// The effect must be a CompressorEffect (effects/common/glue/compressor_effect.h):
// editor (EditorVariables), sliders, sliderCopy and the members of
// CScriptWidgets.
#pragma once

#include "effects/common/editor/widget_logic.h"
#include "effects/common/tables/editor_layout.h"
#include "runtime/script_value.h"
#include "runtime/shared_value.h"
#include "vst/host_services.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// What one redraw of a widget tells the host about the user's gesture.
struct HostEdit {
    bool begin = false;    // the gesture starts
    bool automate = false; // `value` is the slider's new value
    bool end = false;      // the gesture ends
    double value = 0.0;
};

// Sends `edit` for the slider of host parameter `parameter` to the host as
// its begin-edit, automate (the value as the host's 0..1) and end-edit
// requests. A host may answer an automate request with a parameter write.
template <class Effect> void TellHost(Effect& e, int32_t parameter, const HostEdit& edit) {
    if (!edit.begin && !edit.automate && !edit.end) return;
    if (parameter < 0 || static_cast<size_t>(parameter) >= e.sliderDefs.size()) return;
    if (edit.begin) VeSTBeginEdit(e.adapter, parameter);
    if (edit.automate) {
        const auto& def = e.sliderDefs[static_cast<size_t>(parameter)];
        const double range = def.maximum - def.minimum;
        double x = range > 0.0 ? (edit.value - def.minimum) / range : 0.0;
        x = x > 1.0 ? 1.0 : (x > 0.0 ? x : 0.0); // a fader may reach past its slider
        VeSTAutomate(e.adapter, parameter, x);
    }
    if (edit.end) VeSTEndEdit(e.adapter, parameter);
}

// One fader of the table with its state; answers the value it shows. Only a
// drag stores: a value beyond the fader's range (a host
// value, a restored one) is drawn with the knob at the fader's end and its
// true value in the text, and kept until the user moves that fader.
template <class Effect> double RunFader(Effect& e, const FaderRow& row, SliderWidgetState& state) {
    const SliderGeometry widget{row.x,       row.y,       row.w,    kFaderHeight,
                                row.minimum, row.maximum, row.step, row.defaultValue};
    SliderOutcome outcome;
    double shown;
    HostEdit edit;
    {
        SharedDouble& copy = e.sliderCopy[row.slider];
        const double before = copy;
        const bool wasDragging = ScriptTrue(state.dragging);
        outcome = e.DecideSlider(widget, state, before);
        const bool isDragging = ScriptTrue(state.dragging);
        shown = before;
        if (outcome.dragged) {
            StoreIfChanged(e.sliders[row.slider], before, outcome.value);
            copy = outcome.value;
            shown = outcome.value;
        }
        edit.begin = !wasDragging && isDragging;
        edit.automate = outcome.dragged && (edit.begin || !(outcome.value == before));
        edit.end = wasDragging && !isDragging;
        edit.value = outcome.value;
    }
    TellHost(e, row.parameter, edit);
    e.PaintSlider(widget, outcome.value, shown, row.unit);
    return shown;
}

// The toggle box of the table with its state.
template <class Effect> void RunToggleBox(Effect& e, const ToggleBoxRow& row) {
    const int32_t number = row.slider;
    double value;
    HostEdit edit;
    {
        SharedDouble& copy = e.sliderCopy[number];
        const double before = copy;
        value = before;
        if (e.DecideToggleBox(row.left, row.top, e.editor.toggleState, value)) {
            StoreIfChanged(e.sliders[number], before, value);
            copy = value;
            edit.begin = edit.automate = edit.end = true; // a flip is a whole gesture
            edit.value = value;
        }
    }
    TellHost(e, row.parameter, edit);
    e.PaintToggleBox(row.left, row.top, value);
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
    RunToggleBox(e, layout.toggle);
    for (int i = layout.fadersBeforeToggle; i < Layout::kFaders; ++i)
        RunFader(e, layout.faders[i], e.editor.sliderState[i]);
}

// Each channel's total and RMS gain from the meter snapshot, then the bars
// and readouts; in mode 0 or 1, column `column` shows channel
// layout.meters.columnChannel[mode][column].
template <class Effect, class Layout> void DrawMeters(Effect& e, const Layout& layout, int mode) {
    const int* channelOf = layout.meters.columnChannel[mode];
    constexpr int kColumns = Effect::Channels;
    auto& editor = e.editor;
    const auto& meterLayout = e.meterLayout;
    const auto& meters = e.handOver.meters;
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
