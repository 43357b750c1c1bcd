#include "runtime/format_string.h"

#include "runtime/script_value.h"
#include "runtime/skarvel.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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

} // namespace

std::string FormatScriptText(const std::string& format, const double* values, size_t count,
                             CSkarvelStrings& strings) {
    std::string out;
    size_t nextValue = 0;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && !IsAsciiLetter(format[end])) ++end;
        if (end == format.size()) break; // unfinished: the text ends here
        const std::string spec = format.substr(i, end - i + 1);
        i = end + 1;

        const Takes takes = WhatTheLetterTakes(spec.back());
        if (takes == Takes::Nothing) continue;
        if (nextValue >= count) continue; // no value was passed for it
        const double value = values[nextValue++];
        if (spec.size() > kFormatSpecMax || spec.find_first_of("*$") != std::string::npos ||
            HasHugeNumber(spec))
            continue;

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
