// The TMX-5 editor drawn offscreen: the channel-order toggle with its column
// order and label, meters by column in both orders, a host value kept
// beyond a widget's range, the no-compression state, a knob's position
// and the layout table as the only source of where things are drawn.
#include "effects/common/editor/widget_logic.h"
#include "effects/surround/tmx5_effect.h"
#include "tests/editors/editor_host.h"
#include "tests/editors/readout_ink.h"

using namespace tmx5;
using Host = EditorHost<TSkarvelEffect>;

namespace {

// Parameter indices: sliders 1-4, 6-12, 14-17 in order.
constexpr int kThresholdLRIndex = 0, kReleaseIndex = 5, kChannelModeIndex = 10;
constexpr int kColumnX[kChannels] = {420, 440, 460, 480, 500, 520};
// A row inside every bar longer than 60 pixels and above every hold line
// of this test's bars (bars start at y 46).
constexpr int kBarBodyY = 100;

const char* const kChannelName[kChannels] = {"L", "R", "C", "LFE", "Ls", "Rs"};

class Tmx5Editor : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(host.opened); }
    TSkarvelEffect& Effect() { return *host.effect; }
    // As the audio thread publishes: `reduced` divided by 2 on its total path,
    // its RMS part at 1.5 of a weight of 0.5 (RMS gain 1/2); the rest at 1.
    void Publish(int reduced) {
        auto& meters = Effect().handOver.meters;
        meters.rmsWeight = 0.5;
        for (int c = 0; c < kChannels; ++c) {
            meters.gainDivisor[c] = c == reduced ? 2.0 : 1.0;
            meters.rmsPart[c] = c == reduced ? 1.5 : 0.5;
        }
    }
    // The column whose bar body is drawn, or -1 (-2 for more than one).
    int ColumnWithBar() {
        int found = -1;
        for (int column = 0; column < kChannels; ++column) {
            const int x = kColumnX[column] + 5;
            if (host.Pixel(x, kBarBodyY) != background.Pixel(x, kBarBodyY))
                found = found == -1 ? column : -2;
        }
        return found;
    }
    Host host;
    ReferenceImage background{SourcePath("resources/tmx5/bg.png")};
};

} // namespace

TEST_F(Tmx5Editor, ToggleFlipsModeColumnOrderAndLabelInTheSameRedraw) {
    ReferenceImage itu(SourcePath("resources/tmx5/sur1.png"));
    ReferenceImage film(SourcePath("resources/tmx5/sur2.png"));
    int lx = 0, ly = 0;
    ASSERT_TRUE(DifferingPixel(itu, film, lx, ly));
    const VSTGUI::CColor under = background.Pixel(420 + lx, 348 + ly);
    const VSTGUI::CColor withItu = Over(under, itu.Pixel(lx, ly));
    const VSTGUI::CColor withFilm = Over(under, film.Pixel(lx, ly));

    Publish(kR);
    host.Redraw();
    EXPECT_EQ(ColumnWithBar(), 1); // R in column 2
    EXPECT_TRUE(NearColour(host.Pixel(420 + lx, 348 + ly), withItu));

    host.Click(532, 417);
    EXPECT_EQ(Effect().sliders[kChannelMode], 1.0);
    EXPECT_EQ(ColumnWithBar(), 2); // R in column 3, in the redraw of the click
    EXPECT_TRUE(NearColour(host.Pixel(420 + lx, 348 + ly), withFilm));
    const VSTGUI::CColor mark = Opaque(0.9, 0.9, 1.0);
    EXPECT_TRUE(SameColour(host.Pixel(529, 414), mark));
    EXPECT_TRUE(SameColour(host.Pixel(535, 420), mark));
    // Hold state stays with the column: column 2 keeps R's held length.
    EXPECT_EQ(Effect().editor.totalBar[1].heldLength, 149.0);
    EXPECT_EQ(Effect().editor.totalBar[2].heldLength, 149.0);
    EXPECT_EQ(host.SettingsInForce().channelMode, 1.0);
}

