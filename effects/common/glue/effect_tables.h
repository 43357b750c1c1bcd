// The constant tables an effect hands to CompressorEffect
// (compressor_effect.h): its sliders, the numbers of the controls both
// compressors have, the sliders its editor shows, its strings and images.
#pragma once

#include "effects/common/glue/effect_hooks.h"

#include <cstddef>
#include <cstdint>

namespace tmx {

// The slider numbers of the controls both compressors have.
struct ControlSliders {
    int32_t attack, release, ratio, knee, rmsPeakRatio, rmsTime;
};

// An effect's constant tables, as CompressorEffect reads them.
struct CompressorTables {
    const SliderRow* sliders;
    size_t sliderCount;
    ControlSliders controls;
    const int* copiedSliders; // the sliders OnSlider copies into sliderCopy
    size_t copiedCount;
    const StringRow* strings;
    size_t stringCount;
    const char* const* imageNames;
    int imageCount;
};

// The tables of an effect from its arrays.
template <size_t SliderCount, size_t CopiedCount, size_t StringCount, size_t ImageCount>
constexpr CompressorTables
MakeTables(const SliderRow (&sliders)[SliderCount], const ControlSliders& controls,
           const int (&copiedSliders)[CopiedCount], const StringRow (&strings)[StringCount],
           const char* const (&imageNames)[ImageCount]) {
    return {sliders,       SliderCount, controls,
            copiedSliders, CopiedCount, strings,
            StringCount,   imageNames,  static_cast<int>(ImageCount)};
}

} // namespace tmx
