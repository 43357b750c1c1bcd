// Steps that both editors' OnGfx share: the mouse copy, and a fader or the
// toggle box with its store into `sliders`.
//
// A fader or toggle box runs while its effect holds hand.writers, the mutex
// every writer of the compressor's settings holds (the slider hook included,
// never the audio thread), so the widget's sliderCopy and the slider stay one
// pair against a slider hook that copies `sliders` into sliderCopy. The
// widget's value is stored into `sliders` only when the widget changed it (a
// drag, a flip, a clamp): storing an unchanged copy back could overwrite a
// host write that has reached `sliders` but not yet the slider hook.
//
// The effect must have editor (EditorVariables), hand.writers, sliders,
// sliderCopy and the members of CScriptWidgets.
#pragma once

#include "effects/common/editor/editor_variables.h"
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

} // namespace tmx
