// The widgets both editors draw with, as members of each effect class: an
// effect derives from CScriptWidgets<itself> and gets its own copy of the
// fader and toggle box (each a decision and a painting, so that the values
// are stored before anything is painted), DrawMeter and
// DrawReductionReadout, working on its own variables. Their decisions are the
// plain functions of effects/common/editor/widget_logic.h; here they are
// drawn with the built-ins.
//
// The effect must derive from CSkarvelBuiltins<itself> and have
// editor.gfxMouse (this redraw's mouse) and editor.parametersChanged
// (EditorVariables). Where a widget stands comes from the caller, which reads
// it from the layout table.
//
// Run only inside OnGfx (the draw context is valid there), on the editor's
// thread. Text goes through two fixed work strings, overwritten on each use.
#pragma once

#include "effects/common/editor/widget_logic.h"
#include "runtime/font_table.h"
#include "runtime/script_value.h"
#include "runtime/shared_value.h"
#include "vst/drawing.h"

#include <cstdint>
#include <string>

namespace tmx {

constexpr int32_t kSliderValueFormatId = 10002; // "%.2f"
constexpr int32_t kReadoutFormatId = 10014;     // "%.1f"
constexpr int32_t kSliderValueTextId = 190000;  // work string of every slider widget
constexpr int32_t kReadoutTextId = 190001;      // work string of every readout
constexpr int32_t kKnobImage = 1;
constexpr double kSliderTextGap = 5.0; // value text this far right of the widget
constexpr double kReadoutGap = 2.0;    // clear pixels between neighbouring readouts

template <class Effect> class CScriptWidgets {
  public:
    // A horizontal fader's mouse handling: answers the clamped value and
    // whether this redraw dragged it (which sets parametersChanged).
    SliderOutcome DecideSlider(const SliderGeometry& widget, SliderWidgetState& state,
                               double value) {
        const SliderOutcome outcome = SliderInteract(state, Mouse(), widget, value);
        if (outcome.dragged) Self().editor.parametersChanged = 1.0;
        return outcome;
    }

    // A horizontal fader's knob image at `value` (inside the widget's range)
    // and its value text `shown` followed by `unit`.
    void PaintSlider(const SliderGeometry& widget, double value, double shown, const char* unit) {
        Effect& e = Self();
        e.drawX = SliderKnobX(widget, value);
        e.drawY = widget.y + 1.0;
        e.DrawImage(kKnobImage, 0, 0, 0, 0);

        e.colourR = 0.8;
        e.colourG = 0.8;
        e.colourB = 0.8;
        e.FormatString(kSliderValueTextId, kSliderValueFormatId, shown);
        e.GetString(kSliderValueTextId) += unit;
        e.drawX = widget.x + widget.w + kSliderTextGap;
        e.drawY = widget.y + widget.h * 0.5 - e.textHeight * 0.5;
        e.DrawString(kSliderValueTextId);
    }

    // A vertical gain-reduction bar hanging from meterTop + 41 at column x,
    // for gain^kMeterExponent, with its hold line; current colour and alpha.
    void DrawMeter(double gain, MeterState& state, double x, double meterTop) {
        Effect& e = Self();
        const double top = meterTop + kMeterBarOffset;
        const double length = MeterBarLength(gain, kMeterExponent);
        e.FillRect(x, top + 1.0, kMeterBarWidth, length);
        HoldMeter(state, length);
        e.FillRect(x, top + 1.0 + state.heldLength, kMeterBarWidth, 1.0);
    }

    // The held reduction of a gain as white dB text, centred 5 pixels right of
    // centreX at meterTop + 25, at most columnWidth wide.
    void DrawReductionReadout(double gain, ReadoutState& state, double centreX, double meterTop,
                              double columnWidth) {
        Effect& e = Self();
        const double y = meterTop + kReadoutOffset;
        const double db = HoldReduction(state, gain);
        e.colourR = 1.0;
        e.colourG = 1.0;
        e.colourB = 1.0;
        e.FormatString(kReadoutTextId, kReadoutFormatId, ShownReduction(db));
        const std::string text = e.GetString(kReadoutTextId);
        double width = VeSTGetStringWidth(e.adapter, text.c_str());
        // A text wider than its column would run into the next readout (from
        // about 10 dB in 20-pixel columns): it is drawn at the largest font
        // size that leaves kReadoutGap clear, and the font is set back after.
        const auto font = e.fonts.find(ScriptToInt(e.currentFont));
        const int32_t size = VeSTGetFontSize(e.adapter);
        int32_t fitted = size;
        while (font != e.fonts.end() && width > columnWidth - kReadoutGap && fitted > 1) {
            VeSTSetFont(e.adapter, font->second.face.c_str(), --fitted, font->second.style);
            width = VeSTGetStringWidth(e.adapter, text.c_str());
        }
        e.drawX = centreX - width * 0.5 + kReadoutShift;
        e.drawY = y;
        e.DrawString(kReadoutTextId);
        if (fitted != size)
            VeSTSetFont(e.adapter, font->second.face.c_str(), size, font->second.style);
    }

    // A two-state box with its hit box at (left, top): flips `value` once per
    // press and sets parametersChanged; answers whether it flipped.
    bool DecideToggleBox(double left, double top, ToggleBoxState& state, double& value) {
        if (!ToggleInteract(state, Mouse(), left, top, value)) return false;
        Self().editor.parametersChanged = 1.0;
        return true;
    }

    // The toggle box's mark, drawn while `value` is true.
    void PaintToggleBox(double left, double top, double value) {
        Effect& e = Self();
        if (!ScriptTrue(value)) return;
        e.colourR = 0.9;
        e.colourG = 0.9;
        e.colourB = 1.0;
        e.FillRect(left + kToggleMarkInset, top + kToggleMarkInset, kToggleMarkSize,
                   kToggleMarkSize);
    }

  private:
    Effect& Self() { return static_cast<Effect&>(*this); }
    const WidgetMouse& Mouse() { return Self().editor.gfxMouse; }
};

} // namespace tmx
