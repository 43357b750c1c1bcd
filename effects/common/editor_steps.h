// Steps that both editors' OnGfx share: the mouse copy, and a fader or the
// toggle box with its store into `sliders` and the host told of the user's
// gesture (begin-edit, automate, end-edit), so that hosts can record editor
// moves as automation and keep their own controls current.
//
// A fader or toggle box decides while its effect holds hand.writers, the mutex
// every writer of the compressor's settings holds (the slider hook included,
// never the audio thread), so the widget's sliderCopy and the slider stay one
// pair against a slider hook that copies `sliders` into sliderCopy. The
// widget's value is stored into `sliders` only when the user changed it (a
// drag or a flip): storing an unchanged copy back could overwrite a host
// write that has reached `sliders` but not yet the slider hook, and merely
// drawing must never change a value.
//
// The effect must have editor (EditorVariables), hand.writers, sliders,
// sliderCopy and the members of CScriptWidgets.
#pragma once

#include "effects/common/editor_variables.h"
#include "runtime/script_value.h"
#include "runtime/shared_value.h"
#include "vst/host_services.h"

#include <cstdint>
#include <mutex>

namespace tmx {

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

// Sends `edit` for slider `number` to the host as its begin-edit, automate
// (the value as the host's 0..1) and end-edit requests. Called without the
// writers' lock: a host may answer an automate request with a parameter write.
template <class Effect> void TellHost(Effect& e, int32_t number, const HostEdit& edit) {
    if (!edit.begin && !edit.automate && !edit.end) return;
    int32_t index = -1;
    for (size_t i = 0; i < e.sliderDefs.size(); ++i)
        if (e.sliderDefs[i].number == number) index = static_cast<int32_t>(i);
    if (index < 0) return;
    if (edit.begin) VeSTBeginEdit(e.adapter, index);
    if (edit.automate) {
        const auto& def = e.sliderDefs[static_cast<size_t>(index)];
        const double range = def.maximum - def.minimum;
        double x = range > 0.0 ? (edit.value - def.minimum) / range : 0.0;
        x = x > 1.0 ? 1.0 : (x > 0.0 ? x : 0.0); // a fader may reach beyond the definition
        VeSTAutomate(e.adapter, index, x);
    }
    if (edit.end) VeSTEndEdit(e.adapter, index);
}

// One fader of the table with its state; answers the value it shows. The
// writers' lock is held only while the fader decides and stores, never while
// it paints. Only a drag stores: a value beyond the fader's range (a host
// value, a restored one) is drawn with the knob at the fader's end and its
// true value in the text, and kept until the user moves that fader.
template <class Effect> double RunFader(Effect& e, const FaderRow& row, SliderWidgetState& state) {
    const SliderGeometry widget{row.x,       row.y,       row.w,    kFaderHeight,
                                row.minimum, row.maximum, row.step, row.defaultValue};
    SliderOutcome outcome;
    double shown;
    HostEdit edit;
    {
        std::lock_guard<std::mutex> lock(e.hand.writers);
        SharedDouble& copy = e.sliderCopy[row.slider];
        const double before = copy;
        const bool wasDragging = ScriptTrue(state.dragging);
        outcome = e.DecideSlider(widget, state, before);
        const bool isDragging = ScriptTrue(state.dragging);
        shown = before;
        if (outcome.dragged) {
            copy = outcome.value;
            StoreIfChanged(e.sliders[row.slider], before, outcome.value);
            shown = outcome.value;
        }
        edit.begin = !wasDragging && isDragging;
        edit.automate = outcome.dragged && (edit.begin || !(outcome.value == before));
        edit.end = wasDragging && !isDragging;
        edit.value = outcome.value;
    }
    TellHost(e, row.slider, edit);
    e.PaintSlider(widget, outcome.value, shown, row.unitId);
    return shown;
}

// The toggle box of slider `number` with its hit box at (left, top).
template <class Effect> void RunToggleBox(Effect& e, int number, double left, double top) {
    double value;
    HostEdit edit;
    {
        std::lock_guard<std::mutex> lock(e.hand.writers);
        SharedDouble& copy = e.sliderCopy[number];
        const double before = copy;
        value = before;
        if (e.DecideToggleBox(left, top, e.editor.toggleState, value)) {
            copy = value;
            edit.begin = edit.automate = edit.end = true; // a flip is a whole gesture
            edit.value = value;
        }
        StoreIfChanged(e.sliders[number], before, copy);
    }
    TellHost(e, number, edit);
    e.PaintToggleBox(left, top, value);
}

} // namespace tmx
