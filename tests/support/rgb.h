// A colour as a test reads it back from a window or an image: red, green and
// blue 0..255, or -1 each where nothing could be read.
#pragma once

#include <ostream>

namespace tmxtest {

struct Rgb {
    int red, green, blue;
};

inline bool operator==(const Rgb& a, const Rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const Rgb& a, const Rgb& b) {
    return !(a == b);
}
inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

} // namespace tmxtest
