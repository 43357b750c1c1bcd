// printf-style formatting of script values into a text, for the effects'
// FormatString built-in. Only bounded calls are made: the text holds at most
// 511 bytes and each conversion at most 255, and a conversion that would read
// an argument the caller did not pass (a '*' width or precision, a '$'
// position, more conversions than values), or that has a width or precision
// above kFormatNumberMax (whose field would be cut to 255 bytes anyway),
// writes nothing; so does one with bytes printf does not know between the
// '%' and the letter. A zero byte ends the format.
#pragma once

#include <cstddef>
#include <string>

class CSkarvelStrings;

constexpr size_t kFormatTextMax = 511;
constexpr size_t kFormatSpecMax = 255;
constexpr size_t kFormatNumberMax = 4096;

// A conversion runs from '%' to the first ASCII letter: e f g E G take a
// double, d i o u x X c an integer (ScriptToInt), s a string id read from
// `strings`; any other letter drops the conversion. A conversion still open at
// the end of the format ends the text.
std::string FormatScriptText(const std::string& format, const double* values, size_t count,
                             CSkarvelStrings& strings);
