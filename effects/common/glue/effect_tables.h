// The constant tables an effect hands to CompressorEffect
// (compressor_effect.h): its sliders, the numbers of the controls both
// compressors have, the sliders its editor shows, its strings and images.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/glue/effect_hooks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tmx {

// The slider numbers of the controls both compressors have.
struct ControlSliders {
    int32_t attack, release, ratio, knee, rmsPeakRatio, rmsTime;
};

// The member of each core control, in the order of CoreControl.
constexpr int32_t ControlSliders::*kCoreControlMember[] = {
    nullptr,
    &ControlSliders::attack,
    &ControlSliders::release,
    &ControlSliders::ratio,
    &ControlSliders::knee,
    &ControlSliders::rmsPeakRatio,
    &ControlSliders::rmsTime,
};

// Every core control is marked on exactly one row of `rows`.
template <size_t Count> constexpr bool CoreControlsMarkedOnce(const SliderRow (&rows)[Count]) {
    int marks[std::size(kCoreControlMember)] = {};
    for (const SliderRow& row : rows)
        ++marks[static_cast<int>(row.core)];
    for (size_t core = 1; core < std::size(kCoreControlMember); ++core)
        if (marks[core] != 1) return false;
    return true;
}

// The slider of each core control, found by its mark.
template <size_t Count>
constexpr ControlSliders FindControlSliders(const SliderRow (&rows)[Count]) {
    ControlSliders found{};
    for (const SliderRow& row : rows)
        if (row.core != CoreControl::kNone)
            found.*kCoreControlMember[static_cast<int>(row.core)] = row.number;
    return found;
}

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

// The tables of an effect from its arrays: the core controls found by their
// marks, the copied sliders those its editor shows.
template <size_t SliderCount, size_t CopiedCount, size_t StringCount, size_t ImageCount>
constexpr CompressorTables MakeTables(const SliderRow (&sliders)[SliderCount],
                                      const std::array<int, CopiedCount>& copiedSliders,
                                      const StringRow (&strings)[StringCount],
                                      const char* const (&imageNames)[ImageCount]) {
    return {sliders,
            SliderCount,
            FindControlSliders(sliders),
            copiedSliders.data(),
            CopiedCount,
            strings,
            StringCount,
            imageNames,
            static_cast<int>(ImageCount)};
}

} // namespace tmx
