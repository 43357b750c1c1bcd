// The TMX-2 editor's layout (500 x 400): nine faders, the M/S toggle box, two
// meter columns (channel 1 = left or mid, channel 2 = right or side, in either
// mode) and the build text. Read by the editor (tmx2_editor.cpp, and the meter
// layout CompressorEffect sets from it) and by the artwork generator (tools/artwork).
#pragma once

#include "effects/common/tables/editor_layout.h"
#include "effects/stereo/tmx2_controls.h"

namespace tmx2 {

// clang-format off
constexpr tmx::EditorLayout<9, kChannels> kEditorLayout = {
    500, 400,
    // Faders in drawing order: slider, x, y, w; the rest from the slider's row.
    // The channel link is half as wide and shares its row with the M/S box.
    {
        tmx::Fader(kSliderTable, kThreshold,    120,  40, 200),
        tmx::Fader(kSliderTable, kAttack,       120,  70, 200),
        tmx::Fader(kSliderTable, kRelease,      120, 100, 200),
        tmx::Fader(kSliderTable, kRatio,        120, 130, 200),
        tmx::Fader(kSliderTable, kKnee,         120, 160, 200),
        tmx::Fader(kSliderTable, kRmsPeakRatio, 120, 190, 200),
        tmx::Fader(kSliderTable, kRmsTime,      120, 220, 200),
        tmx::Fader(kSliderTable, kChannelLink,  220, 280, 100),
        tmx::Fader(kSliderTable, kOutput,       120, 250, 200),
    },
    7, // faders drawn before the toggle box
    // The M/S toggle box (hit box 122..133, 282..293); on = mid/side.
    tmx::ToggleBox(kSliderTable, kChannelProcessing, 122, 282, "M/S"),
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
static_assert(tmx::WidgetsMatchSliders(kEditorLayout, kSliderTable),
              "a widget without its slider, or a fader leaving its slider's range unmarked");

} // namespace tmx2
