// The string table both effects register at OnOpen: the build text, the
// faces and formats the drawing steps and widgets read by id, and the two
// faces whose ids the effect's editor layout gives.
#pragma once

#include "effects/common/editor/editor_steps.h"
#include "effects/common/editor/script_widgets.h"
#include "effects/common/glue/effect_hooks.h"
#include "effects/common/tables/editor_layout.h"

#include <cstddef>

namespace tmx {

struct EditorStringTable {
    static constexpr size_t kCount = 7;
    StringRow rows[kCount];

    // RegisterStrings registers the rows in order; the table's order is by id.
    constexpr bool RisingIds() const {
        for (size_t i = 1; i < kCount; ++i)
            if (!(rows[i - 1].id < rows[i].id)) return false;
        return true;
    }
};

template <int Faders, int Columns>
constexpr EditorStringTable EditorStrings(const EditorLayout<Faders, Columns>& layout) {
    return {{
        {kBuildTextId, "Build 170206"},
        {kCourierNewId, "Courier New"},
        {kSliderValueFormatId, "%.2f"},
        {kReadoutFormatId, "%.1f"},
        {kFaderFontId, "Arial"},
        {layout.readoutFontId, "Arial"},
        {layout.buildFontId, "Arial"},
    }};
}

} // namespace tmx
