// What the editors' widgets decide, apart from what they draw: the state
// record of each widget kind and the arithmetic of one redraw (the slider
// widget's drag, the toggle box's click, the meter bar's length and hold line,
// the readout's held reduction). Plain functions over numbers; the drawing
// members in effects/common/editor/script_widgets.h call them, tests drive them alone.
//
// Every widget sees the mouse once per redraw (WidgetMouse, copied by OnGfx
// before the first widget), so hold times and click detection count redraws.
// A button word is "no button" inside the dead band around 0 (ScriptTrue);
// the modifier bits are read from its integer part: 4 control, 8 shift.
//
// Threads: the editor's thread only (see docs/threads.md). All state starts at 0 (OnOpen).
#pragma once

namespace tmx {

// One slider widget (fader).
struct SliderWidgetState {
    double armed = 0.0;      // 1 once a redraw saw the mouse over it with no button down
    double dragging = 0.0;   // 1 while a drag is in progress
    double dragStartX = 0.0; // mouse x where the current fine (shift) drag began, else 0
};

// One meter bar.
struct MeterState {
    double heldLength = 0.0;  // pixels, never below 0
    double holdCounter = 0.0; // redraws since heldLength was last reached
};

// One gain-reduction readout.
struct ReadoutState {
    double heldReduction = 0.0; // held divisor, 1 = no reduction
    double holdCounter = 0.0;   // redraws since heldReduction was last reached
};

// One toggle box.
struct ToggleBoxState {
    double armed = 0.0; // 1 once a redraw saw the mouse over it with no button down
};

// The mouse as one redraw sees it: script button bits, view pixels.
struct WidgetMouse {
    double buttons = 0.0;
    double x = 0.0;
    double y = 0.0;
};

constexpr int kControlBit = 4;
constexpr int kShiftBit = 8;

// ---------------------------------------------------------------- slider widget

// A slider widget's rectangle and its own range (which may differ from the
// slider definition's). maximum > minimum, step > 0.
struct SliderGeometry {
    double x, y, w, h;
    double minimum, maximum, step;
    double defaultValue; // what a control-drag sets
};

constexpr double kKnobHalfWidth = 13.0;
constexpr double kKnobWidth = 26.0;
// The knob travels w - 28 pixels.
constexpr double kKnobTravelInset = 28.0;

struct SliderOutcome {
    double value; // clamped to the widget's range: the widget's new sliderCopy
    bool dragged; // this redraw dragged the widget (sets parametersChanged)
};

// One redraw of the widget's mouse handling (arming, drag with its fine and
// default variants, quantisation up to the next step from the minimum) and
// the clamp that runs on every call.
SliderOutcome SliderInteract(SliderWidgetState& state, const WidgetMouse& mouse,
                             const SliderGeometry& widget, double value);

// Left edge of the knob image for a value inside the widget's range.
double SliderKnobX(const SliderGeometry& widget, double value);

// ---------------------------------------------------------------- toggle box

constexpr double kToggleHitSize = 11.0; // hit box left..left + 11, top..top + 11
constexpr double kToggleMarkInset = 2.0;
constexpr double kToggleMarkSize = 7.0;

// One redraw of a toggle box at (left, top): flips value (v = 1 - v) at the
// first redraw that sees a button down over the box after one that saw the
// mouse over it with none. Answers whether it flipped.
bool ToggleInteract(ToggleBoxState& state, const WidgetMouse& mouse, double left, double top,
                    double& value);

// ---------------------------------------------------------------- meter bar

constexpr double kMeterBarOffset = 40.0; // bar top below meterTop
constexpr double kMeterBarWidth = 10.0;
constexpr double kMeterBarHeight = 300.0; // longest drawn bar 299
constexpr double kMeterHoldRedraws = 100.0;
constexpr double kMeterFallPixels = 3.0;
constexpr double kMeterExponent = 1.0; // every bar shows its gain as it is

// Bar length in pixels for a gain factor raised to exponent: 0 when
// gain^exponent >= 299/300, towards 299 as it falls to 0. A gain that gives
// no number (NaN) draws no bar.
double MeterBarLength(double gain, double exponent);

// Takes this redraw's length into the held length: a new maximum holds for
// 100 redraws, then the hold line rises 3 pixels per redraw.
void HoldMeter(MeterState& state, double length);

// ---------------------------------------------------------------- readout

constexpr double kReadoutOffset = 25.0; // text top below meterTop
constexpr double kReadoutHoldRedraws = 20.0;
constexpr double kReadoutShift = 5.0; // text centred this far right of centreX

// Takes this redraw's gain into the held reduction: a new maximum holds for
// 20 redraws, then the readout follows the current value. Answers the held
// reduction in dB (0 or negative).
double HoldReduction(ReadoutState& state, double gain);

// The reduction as the readout prints it with one decimal ("%.1f"): one that
// rounds to zero is 0, so it reads "0.0", not "-0.0".
double ShownReduction(double db);

} // namespace tmx
