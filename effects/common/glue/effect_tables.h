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
#include <utility>

namespace tmx {

// How many rows of `rows` feed `control`.
template <size_t Count>
constexpr int RowsFeeding(const SliderRow (&rows)[Count], SharedControl control) {
    int feeding = 0;
    for (const SliderRow& row : rows)
        if (row.feeds == control) ++feeding;
    return feeding;
}

// Whether every row of `rows` that feeds `control` has the member's own
// default (the value SafeControls puts in place of one that is not finite).
template <size_t Count>
constexpr bool FedWithItsDefault(const SliderRow (&rows)[Count], SharedControl control) {
    for (const SliderRow& row : rows)
        if (row.feeds == control && row.defaultValue != CompressorControls{}.*control) return false;
    return true;
}

// Every member of CompressorControls is fed by exactly one row of `rows`, and
// that row's default is the member's own.
template <size_t Count> constexpr bool CoreControlsMarkedOnce(const SliderRow (&rows)[Count]) {
    for (const CompressorControlMember& control : kCompressorControlMembers)
        if (RowsFeeding(rows, control.member) != 1 || !FedWithItsDefault(rows, control.member))
            return false;
    return true;
}

// The same check as the compiler's answer for an effect's table (rows, a
// constant array): one static_assert per fault and member, so that a failure
// says what is wrong and names the member (the template argument `control` in
// the compiler's note, e.g. &tmx::CompressorControls::knee). Instantiating
// CheckCoreControlRows<rows>() is the check; it answers true.
template <const auto& rows, SharedControl control> constexpr bool CheckControlRows() {
    static_assert(RowsFeeding(rows, control) != 0,
                  "no slider row feeds this member of CompressorControls (`control`)");
    static_assert(RowsFeeding(rows, control) < 2,
                  "two slider rows feed this member of CompressorControls (`control`)");
    static_assert(FedWithItsDefault(rows, control),
                  "the slider row feeding this member of CompressorControls (`control`) has a "
                  "default other than the member's");
    return true;
}
template <const auto& rows, size_t... I>
constexpr bool CheckEachControlRows(std::index_sequence<I...>) {
    return (CheckControlRows<rows, kCompressorControlMembers[I].member>() && ...);
}
template <const auto& rows> constexpr bool CheckCoreControlRows() {
    return CheckEachControlRows<rows>(
        std::make_index_sequence<std::size(kCompressorControlMembers)>());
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
