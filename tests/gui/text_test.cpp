// Fonts and text: face look-up, sizes and styles, measurement, alignment and
// clipping. Checks are by where ink appears, never by exact glyph pixels.
#include "gui/platform.h"
#include "test_support.h"

#include <cctype>
#include <string>

namespace {

using namespace tmxtest;

// Lower-cases the string byte by byte. The cast to unsigned char keeps bytes above 127 a valid
// argument for std::tolower.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(Fonts, FacesResolveToMetricCompatibleFamiliesWhateverTheCase) {
    const struct {
        const char* face;
        const char* family; // expected start of the family name, lower case
    } cases[] = {
        {"Arial", "liberation sans"},       {"ARIAL", "liberation sans"},
        {"arial", "liberation sans"},       {"Courier New", "liberation mono"},
        {"courier new", "liberation mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // rfind(family, 0) == 0 tests only that the lower-cased family name starts with the
        // expected one, so a longer name such as one with a suffix still passes.
        EXPECT_EQ(lower(backend::matchedFontFamily(c.face, 0)).rfind(c.family, 0), 0u);
    }
    // No Verdana here: any sans face will do, the same for every spelling.
    EXPECT_FALSE(backend::matchedFontFamily("verdana", 0).empty());
    EXPECT_EQ(backend::matchedFontFamily("VERDANA", 0), backend::matchedFontFamily("verdana", 0));
}

// Width of text in a face, size and style, measured in a draw.
double widthOf(const char* face, CCoord size, int32_t style, const char* text) {
    // A small throwaway canvas: a width can only be measured in a live draw context, and that
    // exists only while paint runs.
    Canvas canvas(10, 10);
    // The value stays -1 if the paint never runs, so a draw that did not happen cannot pass as the
    // empty string's width of 0.
    double width = -1;
    canvas.paint([&](CDrawContext* dc) {
        auto* font = new CFontDesc(face);
        dc->setFont(font, size, style);
        width = dc->getStringWidth(text);
        font->forget();
    });
    return width;
}

TEST(Fonts, StringWidthGrowsWithTextAndSize) {
    const double a = widthOf("Arial", 12, 0, "a");
    const double ab = widthOf("Arial", 12, 0, "ab");
    const double abc = widthOf("Arial", 12, 0, "abc");
    EXPECT_GT(a, 0);
    EXPECT_GT(ab, a);
    EXPECT_GT(abc, ab);
    const double at24 = widthOf("Arial", 24, 0, "abc");
    // Doubling the size must double the width to within 5 per cent, a ratio of 2.0 ± 0.1.
    EXPECT_NEAR(at24 / abc, 2.0, 0.1);
    // An empty string and a null pointer both measure 0 rather than failing.
    EXPECT_EQ(widthOf("Arial", 12, 0, ""), 0);
    EXPECT_EQ(widthOf("Arial", 12, 0, nullptr), 0);
}

TEST(Fonts, FaceChoiceShowsInWidths) {
    // Courier New is monospaced, Arial is not; the face name's case is ignored.
    EXPECT_DOUBLE_EQ(widthOf("Courier New", 12, 0, "iiii"), widthOf("Courier New", 12, 0, "MMMM"));
    EXPECT_LT(widthOf("Arial", 12, 0, "iiii"), widthOf("Arial", 12, 0, "MMMM"));
    EXPECT_DOUBLE_EQ(widthOf("ARIAL", 12, 0, "Width"), widthOf("Arial", 12, 0, "Width"));
    // Verdana is not expected to be installed, so this checks only that both spellings fall back
    // to the same face.
    EXPECT_DOUBLE_EQ(widthOf("VERDANA", 12, 0, "Width"), widthOf("verdana", 12, 0, "Width"));
    EXPECT_GT(widthOf("Arial", 12, kBoldFace, "Width"), widthOf("Arial", 12, 0, "Width"));
}

TEST(Fonts, SetFontTakesSizeAndStyleAndLeavesTheDescriptionAlone) {
    const struct {
        CCoord descSize;
        int32_t descStyle;
        CCoord size;
        int32_t style;
        CCoord expectedSize;
        int32_t expectedStyle;
    } cases[] = {
        {0, 0, 11, 0, 11, 0},                           // size given
        {0, 0, 20, kBoldFace, 20, kBoldFace},           // size and style given
        {16, kItalicFace, 0, -1, 16, kItalicFace},      // both from the description
        {0, kUnderlineFace, 0, -1, 12, kUnderlineFace}, // no size anywhere: current kept
        {9, 0, -3, 5, 9, 5},                            // a size below 1 is not taken
    };
    // Each case gets its own canvas and font. The font is checked after the paint to show that
    // setFont changed neither its size nor its style.
    for (const auto& c : cases) {
        Canvas canvas(10, 10);
        auto* font = new CFontDesc("Arial", c.descSize, c.descStyle);
        canvas.paint([&](CDrawContext* dc) {
            EXPECT_EQ(dc->getFontSize(), 12); // the default font
            // As the cases show, a style of -1 takes the description's style. A size below 1 takes
            // the description's size, and when that is 0 too, the context keeps its current 12.
            dc->setFont(font, c.size, c.style);
            EXPECT_EQ(dc->getFontSize(), c.expectedSize);
            EXPECT_EQ(dc->getFont()->getStyle(), c.expectedStyle);
            EXPECT_STREQ(dc->getFont()->getName(), "Arial");
        });
        EXPECT_EQ(font->getSize(), c.descSize);
        EXPECT_EQ(font->getStyle(), c.descStyle);
        font->forget();
    }
}

// Expected ink bounds for "HHHH" in a rectangle running from x 20 to 180. inkExtent reports the
// last inked column, so right-aligned text ends at 176 to 179, not at 180. Centred text is bounded
// loosely and then checked by its midpoint.
TEST(Text, DrawStringAlignsLeftCentreRight) {
    const struct {
        int32_t align;
        int minLeft, maxLeft, minRight, maxRight;
    } cases[] = {
        {kLeftText, 20, 23, 20, 80},
        {kCenterText, 60, 100, 100, 140},
        {kRightText, 120, 180, 176, 179},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        Canvas canvas(200, 40);
        canvas.paint([&](CDrawContext* dc) {
            dc->setFontColor(kBlack);
            dc->drawString("HHHH", CRect(20, 5, 180, 35), 0, c.align);
        });
        // The whole canvas is scanned, not just the rectangle, so any ink outside it would widen
        // the extent.
        const Canvas::Extent ink = canvas.inkExtent(0, 0, 200, 40);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.left, c.minLeft);
        EXPECT_LE(ink.left, c.maxLeft);
        EXPECT_GE(ink.right, c.minRight);
        EXPECT_LE(ink.right, c.maxRight);
        if (c.align == kCenterText) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 2);
        }
        // Capitals sit around the middle of the rectangle (rows 5 to 35).
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 3);
    }
}

