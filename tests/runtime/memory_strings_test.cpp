/*
 * Tests the effect's script memory, whose cells live in pages of 65536 made on first touch, and
 * its string table keyed by numeric id.
 */
#include "tests/fixtures/passthrough_effect.h"

#include <gtest/gtest.h>

TEST(ScriptMemory, PagesFollowTheArithmeticShift) {
    fixture::TSkarvelEffect effect;
    EXPECT_EQ(effect.PageCount(), 0);
    effect.Cell(65535) = 1.0;
    EXPECT_TRUE(effect.HasPage(0));
    EXPECT_FALSE(effect.HasPage(1));
    effect.Cell(65536) = 2.0;
    EXPECT_TRUE(effect.HasPage(1));
    // The page is index >> 16 with an arithmetic shift, so -1 lands in page -1 at offset 65535 and
    // INT32_MIN in page -32768, making four pages in all.
    effect.Cell(-1) = 3.0;
    EXPECT_TRUE(effect.HasPage(-1));
    EXPECT_EQ(effect.FindPage(-1)[65535], 3.0);
    EXPECT_EQ(effect.Cell(INT32_MIN), 0.0);
    EXPECT_TRUE(effect.HasPage(-32768));
    EXPECT_EQ(effect.PageCount(), 4);

    // A fresh page reads zeros; a written cell reads back through another look-up.
    for (int32_t i = 131072; i < 131072 + 65536; i += 4099)
        EXPECT_EQ(effect.Cell(i), 0.0);
    EXPECT_EQ(effect.Cell(65535), 1.0);
    EXPECT_EQ(effect.Cell(65536), 2.0);
    EXPECT_EQ(effect.FindPage(7 << 16), nullptr);
}

TEST(ScriptMemory, OpenFreesPagesAndStringsButKeepsImageNamesAndSliders) {
    fixture::TSkarvelEffect effect;
    effect.Cell(5) = 9.0;
    effect.SetString(10000, "build");
    effect.SetImageName(0, "tmx5_gfx\\bg.png");
    effect.sliders[1] = -12.0;
    effect.OnOpen();
    EXPECT_EQ(effect.PageCount(), 0);
    EXPECT_EQ(effect.Cell(5), 0.0);
    EXPECT_EQ(effect.GetString(10000), "");
    EXPECT_EQ(effect.imageNames.at(0), "tmx5_gfx\\bg.png");
    EXPECT_EQ(effect.sliders[1], -12.0);
}

TEST(StringTable, GetCreatesAndConvertsIds) {
    fixture::TSkarvelEffect effect;
    // Reading an unknown id creates an empty entry rather than only answering empty text.
    EXPECT_EQ(effect.GetString(42), "");
    EXPECT_EQ(effect.strings.count(42), 1u);
    effect.SetString(42, "x");
    EXPECT_EQ(effect.GetString(42.0), "x");
    effect.SetString(10000, "ten thousand");
    // Double ids round to the nearest integer: 9999.9999 becomes 10000, and -2.5 goes up to -2.
    EXPECT_EQ(effect.GetString(9999.9999), "ten thousand");
    effect.SetString(-2, "minus two");
    EXPECT_EQ(effect.GetString(-2.5), "minus two");
}
