// Where an editor's widgets, meters and texts are: the types of the one
// constexpr layout table each effect has (tmx5_layout.h, tmx2_layout.h). The
// editor code draws from it and the artwork generator (tools/artwork) draws
// the panel behind the widgets from it, so the two line up by construction.
// Plain data, no runtime: the generator includes it alone.
#pragma once

#include <cstdint>

namespace tmx {

// Every fader is this high.
constexpr double kFaderHeight = 17.0;

// One fader: its slider, rectangle, the widget's own range (which may differ
// from the slider definition), the string id of its unit text and the label
// printed beside it on the panel.
struct FaderRow {
    int32_t slider;
    double x, y, w;
    double minimum, maximum, step, defaultValue;
    int32_t unitId;
    const char* label;
};

// The toggle box of a slider: its 12 x 12 hit box at (left, top), and the
// label printed to its left on the panel.
struct ToggleBoxRow {
    int32_t slider;
    double left, top;
    const char* label;
};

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
};

} // namespace tmx
