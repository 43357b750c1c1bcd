/*
 * Tests how the fixture effect maps host values in 0..1 onto its sliders and back. AddSlider
 * defines a slider by number, an optional bound variable, default, range and step; SetParameter,
 * GetParameter and the display, name and label calls address sliders by their position in
 * sliderDefs, while sliders is indexed by number. sliderCalls counts the writes that change a
 * slider, which shows when a write is skipped. File-list sliders fill their choices from a folder
 * relative to the module, whose name a testing hook replaces.
 */
#include "platform/platform.h"
#include "tests/fixtures/passthrough_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

struct Quantisation {
    double minimum, maximum, step, write, expected;
};

void PrintTo(const Quantisation& q, std::ostream* os) {
    *os << q.minimum << ".." << q.maximum << " step " << q.step << " write " << q.write;
}

class ParameterWrite : public ::testing::TestWithParam<Quantisation> {};

TEST_P(ParameterWrite, QuantisesFromZeroAndClampsHostValues) {
    const Quantisation q = GetParam();
    fixture::TSkarvelEffect effect;
    effect.sliderDefs.clear();
    // Slider number 10 indexes sliders; SetParameter's 0 is its position in sliderDefs after the
    // clear.
    effect.AddSlider(10, nullptr, 1234.0, q.minimum, q.maximum, q.step, "", "", "p");
    effect.SetParameter(0, q.write);
    EXPECT_DOUBLE_EQ(effect.sliders[10], q.expected);
}

// Steps count from zero, not from the minimum, and halves round up: 0.0125 on -40..0 gives -39.5,
// kept as -39; 0 on 0.25..1.25 with step 0.5 gives 0.25, which becomes 0.5. Step 0 leaves the
// value unquantised.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterWrite,
    ::testing::Values(Quantisation{-40, 0, 1, 0.5, -20}, Quantisation{-40, 0, 1, 0.51, -20},
                      Quantisation{-40, 0, 1, 0.0125, -39}, Quantisation{20, 5000, 1, 0, 20},
                      Quantisation{0.25, 1.25, 0.5, 0, 0.5},
                      // Host values outside 0..1 are clamped before the mapping.
                      Quantisation{-40, 0, 1, 7.0, 0}, Quantisation{-40, 0, 1, -3.0, -40},
                      Quantisation{0, 1, 0, 0.3, 0.3}));

} // namespace

TEST(Parameter, ReadMapsToZeroOne) {
    fixture::TSkarvelEffect effect;
    effect.sliderDefs.clear();
    effect.AddSlider(3, nullptr, 20.0, 20.0, 5000.0, 1.0, "", "", "Release");
    // The default 20 is the minimum, so it reads 0; 5000 reads 1.
    EXPECT_EQ(effect.GetParameter(0), 0.0);
    effect.sliders[3] = 5000.0;
    EXPECT_EQ(effect.GetParameter(0), 1.0);
    effect.AddSlider(4, nullptr, 1.25, 0.25, 1.25, 0.5, "", "", "Stepped");
    effect.SetParameter(1, 0.0);
    // Writing 0 gives 0.25, quantised to 0.5, which reads back as (0.5 - 0.25) / (1.25 - 0.25) =
    // 0.25.
    EXPECT_DOUBLE_EQ(effect.GetParameter(1), 0.25);
}

