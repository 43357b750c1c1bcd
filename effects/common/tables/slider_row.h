// One row per control of an effect: the slider the host sees as a parameter
// and how the editor's fader for it reads. The effect defines its sliders from
// its table (AddSliders, effect_hooks.h) in row order, so a row's position is
// the host's parameter index; its editor layout (editor_layout.h) places the
// widget of a row and takes everything else from it. A row of a control both
// compressors have names the member of CompressorControls it feeds, so that the
// compressor core's controls are read in one pass over the table. Plain data,
// no runtime: the layout tables and the artwork generator include it.
#pragma once

#include "effects/common/dsp/compressor_controls.h"

#include <cstddef>
#include <cstdint>

namespace tmx {

// The control of the compressor core a slider feeds, or kNotShared for a
// control of the effect's own.
using SharedControl = double CompressorControls::*;
constexpr SharedControl kNotShared = nullptr;

// Where a fader ends when not at its slider's maximum: short of it (the
// fader's travel covers the useful part of a wide host range), or past it (the
// editor offers values a host cannot set; the knob stays at its end for them,
// and the host is told 1).
struct FaderEnd {
    enum Kind { kSliderMaximum, kShortOfSlider, kPastSlider };
    Kind kind = kSliderMaximum;
    double maximum = 0.0;
};
constexpr FaderEnd FaderStopsAt(double maximum) {
    return {FaderEnd::kShortOfSlider, maximum};
}
constexpr FaderEnd FaderReachesPastSliderTo(double maximum) {
    return {FaderEnd::kPastSlider, maximum};
}

struct SliderRow {
    int32_t number;
    const char* name; // the host's parameter name and the fader's panel label
    double defaultValue;
    double minimum;                // what the host's 0 stands for; the fader's minimum
    double maximum;                // what the host's 1 stands for
    double step;                   // quantisation of host-set values
    const char* choice0 = nullptr; // choice names, or null
    const char* choice1 = nullptr;
    SharedControl feeds = kNotShared;
    // The fader: text after its value, its own quantisation, its end.
    const char* unit = "";
    double faderStep = 0.0;
    FaderEnd faderEnd = {};

    constexpr double FaderMaximum() const {
        return faderEnd.kind == FaderEnd::kSliderMaximum ? maximum : faderEnd.maximum;
    }
    // The fader's end is where its mark says: inside the slider's range unless
    // marked past it, and past it when so marked.
    constexpr bool FaderEndAsMarked() const {
        switch (faderEnd.kind) {
        case FaderEnd::kShortOfSlider:
            return faderEnd.maximum > minimum && faderEnd.maximum < maximum;
        case FaderEnd::kPastSlider:
            return faderEnd.maximum > maximum;
        default:
            return true;
        }
    }
};

// The position of slider `number` in `rows` (its host parameter index), or -1.
template <size_t Count>
constexpr int32_t SliderIndex(const SliderRow (&rows)[Count], int32_t number) {
    for (size_t i = 0; i < Count; ++i)
        if (rows[i].number == number) return static_cast<int32_t>(i);
    return -1;
}

} // namespace tmx
