// Steps that both editors' OnGfx share: the mouse copy, and a fader or the
// toggle box with its store into `sliders`.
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
#include "runtime/shared_value.h"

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
    {
        std::lock_guard<std::mutex> lock(e.hand.writers);
        SharedDouble& copy = e.sliderCopy[row.slider];
        const double before = copy;
        outcome = e.DecideSlider(widget, state, before);
        shown = before;
        if (outcome.dragged) {
            copy = outcome.value;
            StoreIfChanged(e.sliders[row.slider], before, outcome.value);
            shown = outcome.value;
        }
    }
    e.PaintSlider(widget, outcome.value, shown, row.unitId);
    return shown;
}

// The toggle box of slider `number` with its hit box at (left, top).
template <class Effect> void RunToggleBox(Effect& e, int number, double left, double top) {
    double value;
    {
        std::lock_guard<std::mutex> lock(e.hand.writers);
        SharedDouble& copy = e.sliderCopy[number];
        const double before = copy;
        value = before;
        if (e.DecideToggleBox(left, top, e.editor.toggleState, value)) copy = value;
        StoreIfChanged(e.sliders[number], before, copy);
    }
    e.PaintToggleBox(left, top, value);
}

} // namespace tmx