// Ten 30-point M's are far wider and taller than the 40 x 10 rectangle. The ink must therefore
// fill it up to its last inside column, 69, and its rows 15 to 24 exactly.
TEST(Text, DrawStringIsClippedToItsRectangle) {
    Canvas canvas(120, 40);
    canvas.paint([](CDrawContext* dc) {
        dc->setFontColor(kBlack);
        auto* big = new CFontDesc("Arial", 30);
        dc->setFont(big);
        big->forget();
        dc->drawString("MMMMMMMMMM", CRect(30, 15, 70, 25), 0, kLeftText);
    });
    const Canvas::Extent ink = canvas.inkExtent(0, 0, 120, 40);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, 30);
    EXPECT_EQ(ink.right, 69);
    EXPECT_EQ(ink.top, 15);
    EXPECT_EQ(ink.bottom, 24);
}

// The point gives the baseline, not the top of the text. With y at 30, the ink ends on row 29 and
// starts below row 12, so the text stands less than 18 rows above the baseline.
TEST(Text, Utf8AtAPointStartsOnTheBaseline) {
    Canvas canvas(100, 40);
    canvas.paint([](CDrawContext* dc) {
        dc->setFontColor(kBlack);
        dc->drawStringUTF8("H\xc3\xa9", CPoint(10, 30), false);
    });
    const Canvas::Extent ink = canvas.inkExtent(0, 0, 100, 40);
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(ink.left, 11, 2);
    EXPECT_EQ(ink.bottom, 29); // "H" rests on the baseline
    EXPECT_GT(ink.top, 12);
}

// Only red is counted: the text is black on white, so any red strictly between 0 and 255 marks a
// blended edge pixel. Without antialiasing there must be none; with it there must be some.
TEST(Text, PlainTextHasNoGreyPixels) {
    for (bool antialias : {false, true}) {
        Canvas canvas(100, 40);
        canvas.paint([&](CDrawContext* dc) {
            dc->setFontColor(kBlack);
            dc->drawStringUTF8("Sloped", CRect(0, 0, 100, 40), kLeftText, antialias);
        });
        int grey = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                const int r = canvas.at(x, y).red;
                grey += r > 0 && r < 255;
            }
        if (antialias) {
            EXPECT_GT(grey, 0);
        } else {
            EXPECT_EQ(grey, 0);
        }
    }
}

TEST(Text, UnderlineDrawsBelowTheBaseline) {
    Canvas canvas(100, 40);
    canvas.paint([](CDrawContext* dc) {
        dc->setFontColor(kBlack);
        auto* font = new CFontDesc("Arial", 12, kUnderlineFace);
        dc->setFont(font);
        font->forget();
        dc->drawStringUTF8("HHH", CPoint(10, 20), false);
    });
    // The baseline is at y 20, and either of the next two rows is accepted as holding the
    // underline.
    EXPECT_TRUE(canvas.ink(15, 21) || canvas.ink(15, 22));
}

} // namespace
