// The constant tables an effect hands to CompressorEffect
// (compressor_effect.h): its sliders (with the controls both compressors
// have), the sliders its editor shows, its strings and images.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/glue/effect_hooks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tmx {

// Every member of CompressorControls is fed by exactly one row of `rows`, and
// that row's default is the member's own (the value SafeControls puts in place
// of one that is not finite). The members are counted by size: all are doubles.
template <size_t Count> constexpr bool CoreControlsMarkedOnce(const SliderRow (&rows)[Count]) {
    static_assert(sizeof(CompressorControls) % sizeof(double) == 0);
    size_t fed = 0;
    for (size_t i = 0; i < Count; ++i) {
        const SharedControl feeds = rows[i].feeds;
        if (feeds == kNotShared) continue;
        if (rows[i].defaultValue != CompressorControls{}.*feeds) return false;
        for (size_t j = 0; j < i; ++j)
            if (rows[j].feeds == feeds) return false;
        ++fed;
    }
    return fed == sizeof(CompressorControls) / sizeof(double);
}

// The controls both compressors have as `sliders` (indexed by slider number)
// hold them: each member from the slider of the row that feeds it.
template <class Sliders>
CompressorControls ReadSharedControls(const SliderRow* rows, size_t count, const Sliders& sliders) {
    CompressorControls raw;
    for (size_t i = 0; i < count; ++i)
        if (rows[i].feeds != kNotShared) raw.*rows[i].feeds = sliders[rows[i].number];
    return raw;
}

// An effect's constant tables, as CompressorEffect reads them.
struct CompressorTables {
    const SliderRow* sliders;
    size_t sliderCount;
    const int* copiedSliders; // the sliders OnSlider copies into sliderCopy
    size_t copiedCount;
    const StringRow* strings;
    size_t stringCount;
    const char* const* imageNames;
    int imageCount;
};

// One more than the largest slider number of `rows`: the size of an array
// indexed by slider number.
template <size_t Count> constexpr int SliderSlots(const SliderRow (&rows)[Count]) {
    int largest = 0;
    for (const SliderRow& row : rows)
        if (row.number > largest) largest = row.number;
    return largest + 1;
}

// An effect's sliders as its settings are derived from them: each value held
// safe by its row in the effect's slider table.
class SliderReader {
  public:
    SliderReader(const TSkarvel& effectIn, const CompressorTables& tablesIn)
        : effect(effectIn), tables(tablesIn) {}

    // The slider's value, or its default when the value is not finite.
    double OrDefault(int number) const {
        const SliderRow* row = FindSliderRow(tables.sliders, tables.sliderCount, number);
        return FiniteOr(effect.sliders[number], row ? row->defaultValue : 0.0);
    }
    // The slider's value held to its row's range (see SliderInRange).
    double InRange(int number) const {
        return SliderInRange(effect, tables.sliders, tables.sliderCount, number);
    }

  private:
    const TSkarvel& effect;
    const CompressorTables& tables;
};

// The tables of an effect from its arrays: the copied sliders those its
// editor shows.
template <size_t SliderCount, size_t CopiedCount, size_t StringCount, size_t ImageCount>
constexpr CompressorTables MakeTables(const SliderRow (&sliders)[SliderCount],
                                      const std::array<int, CopiedCount>& copiedSliders,
                                      const StringRow (&strings)[StringCount],
                                      const char* const (&imageNames)[ImageCount]) {
    return {sliders, SliderCount, copiedSliders.data(), CopiedCount,
            strings, StringCount, imageNames,           static_cast<int>(ImageCount)};
}

} // namespace tmx
