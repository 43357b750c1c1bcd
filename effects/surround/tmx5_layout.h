// The TMX-5 editor's layout (590 x 450): fourteen faders, the SMPTE ITU / FILM
// toggle box, six meter columns in the column order of the channel mode, and
// the build text. Read by the editor (tmx5_editor.cpp, and the meter layout
// CompressorEffect sets from it) and by the artwork generator (tools/artwork).
#pragma once

#include "effects/common/tables/editor_layout.h"
#include "effects/surround/tmx5_controls.h"

namespace tmx5 {

// clang-format off
constexpr tmx::EditorLayout<14, kChannels> kEditorLayout = {
    590, 450,
    // Faders in drawing order: slider, x, y, w; the rest from the slider's row.
    {
        tmx::Fader(kSliderTable, kThresholdLR,   120,  40, 200),
        tmx::Fader(kSliderTable, kThresholdC,    120,  60, 200),
        tmx::Fader(kSliderTable, kThresholdLFE,  120,  80, 200),
        tmx::Fader(kSliderTable, kThresholdLsRs, 120, 100, 200),
        tmx::Fader(kSliderTable, kAttack,        120, 150, 200),
        tmx::Fader(kSliderTable, kRelease,       120, 170, 200),
        tmx::Fader(kSliderTable, kRatio,         120, 190, 200),
        tmx::Fader(kSliderTable, kKnee,          120, 210, 200),
        tmx::Fader(kSliderTable, kRmsPeakRatio,  120, 230, 200),
        tmx::Fader(kSliderTable, kRmsTime,       120, 250, 200),
        tmx::Fader(kSliderTable, kOutputLR,      120, 300, 200),
        tmx::Fader(kSliderTable, kOutputC,       120, 320, 200),
        tmx::Fader(kSliderTable, kOutputLFE,     120, 340, 200),
        tmx::Fader(kSliderTable, kOutputLsRs,    120, 360, 200),
    },
    10, // faders drawn before the toggle box
    // The channel-order toggle box (hit box 527..538, 412..423); on = FILM.
    tmx::ToggleBox(kSliderTable, kChannelMode, 527, 412, "FILM channel order"),
    {
        410, 5, // meter left and top
        {420, 440, 460, 480, 500, 520}, // column x
        {420, 440, 460, 480, 500, 520}, // readout centre x
        // The channel each column shows: SMPTE ITU, then FILM.
        {{kL, kR, kC, kLFE, kLs, kRs}, {kL, kC, kR, kLs, kRs, kLFE}},
    },
    10045, // readout font, "Arial"
    10046, // build text font, "Arial"
    317, 425, // build text
};
// clang-format on
static_assert(tmx::WidgetsMatchSliders(kEditorLayout, kSliderTable),
              "a widget without its slider, or a fader leaving its slider's range unmarked");

} // namespace tmx5
