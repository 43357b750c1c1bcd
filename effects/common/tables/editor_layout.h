// Where an editor's widgets, meters and texts are: the types of the one
// constexpr layout table each effect has (tmx5_layout.h, tmx2_layout.h). The
// editor code draws from it and the artwork generator (tools/artwork) draws
// the panel behind the widgets from it, so the two line up by construction.
// Plain data, no runtime: the generator includes it with the slider tables.
#pragma once

#include "effects/common/tables/slider_row.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tmx {

// Every fader is this high.
constexpr double kFaderHeight = 17.0;

// One fader: its slider and the slider's host parameter index, rectangle,
// the widget's own range, step and default, the text after its value and the
// label printed beside it on the panel, all but the rectangle from the
// slider's row (see Fader).
struct FaderRow {
    int32_t slider;
    int32_t parameter; // -1: the slider is not in the table
    double x, y, w;
    double minimum, maximum, step, defaultValue;
    const char* unit;
    const char* label;
};

// The fader of slider `number` of `rows` at (x, y), w wide.
template <size_t Count>
constexpr FaderRow Fader(const SliderRow (&rows)[Count], int32_t number, double x, double y,
                         double w) {
    const int32_t parameter = SliderIndex(rows, number);
    const SliderRow& row = rows[parameter < 0 ? 0 : parameter];
    FaderRow fader{};
    fader.slider = number;
    fader.parameter = parameter;
    fader.x = x;
    fader.y = y;
    fader.w = w;
    fader.minimum = row.minimum;
    fader.maximum = row.FaderMaximum();
    fader.step = row.faderStep;
    fader.defaultValue = row.defaultValue;
    fader.unit = row.unit;
    fader.label = row.name;
    return fader;
}

// The toggle box of a slider: its 12 x 12 hit box at (left, top), and the
// label printed to its left on the panel.
struct ToggleBoxRow {
    int32_t slider;
    int32_t parameter; // -1: the slider is not in the table
    double left, top;
    const char* label;
};

// The toggle box of slider `number` of `rows`.
template <size_t Count>
constexpr ToggleBoxRow ToggleBox(const SliderRow (&rows)[Count], int32_t number, double left,
                                 double top, const char* label) {
    return {number, SliderIndex(rows, number), left, top, label};
}

// The meter columns, left to right: both bars of column c at columnX[c], its
// readout centred on readoutCentreX[c]; column c shows channel
// columnChannel[mode][c] in mode 0 or 1. The mode label image sits at
// (meterLeft + kModeLabelOffsetX, meterTop + kModeLabelOffsetY).
template <int Columns> struct MeterColumns {
    double meterLeft, meterTop;
    double columnX[Columns];
    double readoutCentreX[Columns];
    int columnChannel[2][Columns];
};
constexpr double kModeLabelOffsetX = 10.0;
constexpr double kModeLabelOffsetY = 343.0;

template <int Faders, int Columns> struct EditorLayout {
    static constexpr int kFaders = Faders;
    static constexpr int kColumns = Columns;

    int width, height;       // the editor, and its background image
    FaderRow faders[Faders]; // in drawing order
    int fadersBeforeToggle;
    ToggleBoxRow toggle;
    MeterColumns<Columns> meters;
    int32_t readoutFontId; // "Arial", 12
    int32_t buildFontId;   // "Arial", 12
    double buildTextX, buildTextY;

    constexpr double ModeLabelX() const { return meters.meterLeft + kModeLabelOffsetX; }
    constexpr double ModeLabelY() const { return meters.meterTop + kModeLabelOffsetY; }

    // The sliders the widgets show: the faders', then the toggle box's.
    constexpr std::array<int, Faders + 1> ShownSliders() const {
        std::array<int, Faders + 1> shown{};
        for (int i = 0; i < Faders; ++i)
            shown[static_cast<size_t>(i)] = faders[i].slider;
        shown[Faders] = toggle.slider;
        return shown;
    }
};

// Every widget's slider is in `rows`, every fader has a step, and every fader
// ends where its row's mark says (at its slider's maximum, short of it, or
// deliberately past it), so no fader leaves its slider's range unmarked.
template <int Faders, int Columns, size_t Count>
constexpr bool WidgetsMatchSliders(const EditorLayout<Faders, Columns>& layout,
                                   const SliderRow (&rows)[Count]) {
    if (layout.toggle.parameter < 0) return false;
    for (const FaderRow& fader : layout.faders) {
        if (fader.parameter < 0 || !(fader.step > 0.0)) return false;
        if (!rows[fader.parameter].FaderEndAsMarked()) return false;
        if (!(fader.maximum > fader.minimum)) return false;
    }
    return true;
}

} // namespace tmx