TEST(Tmx5EditorColumns, EachColumnShowsOneChannelWithItsBarsAndReadout) {
    // Column (0-based) of each channel L, R, C, LFE, Ls, Rs.
    const int columnOf[2][kChannels] = {{0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 3, 4}};
    for (int mode = 0; mode < 2; ++mode) {
        for (int channel = 0; channel < kChannels; ++channel) {
            Host host; // fresh hold state
            ASSERT_TRUE(host.opened);
            TSkarvelEffect& e = *host.effect;
            host.record->setParameter(host.record, kChannelModeIndex, static_cast<float>(mode));
            auto& meters = e.handOver.meters;
            meters.rmsWeight = 0.5;
            for (int c = 0; c < kChannels; ++c) {
                meters.gainDivisor[c] = c == channel ? 2.0 : 1.0;
                meters.rmsPart[c] = c == channel ? 1.5 : 0.5;
            }
            host.Redraw();
            const int expected = columnOf[mode][channel];
            for (int column = 0; column < kChannels; ++column) {
                const bool shown = column == expected;
                const double length = shown ? 149.0 : 0.0;
                EXPECT_EQ(e.editor.totalBar[column].heldLength, length)
                    << mode << " " << kChannelName[channel] << " column " << column + 1;
                EXPECT_EQ(e.editor.rmsBar[column].heldLength, length)
                    << mode << " " << kChannelName[channel] << " column " << column + 1;
                EXPECT_EQ(e.editor.readout[column].heldReduction, shown ? 2.0 : 1.0)
                    << mode << " " << kChannelName[channel] << " column " << column + 1;
            }
        }
    }
}

TEST_F(Tmx5Editor, HostValueBeyondTheWidgetRangeIsKeptUntilThatFaderMoves) {
    ExpectOutOfRangeHostValueKept(host, kReleaseIndex, kRelease, 170, 2000.0, 40); // 5000 ms
}

TEST_F(Tmx5Editor, ThresholdDragToAHalfStepReachesTheHostExactly) {
    host.Click(220 + 4, 48); // position 91: 21.16, ceil 21.5 -> -18.5
    EXPECT_EQ(Effect().sliders[kThresholdLR], -18.5);
    EXPECT_FLOAT_EQ(host.record->getParameter(host.record, kThresholdLRIndex), 21.5f / 40);
    EXPECT_DOUBLE_EQ(host.SettingsInForce().detector.inverseThreshold[0],
                     std::pow(10.0, 18.5 / 20));
    // Writing back what the host read keeps the half step; any other host
    // write goes to the definition's whole-dB step.
    host.record->setParameter(host.record, kThresholdLRIndex, 21.5f / 40);
    EXPECT_EQ(Effect().sliders[kThresholdLR], -18.5);
    host.record->setParameter(host.record, kThresholdLRIndex, 0.0f);
    host.record->setParameter(host.record, kThresholdLRIndex, 21.5f / 40);
    EXPECT_EQ(Effect().sliders[kThresholdLR], -18.0); // halves up
}

TEST_F(Tmx5Editor, NoCompressionDrawsEmptyBarsWithHoldLinesAndZeroReadouts) {
    host.Silence();
    host.Redraw();
    const VSTGUI::CColor green = Opaque(0.4, 0.9, 0.4);
    for (int column = 0; column < kChannels; ++column) {
        EXPECT_EQ(Effect().editor.totalBar[column].heldLength, 0.0);
        EXPECT_EQ(Effect().editor.rmsBar[column].heldLength, 0.0);
        EXPECT_EQ(Effect().editor.readout[column].heldReduction, 1.0);
        const int x = kColumnX[column] + 5;
        EXPECT_TRUE(SameColour(host.Pixel(x, 46), green)) << column; // hold lines at y 46
        EXPECT_TRUE(SameColour(host.Pixel(x, kBarBodyY), background.Pixel(x, kBarBodyY)));
    }
    EXPECT_EQ(Effect().GetString(tmx::kReadoutTextId), "0.0");
}

