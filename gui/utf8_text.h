// Turning the bytes that views draw into text a renderer accepts.
#pragma once

#include <cstdint>
#include <string>

namespace VSTGUI {
namespace backend {

// Text made valid UTF-8, which every renderer accepts (cairo stops drawing on
// anything else): a byte that does not start a valid sequence is taken as a
// Latin-1 character, which also suits single-byte text.
inline std::string validUtf8(const char* text) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char b = *p;
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t code = length == 2 ? (b & 0x1f) : length == 3 ? (b & 0x0f) : (b & 0x07);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xc0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (p[i] & 0x3f);
        }
        const bool valid = length == 1 || (length == 2 && code >= 0x80) ||
                           (length == 3 && code >= 0x800 && (code < 0xd800 || code > 0xdfff)) ||
                           (length == 4 && code >= 0x10000 && code <= 0x10ffff);
        if (valid) {
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
            p += length;
        } else {
            out += static_cast<char>(0xc0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3f));
            ++p;
        }
    }
    return out;
}

} // namespace backend
} // namespace VSTGUI
