// What TMX-5's effect and its editor layout share: its channels in detector
// order, its slider numbers and its slider table, one row per control. Plain
// constants, no runtime.
#pragma once

#include "effects/common/tables/slider_row.h"

namespace tmx5 {

constexpr int kChannels = 6;

enum Channel { kL, kR, kC, kLFE, kLs, kRs };

// A row's place in kSliderTable is the host's parameter number, and its slider
// number is its slot in the saved chunk (the value after the marker at that
// position). Host automation and saved sessions address the controls by these
// numbers, so a new control is appended: a row at the end with a slider
// number never used before. No row is inserted, reordered or renumbered, or
// every saved session and automation lane would land on the wrong control
// (tests/effects/saved_chunks/ holds sessions that must keep loading).
// clang-format off
enum Slider {
    kThresholdLR = 1, kThresholdC = 2, kThresholdLFE = 3, kThresholdLsRs = 4,
    kAttack = 6, kRelease = 7, kRatio = 8, kKnee = 9, kRmsPeakRatio = 10, kRmsTime = 11,
    kChannelMode = 12,
    kOutputLR = 14, kOutputC = 15, kOutputLFE = 16, kOutputLsRs = 17,
};

// number, name, default, minimum, maximum, step, choices, the shared control
// it feeds (a member of tmx::CompressorControls, or kNotShared); the
// fader's unit, step and end. Release's fader stops short of the host's range
// (a host value above 2000 ms shows at the fader's end and is kept); Knee's
// reaches past it (a knee dragged above 20 dB is told to the host as 1).
using Shared = tmx::CompressorControls;
using tmx::kNotShared;
inline constexpr tmx::SliderRow kSliderTable[] = {
    {kThresholdLR,   "Threshold L/R",   0,   -40,    0,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kThresholdC,    "Threshold C",     0,   -40,    0,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kThresholdLFE,  "Threshold LFE",   0,   -40,    0,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kThresholdLsRs, "Threshold Ls/Rs", 0,   -40,    0,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kAttack,        "Attack",          1,     0,  100,   1, nullptr, nullptr, &Shared::attackMs, "ms", 0.5},
    {kRelease,       "Release",         500,  20, 5000,   1, nullptr, nullptr, &Shared::releaseMs, "ms", 1,
     tmx::FaderStopsAt(2000)},
    {kRatio,         "Ratio",           4,     1,   20,   1, nullptr, nullptr, &Shared::ratio, ":1", 0.5},
    {kKnee,          "Knee",            0,     0,   20,   1, nullptr, nullptr, &Shared::knee, "dB", 1,
     tmx::FaderReachesPastSliderTo(30)},
    {kRmsPeakRatio,  "RMS/Peak Ratio",  0.5,   0,    1, 0.1, nullptr, nullptr, &Shared::rmsPeakRatio, "", 0.01},
    {kRmsTime,       "RMS Time",        0,    -1,    1, 0.1, nullptr, nullptr, &Shared::rmsTime, "", 0.1},
    {kChannelMode,   "Channel Mode",    0,     0,    1,   1, "SMPTE ITU", "FILM"},
    {kOutputLR,      "Output L/R",      0,   -20,   20,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kOutputC,       "Output C",        0,   -20,   20,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kOutputLFE,     "Output LFE",      0,   -20,   20,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
    {kOutputLsRs,    "Output Ls/Rs",    0,   -20,   20,   1, nullptr, nullptr, kNotShared, "dB", 0.5},
};
// clang-format on

} // namespace tmx5
