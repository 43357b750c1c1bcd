// The image rules both back ends share: size limits, the PNG header check,
// premultiplied pixels read back as colours and the keyed copy.
#include "gui/image_rules.h"
#include "gui/platform.h"
#include "test_support.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace tmxtest;
using namespace VSTGUI::backend;

// One size for goodImageSize. The sides are 64-bit so that values far past 32 bits, like the 2^40
// case, reach the check as they stand.
struct SizeCase {
    int64_t width, height;
    bool good;
};

TEST(ImageRules, SizesRunFromOnePixelToTheLimits) {
    // The good cases sit exactly on the limits: a side of kMaxImageSide with kMaxImagePixels /
    // kMaxImageSide rows, in both orientations. Each bad case steps past one rule: a zero or
    // negative side, a side one too long, one row too many. The last case is 2^40 by 2^40, whose
    // product, 2^80, does not fit in int64_t.
    const SizeCase cases[] = {
        {1, 1, true},
        {kMaxImageSide, kMaxImagePixels / kMaxImageSide, true},
        {kMaxImagePixels / kMaxImageSide, kMaxImageSide, true},
        {0, 5, false},
        {5, 0, false},
        {-1, 5, false},
        {5, -1, false},
        {kMaxImageSide + 1, 1, false},
        {1, kMaxImageSide + 1, false},
        {kMaxImageSide, kMaxImagePixels / kMaxImageSide + 1, false},
        {int64_t(1) << 40, int64_t(1) << 40, false},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(goodImageSize(c.width, c.height), c.good) << c.width << " x " << c.height;
}

// The first 33 bytes of a PNG: signature, then the IHDR chunk (8-bit RGBA)
// with its CRC, which the check does not read.
std::vector<unsigned char> pngStart(uint32_t width, uint32_t height) {
    // The eight signature bytes every PNG starts with.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The IHDR chunk's length, 13, written big-endian, then its four-letter type.
    const unsigned char chunkStart[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    bytes.insert(bytes.end(), std::begin(chunkStart), std::end(chunkStart));
    // Width, then height, each written high byte first: a width of 2 gives 0, 0, 0, 2. That brings
    // the vector to 24 bytes.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    // Bit depth 8 and colour type 6, then compression, filter and interlace as 0, then four CRC
    // bytes left 0. The total is 8 + 8 + 8 + 9 = 33 bytes.
    for (unsigned char tail : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        bytes.push_back(tail);
    return bytes;
}

// One PNG case. The bytes come from pngStart, changedAt may overwrite one of them, and size is how
// many bytes plausiblePng is told it has.
struct PngCase {
    const char* what;
    uint32_t width, height;
    int changedAt; // -1: no byte changed
    unsigned char changedTo;
    size_t size;
    bool plausible;
};

TEST(ImageRules, APngMustStartWithItsSignatureAndAGoodSizedHeader) {
    const uint32_t side = kMaxImageSide;
    const uint32_t rows = static_cast<uint32_t>(kMaxImagePixels / kMaxImageSide);
    // Offset 1 lies inside the signature, offset 11 is the low byte of the IHDR length, and offset
    // 12 is the first letter of the chunk type. A width of 0x80000001 is negative if read as a
    // signed 32-bit value.
    const PngCase cases[] = {
        {"a 2 x 3 image", 2, 3, -1, 0, 33, true},
        {"the largest image", side, rows, -1, 0, 33, true},
        {"more bytes after the header", 2, 3, -1, 0, 40, true},
        {"one byte short", 2, 3, -1, 0, 32, false},
        {"no bytes", 2, 3, -1, 0, 0, false},
        {"a signature byte changed", 2, 3, 1, 'p', 33, false},
        {"a header length of 12", 2, 3, 11, 12, 33, false},
        {"another chunk first", 2, 3, 12, 'i', 33, false},
        {"width 0", 0, 3, -1, 0, 33, false},
        {"height 0", 2, 0, -1, 0, 33, false},
        {"a side too long", side + 1, 1, -1, 0, 33, false},
        {"too many pixels", side, rows + 1, -1, 0, 33, false},
        {"a width past 2^31", 0x80000001u, 1, -1, 0, 33, false},
    };
    for (const PngCase& c : cases) {
        std::vector<unsigned char> bytes = pngStart(c.width, c.height);
        // The buffer always holds 40 bytes, so the 0-, 32-, 33- and 40-byte cases differ only in
        // the size passed.
        bytes.resize(40, 0);
        if (c.changedAt >= 0) bytes[static_cast<size_t>(c.changedAt)] = c.changedTo;
        EXPECT_EQ(plausiblePng(bytes.data(), c.size), c.plausible) << c.what;
    }
    // A null pointer fails even with a size large enough for the header.
    EXPECT_FALSE(plausiblePng(nullptr, 33));
}

// A premultiplied ARGB word and the straight colour pixelColor should give back for it.
struct PixelCase {
    uint32_t argb;
    CColor color;
};

TEST(ImageRules, PremultipliedPixelsReadBackAsRoundedStraightColours) {
    // Each channel is value * 255 / alpha, rounded. For 0x80408000, red is 64 * 255 / 128 = 127.5,
    // which becomes 128, and green is 128 * 255 / 128 = 255. In the last case the red 0xff exceeds
    // the alpha 0x10, so the result would be 4064.
    const PixelCase cases[] = {
        {0x00000000, kTransparentCColor},
        {0x00ff8040, kTransparentCColor}, // no alpha, whatever the colour bits
        {0xff102030, MakeCColor(0x10, 0x20, 0x30, 0xff)},
        {0x80408000, MakeCColor(128, 255, 0, 128)},
        {0xc8646464, MakeCColor(128, 128, 128, 200)}, // 127.5 rounds up
        {0x01010000, MakeCColor(255, 0, 0, 1)},
        {0x10ff0000, MakeCColor(255, 0, 0, 16)}, // above alpha: held at 255
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(pixelColor(c.argb), c.color) << std::hex << c.argb;
}

TEST(ImageRules, AKeyedCopyClearsTheKeyColourAtAnyAlphaAndCopiesTheRest) {
    const CColor magenta = MakeCColor(255, 0, 255);
    // The pixels are: opaque magenta, magenta premultiplied at alpha 0x80, a zero-alpha word with
    // magenta bits, an opaque near-magenta, opaque black, and a zero-alpha word with other bits.
    const uint32_t from[] = {0xffff00ff, 0x80800080, 0x00ff00ff,
                             0xfffe00ff, 0xff000000, 0x00123456};
    const struct {
        CColor key;
        uint32_t expected[6];
    } cases[] = {
        {magenta, {0, 0, 0x00ff00ff, 0xfffe00ff, 0xff000000, 0x00123456}},
        // A transparent pixel reads as black but is no black pixel.
        {kBlack, {0xffff00ff, 0x80800080, 0x00ff00ff, 0xfffe00ff, 0, 0x00123456}},
    };
    constexpr uint32_t kGuard = 0xdeadbeef;
    for (const auto& c : cases) {
        // The output slots start at 1, not 0, so a cleared pixel can be told from one left
        // unwritten. The seventh slot is the guard.
        uint32_t to[7] = {1, 1, 1, 1, 1, 1, kGuard};
        copyKeyedOut(from, to, 6, c.key);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(to[i], c.expected[i]) << "pixel " << i;
        EXPECT_EQ(to[6], kGuard); // nothing written past count
    }
}

} // namespace
