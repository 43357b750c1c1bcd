// The TMX-2 editor's layout (500 x 400): nine faders, the M/S toggle box, two
// meter columns (channel 1 = left or mid, channel 2 = right or side, in either
// mode) and the build text. Read by the editor (tmx2_editor.cpp, and the meter
// layout CompressorEffect sets from it) and by the artwork generator (tools/artwork).
#pragma once

#include "effects/common/editor/editor_layout.h"
#include "effects/stereo/tmx2_controls.h"

namespace tmx2 {

// clang-format off
constexpr tmx::EditorLayout<9, kChannels> kEditorLayout = {
    500, 400,
    // Faders in drawing order: slider, x, y, w, the widget's own minimum,
    // maximum, step and default, unit string id, panel label. The channel link
    // is half as wide and shares its row with the M/S box.
    {
        {kThreshold,    120,  40, 200, -40,    0,  0.5,   0, 10016, "Threshold"},
        {kAttack,       120,  70, 200,   0,  100,  0.5,   1, 10018, "Attack"},
        {kRelease,      120, 100, 200,  20, 2000,    1, 500, 10020, "Release"},
        {kRatio,        120, 130, 200,   1,   20,  0.5,   4, 10022, "Ratio"},
        {kKnee,         120, 160, 200,   0,   30,    1,   0, 10024, "Knee"},
        {kRmsPeakRatio, 120, 190, 200,   0,    1, 0.01, 0.5, 10026, "RMS/Peak Ratio"},
        {kRmsTime,      120, 220, 200,  -1,    1,  0.1,   0, 10028, "RMS Time"},
        {kChannelLink,  220, 280, 100,   0,  100,   10,   0, 10031, "Channel Link"},
        {kOutput,       120, 250, 200, -20,   20,  0.5,   0, 10033, "Output"},
    },
    7, // faders drawn before the toggle box
    // The M/S toggle box (hit box 122..133, 282..293); on = mid/side.
    {kChannelProcessing, 122, 282, "M/S"},
    {
        410, 6, // meter left and top
        {420, 440}, // column x
        {416, 444}, // readout centre x
        {{0, 1}, {0, 1}}, // columns show channels 1 and 2 in order, in either mode
    },
    10035, // readout font, "Arial"
    10036, // build text font, "Arial"
    315, 376, // build text
};
// clang-format on

} // namespace tmx2
