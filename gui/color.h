// Colours as four bytes, not premultiplied; alpha 255 is opaque.
#pragma once

#include <cstdint>

namespace VSTGUI {

// Defaults to opaque black: the colour channels start at 0 and alpha at 255.
struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    // Compares all four channels, so transparent colours with different colour values are unequal.
    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

// Alpha defaults to 255, so three-argument calls give opaque colours.
inline CColor MakeCColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    CColor c;
    c.red = red, c.green = green, c.blue = blue, c.alpha = alpha;
    return c;
}

inline const CColor kBlackCColor = MakeCColor(0, 0, 0);
inline const CColor kWhiteCColor = MakeCColor(255, 255, 255);
inline const CColor kTransparentCColor = MakeCColor(0, 0, 0, 0);

} // namespace VSTGUI
