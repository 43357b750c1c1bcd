/*
 * Tests FormatScriptText, which fills a printf-like format from an array of doubles for a given
 * effect. A conversion that has no value left to read, or that printf would not accept, prints
 * nothing, while the text around it stays. Output is bounded by kFormatSpecMax for one conversion
 * and by kFormatTextMax in all.
 */
#include "runtime/format_string.h"
#include "tests/fixtures/passthrough_effect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FormatCase {
    const char* format;
    std::vector<double> values;
    std::string expected;
};

} // namespace

TEST(FormatScriptText, FormatsLikePrintfWithinItsRules) {
    fixture::TSkarvelEffect effect;
    effect.SetString(7, "seven");
    // %s reads its value as a string-table id, so 7 gives the text set above, and %c of 0 adds no
    // byte. Under %d, 2.7 gives 2 but 2.99995 gives 3. In '%*d|%d' the dropped conversion still
    // uses up the 3, so the second one prints 4.
    const FormatCase cases[] = {
        {"%.2f", {3.14159}, "3.14"},
        {"%.1f", {-3.04}, "-3.0"},
        {"%d", {2.7}, "2"},
        {"%d", {2.99995}, "3"},
        {"%x", {255}, "ff"},
        {"a%qb%d", {5}, "ab5"},
        {"%5.1f%%", {2}, "  2.0"},
        {"%c", {65}, "A"},
        {"x%cy", {0}, "xy"},
        {"%%d", {1}, "%d"},
        {"%ld", {1}, "d"},
        {"[%s]", {7}, "[seven]"},
        {"%s|%s", {7}, "seven|"},  // more conversions than values: nothing
        {"%*d|%d", {3, 4}, "|4"},  // a '*' would read a value nobody passed
        {"%2$d|%d", {3, 4}, "|4"}, // so would a '$' position
        {"%d %d", {1.0, -2.0}, "1 -2"},
        {"100%", {}, "100"},
        {"%%%d", {7}, "%7"},
        {"%%5d", {7}, "%5d"},
        {"a%\xff d|%d", {1, 2}, "a|2"}, // not a conversion printf knows: nothing
        {"%-+ #05.2f", {1}, "+1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatScriptText(c.format, c.values.data(), c.values.size(), effect), c.expected)
            << c.format;
}

TEST(FormatScriptText, AZeroByteEndsTheFormat) {
    fixture::TSkarvelEffect effect;
    const double values[] = {1, 2};
    // Each is built as a std::string with its length taken from sizeof, so the bytes after the
    // zero do reach the formatter; only its own stop at the zero keeps them out of the result.
    const char conversionCut[] = "x%.9\0\0\xff 9E%d";
    const char textCut[] = "ab\0%d";
    EXPECT_EQ(
        FormatScriptText(std::string(conversionCut, sizeof conversionCut - 1), values, 2, effect),
        "x");
    EXPECT_EQ(FormatScriptText(std::string(textCut, sizeof textCut - 1), values, 2, effect), "ab");
}

TEST(FormatScriptText, StaysWithinItsBuffers) {
    fixture::TSkarvelEffect effect;
    const double value = 1.0;
    const std::string wide = "%300d";
    EXPECT_EQ(FormatScriptText(wide, &value, 1, effect).size(), kFormatSpecMax);
    const std::string longSpec = "%" + std::string(300, '0') + "d";
    // Three hundred zero flags make a spec too long to hold, and such a conversion prints nothing.
    EXPECT_EQ(FormatScriptText(longSpec, &value, 1, effect), "");
    const std::string longText(2000, 'x');
    EXPECT_EQ(FormatScriptText(longText, nullptr, 0, effect).size(), kFormatTextMax);
}

// The C library builds such a field whole before our bound cuts it, seconds
// for the width, gigabytes for the precision (fuzz/corpus/format_string/
// fault-huge-*). Up to 4096 both print, cut to 255 bytes.
TEST(FormatScriptText, DropsHugeWidthsAndPrecisions) {
    fixture::TSkarvelEffect effect;
    const double value = 1e300;
    EXPECT_EQ(FormatScriptText("a%999999999fb", &value, 1, effect), "ab");
    EXPECT_EQ(FormatScriptText("a%.999999999fb", &value, 1, effect), "ab");
    EXPECT_EQ(FormatScriptText("a%.4097eb", &value, 1, effect), "ab");
    EXPECT_EQ(FormatScriptText("%4096d", &value, 1, effect).size(), kFormatSpecMax);
    EXPECT_EQ(FormatScriptText("%.4096f", &value, 1, effect).size(), kFormatSpecMax);
}
