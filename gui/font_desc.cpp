/*
 * Builds font descriptions, storing a null face name as empty.
 */
#include "gui/font_desc.h"

namespace VSTGUI {

// Size and style are stored unchecked.
CFontDesc::CFontDesc(const char* faceName, CCoord pixelSize, int32_t styleBits)
    : name(faceName ? faceName : ""), size(pixelSize), style(styleBits) {}

void CFontDesc::setName(const char* newName) {
    name = newName ? newName : "";
}

} // namespace VSTGUI
