// The editor's own variables of an effect, and the row type of its fader
// table. All of it belongs to the editor's thread and is 0 after OnOpen.
#pragma once

#include "effects/common/editor/widget_logic.h"

#include <cstdint>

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

// One fader of an editor: its slider, rectangle (h 17) and its own range.
struct FaderRow {
    int32_t slider;
    double x, y, w;
    double minimum, maximum, step, defaultValue;
    int32_t unitId; // string id of the unit text
};
constexpr double kFaderHeight = 17.0;

} // namespace tmx
