// The controls both compressors share, as each effect's slider table feeds
// them to the compressor core: which slider feeds which control, and what the
// tables' check refuses.
#include "effects/common/glue/effect_tables.h"
#include "effects/stereo/tmx2_controls.h"
#include "effects/surround/tmx5_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

using namespace tmx;

namespace {

struct Fed {
    const char* slider; // the name on the slider's row
    double CompressorControls::*control;
};
// Every member of CompressorControls, by the slider that feeds it.
constexpr Fed kFed[] = {
    {"Attack", &CompressorControls::attackMs},
    {"Release", &CompressorControls::releaseMs},
    {"Ratio", &CompressorControls::ratio},
    {"Knee", &CompressorControls::knee},
    {"RMS/Peak Ratio", &CompressorControls::rmsPeakRatio},
    {"RMS Time", &CompressorControls::rmsTime},
};

// Each control read from the slider of its name, and from no other: every
// slider holds a value of its own (its number plus 0.25).
template <size_t Count> void ExpectEachControlFromItsSlider(const SliderRow (&rows)[Count]) {
    double sliders[64] = {};
    for (int n = 0; n < 64; ++n)
        sliders[n] = n + 0.25;
    const CompressorControls read = ReadSharedControls(rows, Count, sliders);
    for (const Fed& fed : kFed) {
        int32_t number = -1;
        for (const SliderRow& row : rows)
            if (std::string(row.name) == fed.slider) number = row.number;
        ASSERT_GE(number, 0) << fed.slider;
        EXPECT_EQ(read.*fed.control, number + 0.25) << fed.slider;
    }
}

TEST(SharedControls, EachIsReadFromTheSliderOfItsName) {
    ExpectEachControlFromItsSlider(tmx5::kSliderTable);
    ExpectEachControlFromItsSlider(tmx2::kSliderTable);
    EXPECT_EQ(std::size(kFed) * sizeof(double), sizeof(CompressorControls));
}

TEST(SharedControls, ValuesAreReadAsTheSlidersHoldThem) {
    // Out of range and not finite alike: SafeControls, not the read, makes
    // them safe.
    double sliders[64] = {};
    sliders[tmx2::kAttack] = -5.0;
    sliders[tmx2::kRelease] = std::nan("");
    sliders[tmx2::kKnee] = 30.0;
    const CompressorControls read =
        ReadSharedControls(tmx2::kSliderTable, std::size(tmx2::kSliderTable), sliders);
    EXPECT_EQ(read.attackMs, -5.0);
    EXPECT_TRUE(std::isnan(read.releaseMs));
    EXPECT_EQ(read.knee, 30.0);
    EXPECT_EQ(read.ratio, 0.0);
}

// A value of `control` other than its default and inside the range of the
// TMX-2 slider that feeds it: its far end.
double OtherValue(SharedControl control) {
    for (const SliderRow& row : tmx2::kSliderTable)
        if (row.feeds == control)
            return row.maximum != row.defaultValue ? row.maximum : row.minimum;
    return std::nan("");
}

TEST(SharedControls, SafeControlsKeepsEachControlInRangeAndFallsBackToTheGivenDefault) {
    // Every member, from the list the tables' check goes through: a control
    // SafeControls leaves out would reach the core as its declared default.
    for (const CompressorControlMember& control : kCompressorControlMembers) {
        const double other = OtherValue(control.member);
        CompressorControls raw;
        raw.*control.member = other;
        const CompressorControls safe = SafeControls(raw, CompressorControls());
        for (const CompressorControlMember& each : kCompressorControlMembers)
            EXPECT_EQ(safe.*each.member, raw.*each.member)
                << "only " << control.name << " changed: SafeControls does not keep " << each.name;

        raw.*control.member = std::nan("");
        CompressorControls defaults;
        defaults.*control.member = other;
        EXPECT_EQ(SafeControls(raw, defaults).*control.member, other)
            << control.name << " not finite: SafeControls does not give the default it is given";
    }
}

// A table feeding every control once, and a control of its own.
constexpr SliderRow kAllFed[] = {
    {1, "a", 1, 0, 100, 1, nullptr, nullptr, &CompressorControls::attackMs},
    {2, "r", 500, 20, 5000, 1, nullptr, nullptr, &CompressorControls::releaseMs},
    {3, "q", 4, 1, 20, 1, nullptr, nullptr, &CompressorControls::ratio},
    {4, "k", 0, 0, 20, 1, nullptr, nullptr, &CompressorControls::knee},
    {5, "p", 0.5, 0, 1, 0.1, nullptr, nullptr, &CompressorControls::rmsPeakRatio},
    {6, "t", 0, -1, 1, 0.1, nullptr, nullptr, &CompressorControls::rmsTime},
    {7, "own", 0, -20, 20, 1},
};
static_assert(CoreControlsMarkedOnce(kAllFed), "kAllFed feeds every member of CompressorControls");

TEST(SharedControls, TheTablesCheckRefusesAControlFedByNoRowTwiceOrWithAnotherDefault) {
    struct Case {
        const char* what;
        void (*change)(SliderRow (&rows)[std::size(kAllFed)]);
    };
    const Case cases[] = {
        {"fed by no row", [](SliderRow(&rows)[7]) { rows[5].feeds = kNotShared; }},
        {"fed twice", [](SliderRow(&rows)[7]) { rows[6].feeds = &CompressorControls::knee; }},
        {"another default", [](SliderRow(&rows)[7]) { rows[1].defaultValue = 200; }},
    };
    for (const Case& c : cases) {
        SliderRow rows[std::size(kAllFed)];
        std::copy(std::begin(kAllFed), std::end(kAllFed), rows);
        EXPECT_TRUE(CoreControlsMarkedOnce(rows));
        c.change(rows);
        EXPECT_FALSE(CoreControlsMarkedOnce(rows)) << c.what;
    }
}

} // namespace
