// The TMX-5 editor's layout (590 x 450): fourteen faders, the SMPTE ITU / FILM
// toggle box, six meter columns in the column order of the channel mode, and
// the build text. Read by the editor (tmx5_editor.cpp, and the meter layout
// CompressorEffect sets from it) and by the artwork generator (tools/artwork).
#pragma once

#include "effects/common/editor/editor_layout.h"
#include "effects/surround/tmx5_controls.h"

namespace tmx5 {

// clang-format off
constexpr tmx::EditorLayout<14, kChannels> kEditorLayout = {
    590, 450,
    // Faders in drawing order: slider, x, y, w, the widget's own minimum,
    // maximum, step and default, unit string id, panel label. Knee and release
    // differ from the slider definitions (30 and 2000), the steps are finer.
    {
        {kThresholdLR,   120,  40, 200, -40,    0, 0.5,    0, 10016, "Threshold L/R"},
        {kThresholdC,    120,  60, 200, -40,    0, 0.5,    0, 10018, "Threshold C"},
        {kThresholdLFE,  120,  80, 200, -40,    0, 0.5,    0, 10020, "Threshold LFE"},
        {kThresholdLsRs, 120, 100, 200, -40,    0, 0.5,    0, 10022, "Threshold Ls/Rs"},
        {kAttack,        120, 150, 200,   0,  100, 0.5,    1, 10024, "Attack"},
        {kRelease,       120, 170, 200,  20, 2000,   1,  500, 10026, "Release"},
        {kRatio,         120, 190, 200,   1,   20, 0.5,    4, 10028, "Ratio"},
        {kKnee,          120, 210, 200,   0,   30,   1,    0, 10030, "Knee"},
        {kRmsPeakRatio,  120, 230, 200,   0,    1, 0.01, 0.5, 10032, "RMS/Peak Ratio"},
        {kRmsTime,       120, 250, 200,  -1,    1, 0.1,    0, 10034, "RMS Time"},
        {kOutputLR,      120, 300, 200, -20,   20, 0.5,    0, 10037, "Output L/R"},
        {kOutputC,       120, 320, 200, -20,   20, 0.5,    0, 10039, "Output C"},
        {kOutputLFE,     120, 340, 200, -20,   20, 0.5,    0, 10041, "Output LFE"},
        {kOutputLsRs,    120, 360, 200, -20,   20, 0.5,    0, 10043, "Output Ls/Rs"},
    },
    10, // faders drawn before the toggle box
    // The channel-order toggle box (hit box 527..538, 412..423); on = FILM.
    {kChannelMode, 527, 412, "FILM channel order"},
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

} // namespace tmx5