// A host that reads a parameter and writes the answer back (on reload, undo,
// compare), through a float or six digits of text, changes nothing, even
// where quantising would move the value: off the host's steps, or beyond its
// range (read as 1). Any other write is quantised.
TEST(Parameter, WritingTheReportedValueBackChangesNothing) {
    const struct {
        double minimum, maximum, step, current, write, expected;
    } cases[] = {
        {-40, 0, 1, -31.5, 0.2125, -31.5},
        {-40, 0, 1, -31.5, double(0.2125f), -31.5},
        {-40, 0, 1, -31.5, 0.2125 + 9e-7, -31.5},
        {-40, 0, 1, -31.5, 0.2125 - 9e-7, -31.5},
        {-40, 0, 1, -31.5, 0.2125 + 1.1e-6, -31}, // no longer the reported value
        {-40, 0, 1, -31.5, 0.2125 - 1.1e-6, -32},
        {-40, 0, 1, -31.5, 0.225, -31}, // whole steps
        {-40, 0, 1, -31.5, 0.2, -32},
        {-40, 0, 1, -31.5, 0.21, -32}, // between steps
        {0, 1, 0.1, 0.37, 0.37, 0.37},
        {0, 1, 0.1, 0.37, double(0.37f), 0.37},
        {0, 1, 0.1, 0.37, 0.370002, 0.4},
        {-1, 1, 0.1, -0.35, 0.325, -0.35},
        {0, 20, 1, 25, 1.0, 25}, // beyond the range: read as 1
        {0, 20, 1, 25, 0.9999991, 25},
        {0, 20, 1, 25, 0.99, 20},
        {0, 20, 1, 25, 1.25, 20},            // clamped to 1 when written, but not what a host reads
        {-40, 0, 1, std::nan(""), 0.0, -40}, // read as 0, but nothing to keep
        {20, 5000, 1, 3456.5, 0.690060240963855, 3456.5},
        {20, 5000, 1, 3456.5, 0.690060240963855 + 1.1e-6, 3457},
    };
    // On -40..0, -31.5 reads (-31.5 + 40) / 40 = 0.2125. Writes within 9e-7 of that keep -31.5; at
    // 1.1e-6 off, the value is quantised, -31.499956 rounding to -31 and -31.500044 to -32.
    for (const auto& c : cases) {
        fixture::TSkarvelEffect effect;
        effect.sliderDefs.clear();
        effect.AddSlider(10, nullptr, c.current, c.minimum, c.maximum, c.step, "", "", "p");
        effect.sliderCalls = 0;
        effect.SetParameter(0, c.write);
        EXPECT_EQ(effect.sliders[10], c.expected) << c.current << " write " << c.write;
        // A kept value means no slider write at all, not a write of the same number.
        EXPECT_EQ(effect.sliderCalls, c.expected == c.current ? 0 : 1) << c.current;
    }
}

TEST(Parameter, DeadBandSuppressesTinyChanges) {
    fixture::TSkarvelEffect effect; // slider 1: -40..0 step 1, default -20
    effect.sliderCalls = 0;
    effect.SetParameter(0, 0.5); // -20, already set
    EXPECT_EQ(effect.sliderCalls, 0);
    effect.sliderDefs[0].step = 0.0; // unquantised, to reach the band's edge
    // With step 0 and a range of 40, this moves the value by 0.000009, inside the band; the next
    // write moves it by 0.0000101, outside it.
    effect.SetParameter(0, 0.5 + 0.000009 / 40.0);
    EXPECT_EQ(effect.sliderCalls, 0);
    effect.SetParameter(0, 0.5 + 0.0000101 / 40.0);
    EXPECT_EQ(effect.sliderCalls, 1);
    effect.SetParameter(0, 0.25);
    EXPECT_EQ(effect.sliderCalls, 2);
    // 0.25 of 40 above -40, still unquantised with step 0.
    EXPECT_EQ(effect.sliders[1], -30.0);
}

TEST(Parameter, NaNAndBadIndicesChangeNothing) {
    fixture::TSkarvelEffect effect;
    effect.SetParameter(0, std::nan(""));
    effect.SetParameter(-1, 0.3);
    effect.SetParameter(2, 0.3);
    // The fixture starts with two sliders, numbers 1 and 2; slider 1 keeps its default -20.
    EXPECT_EQ(effect.sliders[1], -20.0);
    EXPECT_EQ(effect.sliderCalls, 0);
    EXPECT_EQ(effect.GetParameter(99), 0.0);
    EXPECT_EQ(effect.GetParameterDisplay(-5), "");
    EXPECT_EQ(effect.GetParameterName(2), "");
    // Slider numbers above 127 are refused with -1 and add nothing.
    EXPECT_EQ(effect.AddSlider(128, nullptr, 0, 0, 1, 1, "", "", "x"), -1);
    EXPECT_EQ(effect.ParameterCount(), 2);
}