TEST_F(Tmx5Editor, KnobStandsWhereTheHostValuePutsIt) {
    ReferenceImage knob(SourcePath("resources/tmx5/sliderknob.png"));
    const int row = OpaqueRow(knob, 10);
    ASSERT_GE(row, 0);
    const tmx::SliderGeometry fader{120, 40, 200, 17, -40, 0, 0.5, 0};
    const struct {
        float parameter;
        double value;
    } cases[] = {{0.0f, -40}, {0.5f, -20}, {0.25f, -30}, {1.0f, 0}};
    for (const auto& c : cases) {
        host.record->setParameter(host.record, kThresholdLRIndex, c.parameter);
        host.Redraw();
        const int knobX = static_cast<int>(tmx::SliderKnobX(fader, c.value));
        EXPECT_TRUE(SameColour(host.Pixel(knobX + 10, 41 + row), knob.Pixel(10, row))) << c.value;
    }
}

TEST_F(Tmx5Editor, DragsAndFlipsAreToldToTheHost) {
    ExpectDragToldToTheHost(host, kThresholdLRIndex, kThresholdLR, 40, 140, 300);
    ExpectDragToldToTheHost(host, 6, kRatio, 190, 150, 300);
    ExpectToggleToldToTheHost(host, kChannelModeIndex, kChannelMode, 532, 417);
}

TEST_F(Tmx5Editor, EveryWidgetIsToldAsItsSlider) {
    ExpectEveryWidgetToldAsItsSlider(host, kEditorLayout);
}

TEST_F(Tmx5Editor, DrawsFromItsLayoutTableAlone) {
    ExpectDrawnFromTheLayoutTableAlone(host);
}

// From about 10 dB of reduction a readout's text is wider than its 20-pixel
// column; it shrinks so that neighbouring readouts never touch.
TEST(Tmx5EditorReadouts, NeighboursNeverOverlapAtHeavyReduction) {
    ReadoutInk<TSkarvelEffect> ink(590);
    const double cases[][kChannels] = {
        {13.9, 12.2, 12.7, 5.9, 12.7, 13.9},
        {48.8, 48.8, 48.8, 48.8, 48.8, 48.8},
        {100.0, 1.0, 100.0, 18.8, 100.0, 6.0},
    };
    for (const auto& reductions : cases) {
        InkSpan spans[kChannels];
        for (int column = 0; column < kChannels; ++column) {
            spans[column] = ink.Span(column, reductions[column]);
            ASSERT_GE(spans[column].left, 0) << "no ink in column " << column + 1;
        }
        for (int column = 0; column + 1 < kChannels; ++column)
            EXPECT_LT(spans[column].right + 1, spans[column + 1].left)
                << "columns " << column + 1 << " and " << column + 2 << " at " << reductions[column]
                << " and " << reductions[column + 1] << " dB";
    }
}

// Every readout's digits are drawn whole, their top row included.
TEST(Tmx5EditorReadouts, DigitsAreDrawnWholeAtTheTop) {
    ReadoutInk<TSkarvelEffect> ink(590);
    for (int column = 0; column < ReadoutInk<TSkarvelEffect>::kColumns; ++column)
        EXPECT_TRUE(ink.FirstGlyphTopIsWhole(column)) << "column " << column + 1;
}

// A reduction too small to show with one decimal reads "0.0", as none does
// (never "-0.0"): the readout draws no ink a redraw at none would not.
TEST(Tmx5EditorReadouts, AReductionThatRoundsToZeroDrawsAsNone) {
    ReadoutInk<TSkarvelEffect> ink(590);
    for (int column = 0; column < ReadoutInk<TSkarvelEffect>::kColumns; ++column) {
        for (double db : {1e-12, 1e-6, 0.001, 0.049})
            EXPECT_LT(ink.Span(column, db).left, 0) << "column " << column + 1 << " at " << db;
        EXPECT_GE(ink.Span(column, 0.051).left, 0) << "column " << column + 1; // "-0.1"
    }
}

TEST(Tmx5EditorReadouts, AtRestAfterCompressionShowZero) {
    ExpectReadoutsAtRestAfterCompressionShowZero<TSkarvelEffect>(
        {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}, {6, 1.0f}});
}
