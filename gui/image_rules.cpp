// The renderer-free image rules of the back ends (image_rules.h).
#include "gui/image_rules.h"

#include "gui/platform.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI {
namespace backend {

namespace {

// Reads four bytes, most significant first, as PNG stores its integers.
uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline uint8_t unpremultiply(uint32_t value, uint32_t alpha) {
    // Rounds to nearest and caps at 255. For example, value 100 at alpha 128 gives (25500 + 64) /
    // 128 = 199. alpha must not be 0; pixelColor handles that case before calling.
    return static_cast<uint8_t>(std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
}

} // namespace

bool goodImageSize(int64_t width, int64_t height) {
    // Each side must be from 1 to kMaxImageSide, and the pixel count must not exceed
    // kMaxImagePixels.
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

bool plausiblePng(const unsigned char* data, size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk (13 bytes) with the width and height.
    if (!data || size < 33 || std::memcmp(data, signature, 8) != 0) return false;
    if (readBigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    // The width is at offset 16 and the height at 20. As unsigned 32-bit values widened to int64,
    // they are never negative.
    return goodImageSize(readBigEndian32(data + 16), readBigEndian32(data + 20));
}

CColor pixelColor(uint32_t argb) {
    const uint32_t a = argb >> 24;
    // Zero alpha gives transparent whatever the colour bits hold.
    if (a == 0) return kTransparentCColor;
    return MakeCColor(unpremultiply((argb >> 16) & 0xff, a), unpremultiply((argb >> 8) & 0xff, a),
                      unpremultiply(argb & 0xff, a), static_cast<uint8_t>(a));
}

void copyKeyedOut(const uint32_t* from, uint32_t* to, size_t count, const CColor& key) {
    for (size_t i = 0; i < count; ++i) {
        const CColor c = pixelColor(from[i]);
        // Colours are compared after unpremultiplying, so the key matches at any alpha except
        // fully transparent, and the key's own alpha is ignored.
        const bool keyed =
            c.alpha != 0 && c.red == key.red && c.green == key.green && c.blue == key.blue;
        to[i] = keyed ? 0 : from[i];
    }
}

} // namespace backend
} // namespace VSTGUI
