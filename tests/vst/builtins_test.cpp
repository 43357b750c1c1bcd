/*
 * Tests the drawing built-ins that an effect calls: ColourByte's mapping of 0..1 to a byte,
 * DrawString's line splitting and pen movement, and SetFont's decoding of size and style letters.
 * It also covers FillRect's snapping to whole pixels and FormatString. Most checks run inside
 * EditorHarness::Paint so that a draw context exists, then read the effect's state or the painted
 * pixels.
 */
#include "tests/vst/editor_harness.h"
#include "vst/drawing.h"

#include <cmath>

// The value is scaled by 255 and truncated, so 0.9 → 229.5 → 229 and 0.5 → 127.5 → 127. Values
// above 1 clamp to 255, while values below 0 and NaN give 0.
TEST(ColourByte, ScalesTruncatesAndClamps) {
    // clang-format off
    const struct {
        double in;
        int32_t out;
    } cases[] = {{1, 255}, {0.9, 229}, {0.8, 204}, {0.5, 127}, {0.4, 102},
                 {0.2, 51}, {1.2, 255}, {-0.1, 0},  {std::nan(""), 0}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ColourByte(c.in), c.out) << c.in;
}

// Trace: with a text height of 14, "a\nb" starting at (10, 20) steps down once to y 34 and leaves
// x at 10 + width("b"). The second string starts at (5, 50), and its trailing break moves y to 64
// and x back to 5.
TEST_F(EditorHarness, DrawStringSplitsLinesAndMovesThePosition) {
    effect->SetString(1, "a\nb");
    effect->SetString(2, "ends with a break\n");
    double widthA = 0, widthB = 0, afterX = 0, afterY = 0;
    ASSERT_TRUE(Paint([&](fixture::DrawingEffect& e) {
        widthA = VeSTGetStringWidth(adapter, "a");
        widthB = VeSTGetStringWidth(adapter, "b");
        e.textHeight = 14;
        e.drawX = 10;
        e.drawY = 20;
        e.DrawString(1);
        afterX = e.drawX;
        afterY = e.drawY;
        e.drawX = 5;
        e.drawY = 50;
        e.DrawString(2);
    }));
    EXPECT_GT(widthA, 0.0);
    EXPECT_DOUBLE_EQ(afterX, 10 + widthB);
    EXPECT_DOUBLE_EQ(afterY, 34);
    EXPECT_DOUBLE_EQ(effect->drawX, 5); // an empty last line adds nothing
    EXPECT_DOUBLE_EQ(effect->drawY, 64);
    // Outside a draw the position still moves by lines, with widths of 0.
    effect->drawX = 0;
    effect->drawY = 0;
    effect->DrawString(1);
    EXPECT_EQ(effect->drawX, 0.0);
    EXPECT_EQ(effect->drawY, 14.0);
}

TEST_F(EditorHarness, SetFontSizesAndStyleLetters) {
    effect->SetString(3, "Arial");
    const struct {
        double size;
        double fontSize;
        double textHeight;
    } sizes[] = {
        {13, 11.05, 13}, {14, 11.9, 14}, {-12, 12, 12 / 0.85}, {0, 16, 16 / 0.85}, {0.5, 1, 0.5}};
    for (const auto& s : sizes) {
        EXPECT_EQ(effect->SetFont(2, 3, s.size, 0), 1.0);
        EXPECT_NEAR(effect->fonts[2].size, s.fontSize, 1e-12) << s.size;
        EXPECT_NEAR(effect->textHeight, s.textHeight, 1e-12) << s.size;
        EXPECT_EQ(effect->fonts[2].face, "Arial");
        EXPECT_EQ(effect->currentFont, 2.0);
    }
    const struct {
        double letters;
        int32_t style;
    } styles[] = {{'b', 1}, {'b' + ('i' << 8) + ('u' << 16), 7}, {'i' << 24, 2}, {0, 0}, {'x', 0}};
    for (const auto& s : styles) {
        effect->SetFont(1, 3, 12, s.letters);
        EXPECT_EQ(effect->fonts[1].style, s.style) << s.letters;
    }
    int32_t pixels = 0;
    ASSERT_TRUE(Paint([&](fixture::DrawingEffect& e) {
        e.SetFont(0, 3, 13, 0);
        pixels = VeSTGetFontSize(adapter);
    }));
    // The 11.05 font size set by SetFont(0, 3, 13, 0) reports as 11 pixels.
    EXPECT_EQ(pixels, 11);
}

// FillRect(10.7, 20.2, 5.5, 1) takes both corners down: columns 10 up to 16 exclusive and row 20
// only. The pen ends on the unrounded far corner (16.2, 21.2). The black rectangle drawn first
// makes every pixel outside the fill read red 0.
TEST_F(EditorHarness, FillRectTakesCornersDownToWholePixels) {
    effect->colourR = 1;
    effect->colourG = 0;
    effect->colourB = 0;
    ASSERT_TRUE(Paint([&](fixture::DrawingEffect& e) {
        VeSTSetFillColor(adapter, 0, 0, 0, 255);
        VeSTDrawRect(adapter, 0, 0, 120, 80, 1);
        e.FillRect(10.7, 20.2, 5.5, 1);
    }));
    EXPECT_DOUBLE_EQ(effect->drawX, 16.2);
    EXPECT_DOUBLE_EQ(effect->drawY, 21.2);
    EXPECT_EQ(Pixel(10, 20).red, 255);
    EXPECT_EQ(Pixel(15, 20).red, 255);
    EXPECT_EQ(Pixel(16, 20).red, 0);
    EXPECT_EQ(Pixel(10, 21).red, 0);
    EXPECT_EQ(Pixel(9, 20).red, 0);
}

TEST_F(EditorHarness, FormatStringStoresItsText) {
    effect->SetString(10, "%.1f dB");
    // FormatString answers with the target index and stores the text there, so -3.04 formatted
    // with "%.1f dB" gives "-3.0 dB".
    EXPECT_EQ(effect->FormatString(190000, 10, -3.04), 190000.0);
    EXPECT_EQ(effect->GetString(190000), "-3.0 dB");
}
