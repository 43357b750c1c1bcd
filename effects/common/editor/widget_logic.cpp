#include "effects/common/editor/widget_logic.h"

#include "runtime/script_value.h"

#include <cmath>

namespace tmx {

namespace {

bool Inside(double v, double low, double high) {
    return low <= v && v <= high;
}

} // namespace

SliderOutcome SliderInteract(SliderWidgetState& state, const WidgetMouse& mouse,
                             const SliderGeometry& widget, double value) {
    const double range = std::fabs(widget.minimum - widget.maximum);
    const double travel = widget.w - kKnobTravelInset;
    const bool button = ScriptTrue(mouse.buttons);
    const int bits = ScriptToInt(mouse.buttons);

    const bool over = Inside(mouse.x, widget.x, widget.x + widget.w) &&
                      Inside(mouse.y, widget.y, widget.y + widget.h);
    if (over) {
        if (!button)
            state.armed = 1.0;
        else if (ScriptTrue(state.armed))
            state.dragging = 1.0;
    } else {
        state.armed = 0.0; // a drag in progress goes on outside
    }
    if (!button) {
        state.dragging = 0.0;
        state.dragStartX = 0.0;
    }

    bool dragged = false;
    if (ScriptTrue(state.dragging)) {
        double position;
        if (bits & kShiftBit) {
            if (!ScriptTrue(state.dragStartX)) state.dragStartX = mouse.x;
            const double start = state.dragStartX;
            // Equal to the ordinary position where the fine drag starts; from
            // there the knob moves 100 / start pixels per pixel of mouse.
            position =
                (mouse.x / start - 1.0) * 100.0 + kKnobHalfWidth + (start - widget.x - kKnobWidth);
        } else {
            position = mouse.x - widget.x - kKnobHalfWidth; // no grab offset
            state.dragStartX = 0.0;
        }
        const double fraction = position / travel;
        const double inverse = 1.0 / widget.step;
        // Up to the next multiple of the step counted from the minimum.
        const double q = std::ceil(fraction * range * inverse) / inverse;
        value = q + widget.minimum;
        if (bits & kControlBit) value = widget.defaultValue;
        dragged = true; // even when the quantised value did not change
    }

    if (value > widget.maximum) value = widget.maximum;
    if (!(value > widget.minimum)) value = widget.minimum; // a NaN too
    return {value, dragged};
}

double SliderKnobX(const SliderGeometry& widget, double value) {
    const double range = std::fabs(widget.minimum - widget.maximum);
    const double travel = widget.w - kKnobTravelInset;
    return widget.x + 1.0 + travel * (value + range - widget.maximum) / range;
}

bool ToggleInteract(ToggleBoxState& state, const WidgetMouse& mouse, double left, double top,
                    double& value) {
    const bool over =
        Inside(mouse.x, left, left + kToggleHitSize) && Inside(mouse.y, top, top + kToggleHitSize);
    if (!over) {
        state.armed = 0.0;
        return false;
    }
    if (!ScriptTrue(mouse.buttons)) {
        state.armed = 1.0;
        return false;
    }
    if (!ScriptTrue(state.armed)) return false; // held, or pressed outside first
    value = 1.0 - value;
    state.armed = 0.0;
    return true;
}

double MeterBarLength(double gain, double exponent) {
    const double scaled = std::pow(gain, exponent) * kMeterBarHeight;
    if (std::isnan(scaled)) return 0.0;
    const double longest = kMeterBarHeight - 1.0;
    return longest - (scaled < longest ? scaled : longest);
}

void HoldMeter(MeterState& state, double length) {
    if (length >= state.heldLength) {
        state.heldLength = length;
        state.holdCounter = 0.0;
    } else {
        state.holdCounter += 1.0;
        if (state.holdCounter > kMeterHoldRedraws) state.heldLength -= kMeterFallPixels;
    }
    if (!(state.heldLength > 0.0)) state.heldLength = 0.0;
}

double HoldReduction(ReadoutState& state, double gain) {
    double current = 1.0 / gain;
    if (!(current > 1.0)) current = 1.0; // no reduction, or no number
    if (current >= state.heldReduction) {
        state.heldReduction = current;
        state.holdCounter = 0.0;
    } else {
        state.holdCounter += 1.0;
        if (state.holdCounter > kReadoutHoldRedraws) state.heldReduction = current;
    }
    return 20.0 * std::log10(1.0 / state.heldReduction);
}

double ShownReduction(double db) {
    // The double nearest -0.05 lies just beyond it and prints as "-0.1";
    // every one above it prints as zero.
    return db > -0.05 ? 0.0 : db;
}

} // namespace tmx
