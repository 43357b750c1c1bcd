// The drawing and formatting built-ins of effect scripts: DrawString, SetFont,
// FormatString, DrawImage and FillRect. They read the script's colour
// variables and write its current font, so they are members of each effect
// class: an effect derives from CSkarvelBuiltins<itself> and gets its own copy.
// The effect must have the variables colourR, colourG, colourB, colourA (0..1)
// and currentFont.
#pragma once

#include "runtime/skarvel.h"

#include <cstdint>
#include <initializer_list>

// A colour variable as a byte: ScriptToInt(v * 255) clamped to 0..255.
int32_t ColourByte(double value);

struct ScriptColour {
    int32_t red, green, blue, alpha;
};

namespace builtins {
double DrawString(TSkarvel& effect, const ScriptColour& colour, double id);
double SetFont(TSkarvel& effect, double index, double faceId, double size, double letters);
double FormatString(TSkarvel& effect, double destId, double formatId,
                    std::initializer_list<double> values);
double DrawImage(TSkarvel& effect, double index, double sourceX, double sourceY);
double FillRect(TSkarvel& effect, const ScriptColour& colour, double x, double y, double width,
                double height);
} // namespace builtins

template <class Effect> class CSkarvelBuiltins {
  public:
    double DrawString(double id) { return builtins::DrawString(Self(), Colour(), id); }
    double SetFont(double index, double faceId, double size, double letters) {
        Self().currentFont = index;
        return builtins::SetFont(Self(), index, faceId, size, letters);
    }
    template <typename... Values> double FormatString(double destId, double formatId, Values... v) {
        return builtins::FormatString(Self(), destId, formatId, {static_cast<double>(v)...});
    }
    double DrawImage(double index, double, double, double sourceX, double sourceY) {
        return builtins::DrawImage(Self(), index, sourceX, sourceY);
    }
    double FillRect(double x, double y, double width, double height) {
        return builtins::FillRect(Self(), Colour(), x, y, width, height);
    }

  private:
    Effect& Self() { return static_cast<Effect&>(*this); }
    ScriptColour Colour() {
        Effect& e = Self();
        return {ColourByte(e.colourR), ColourByte(e.colourG), ColourByte(e.colourB),
                ColourByte(e.colourA)};
    }
};