TEST(Parameter, BoundVariableReceivesHostValues) {
    fixture::TSkarvelEffect effect;
    double bound = 7.0;
    effect.sliderDefs.clear();
    effect.AddSlider(5, &bound, 1.0, 0.0, 10.0, 1.0, "", "", "b");
    // Adding the slider does not write its default into the bound variable.
    EXPECT_EQ(bound, 7.0);
    effect.SetParameter(0, 0.3);
    // 0.3 of 0..10 is 3, written to both the slider and the bound variable.
    EXPECT_EQ(bound, 3.0);
}

TEST(Parameter, Display) {
    fixture::TSkarvelEffect effect; // slider 2 has choices SMPTE ITU / FILM
    const struct {
        int index;
        double value;
        const char* text;
    } cases[] = {{1, 0.0, "SMPTE ITU"},   {1, 1.0, "FILM"},       {1, 0.99, "SMPTE ITU"},
                 {1, 2.5, "FILM"},        {1, -3.0, "SMPTE ITU"}, {1, std::nan(""), "SMPTE ITU"},
                 {1, 1e300, "SMPTE ITU"}, {0, 5000.0, "5000.00"}, {0, -0.004, "-0.00"}};
    for (const auto& c : cases) {
        effect.sliders[effect.sliderDefs[static_cast<size_t>(c.index)].number] = c.value;
        EXPECT_EQ(effect.GetParameterDisplay(c.index), c.text) << c.value;
    }
    EXPECT_EQ(effect.GetParameterName(0), "Threshold Level");
    EXPECT_EQ(effect.GetParameterLabel(0), "dB");
}

TEST(Parameter, FileListSliders) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "tmx_file_list_test";
    fs::remove_all(root);
    fs::create_directories(root / "three" / "sub");
    fs::create_directories(root / "empty");
    for (const char* name : {"a.dat", "b.dat", "c.dat", ".hidden"})
        std::ofstream(root / "three" / name) << "x";
    // Relative folder names resolve against this module path's folder, root.
    platform::SetModuleFileNameForTesting((root / "plugin.so").string());

    fixture::TSkarvelEffect effect;
    effect.sliderDefs.clear();
    effect.AddSlider(20, nullptr, 0.0, 5.0, 9.0, 1.0, "three\\", "", "Files");
    effect.AddSlider(21, nullptr, 0.0, 5.0, 9.0, 1.0, "/empty/", "", "None");
    effect.AddSlider(22, nullptr, 0.0, 5.0, 9.0, 1.0, "three", "", "No separator");
    // An empty name puts back the real module for later tests.
    platform::SetModuleFileNameForTesting("");

    // Only the three plain files count, not sub or .hidden; the range becomes 0..2 with step 0.5.
    const SliderDef& files = effect.sliderDefs[0];
    EXPECT_EQ(std::set<std::string>(files.choices.begin(), files.choices.end()),
              (std::set<std::string>{"a.dat", "b.dat", "c.dat"}));
    EXPECT_EQ(files.minimum, 0.0);
    EXPECT_EQ(files.maximum, 2.0);
    EXPECT_EQ(files.step, 0.5);
    effect.SetParameter(0, 0.6); // 1.2 goes to 1.0
    EXPECT_EQ(effect.sliders[20], 1.0);
    EXPECT_EQ(effect.GetParameterDisplay(0), files.choices[1]);

    const SliderDef& none = effect.sliderDefs[1];
    ASSERT_EQ(none.choices.size(), 1u);
    EXPECT_EQ(none.choices[0], "(No Data Files)");
    // A folder without files, and a name without a trailing separator, give the single placeholder
    // choice with maximum 0, so any write lands on 0.
    EXPECT_EQ(none.maximum, 0.0);
    effect.sliders[21] = 3.0;
    effect.SetParameter(1, 0.7);
    EXPECT_EQ(effect.sliders[21], 0.0);
    EXPECT_EQ(effect.GetParameterDisplay(1), "(No Data Files)");
    EXPECT_EQ(effect.GetParameter(1), 0.0); // no spread to map onto
    EXPECT_EQ(effect.sliderDefs[2].choices[0], "(No Data Files)");
    fs::remove_all(root);
}
