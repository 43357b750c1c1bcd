#include "runtime/format_string.h"

#include "runtime/script_value.h"
#include "runtime/skarvel.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

enum class Takes { Nothing, Double, Integer, String };

Takes WhatTheLetterTakes(char letter) {
    if (std::strchr("efgEG", letter)) return Takes::Double;
    if (std::strchr("diouxXc", letter)) return Takes::Integer;
    if (letter == 's') return Takes::String;
    return Takes::Nothing;
}

// Whether a width or precision in the conversion exceeds kFormatNumberMax.
// The C library pads or computes the whole field before our bound cuts it:
// a width of 10^9 takes seconds, a precision of 10^9 gigabytes.
bool HasHugeNumber(const std::string& spec) {
    size_t number = 0;
    for (char c : spec) {
        if (c < '0' || c > '9') {
            number = 0;
            continue;
        }
        number = number * 10 + static_cast<size_t>(c - '0');
        if (number > kFormatNumberMax) return true;
    }
    return false;
}

// Whether the C library may be given the conversion: '%', flags, a width, a
// '.' and a precision, the letter. Anything else in between (stray bytes, a
// '*' or '$' that would read an argument nobody passed) is undefined for printf.
bool IsWellFormed(const std::string& spec) {
    const size_t letter = spec.size() - 1;
    size_t k = 1;
    while (k < letter && spec[k] != '\0' && std::strchr("-+ #0'", spec[k]))
        ++k;
    while (k < letter && spec[k] >= '0' && spec[k] <= '9')
        ++k;
    if (k < letter && spec[k] == '.') {
        ++k;
        while (k < letter && spec[k] >= '0' && spec[k] <= '9')
            ++k;
    }
    return k == letter;
}

} // namespace

std::string FormatScriptText(const std::string& text, const double* values, size_t count,
                             CSkarvelStrings& strings) {
    // The format is a zero-terminated text: a zero byte ends it.
    const std::string format = text.substr(0, text.find('\0'));
    std::string out;
    size_t nextValue = 0;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && !IsAsciiLetter(format[end]))
            ++end;
        if (end == format.size()) break; // unfinished: the text ends here
        std::string spec = format.substr(i, end - i + 1);
        i = end + 1;

        const Takes takes = WhatTheLetterTakes(spec.back());
        if (takes == Takes::Nothing) continue;
        if (nextValue >= count) continue; // no value was passed for it
        const double value = values[nextValue++];
        // A doubled '%' is a percent sign, as printf writes it; what follows
        // the last pair without a '%' of its own is plain text ("%%d" gives "%d").
        while (spec.size() > 2 && spec[0] == '%' && spec[1] == '%') {
            out += '%';
            spec.erase(0, 2);
        }
        if (spec[0] != '%') {
            out += spec;
            continue;
        }
        if (spec.size() > kFormatSpecMax || !IsWellFormed(spec) || HasHugeNumber(spec)) continue;

        char converted[kFormatSpecMax + 1] = {};
        switch (takes) {
        case Takes::Double:
            std::snprintf(converted, sizeof converted, spec.c_str(), value);
            break;
        case Takes::Integer:
            std::snprintf(converted, sizeof converted, spec.c_str(), ScriptToInt(value));
            break;
        case Takes::String:
            std::snprintf(converted, sizeof converted, spec.c_str(),
                          strings.GetString(value).c_str());
            break;
        case Takes::Nothing:
            break;
        }
        out += converted; // up to its first zero byte: a '%c' of 0 adds nothing
    }
    if (out.size() > kFormatTextMax) out.resize(kFormatTextMax);
    return out;
}
