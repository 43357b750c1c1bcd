// The TMX-2 editor drawn offscreen: faders, the M/S toggle, meters, readouts
// and the label, checked through the effect's variables, the host's view of
// the parameters, and pixels at known places.
#include "effects/common/editor/widget_logic.h"
#include "effects/stereo/tmx2_effect.h"
#include "tests/editors/editor_host.h"
#include "tests/editors/readout_ink.h"

#include <cmath>

using namespace tmx2;
using Host = EditorHost<TSkarvelEffect>;

namespace {

// Parameter indices (slider n is parameter n - 1 here).
constexpr int kThresholdIndex = 0, kReleaseIndex = 2, kKneeIndex = 4;

// Threshold's fader as the knob-position helper takes it; -40 and 0 are its value ends, so a click
// three quarters along reads -10.
const tmx::SliderGeometry kThresholdFader{120, 40, 200, 17, -40, 0, 0.5, 0};

// Each test gets a fresh host with the editor open, plus the background and knob PNGs that
// expected pixels are read from.
class Tmx2Editor : public ::testing::Test {
  protected:
    // Stops the test at once when the editor did not open, since every check below reads the
    // editor's pixels or variables.
    void SetUp() override { ASSERT_TRUE(host.opened); }
    TSkarvelEffect& Effect() { return *host.effect; }
    // Reads the host-facing text into a zeroed buffer, so a dispatch that writes nothing yields an
    // empty string.
    std::string ParameterDisplay(int index) {
        char text[256] = {};
        host.Dispatch(vst2::effGetParamDisplay, index, 0, text);
        return text;
    }
    Host host;
    ReferenceImage background{SourcePath("resources/tmx2/bg.png")};
    ReferenceImage knob{SourcePath("resources/tmx2/sliderknob.png")};
};

} // namespace

TEST_F(Tmx2Editor, ThresholdDragStoresTheValueRecomputesAndMovesTheKnob) {
    ASSERT_TRUE(background.Valid() && knob.Valid());
    // The first fully opaque row of the knob image's column 10, where the drawn knob shows its own
    // colour with no background blended in.
    const int row = OpaqueRow(knob, 10);
    ASSERT_GE(row, 0);
    host.Redraw();
    // The knob drawn at Threshold's starting value of 0.
    const int oldKnobX = static_cast<int>(tmx::SliderKnobX(kThresholdFader, 0)); // 293
    EXPECT_TRUE(SameColour(host.Pixel(oldKnobX + 10, 41 + row), knob.Pixel(10, row)));

    host.Click(262, 48); // position 129: exactly three quarters, -10
    EXPECT_EQ(Effect().sliders[kThreshold], -10.0);
    EXPECT_EQ(Effect().sliderCopy[kThreshold], -10.0);
    EXPECT_EQ(Effect().editor.parametersChanged, 0.0); // recomputed in the same redraw
    // The knee starts at the threshold minus the knee width, taken from the settings the audio
    // path now uses.
    EXPECT_EQ(host.SettingsInForce().tableKey.kneeStart, -10.0 - Effect().sliders[kKnee]);
    // (-10 - -40) / 40 = 0.75, the value the host sees.
    EXPECT_FLOAT_EQ(host.record->getParameter(host.record, kThresholdIndex), 0.75f);
    EXPECT_EQ(ParameterDisplay(kThresholdIndex), "-10.00");

    const int knobX = static_cast<int>(tmx::SliderKnobX(kThresholdFader, -10)); // 250
    EXPECT_EQ(knobX, 250);
    EXPECT_TRUE(SameColour(host.Pixel(knobX + 10, 41 + row), knob.Pixel(10, row)));
    // The knob's old place shows the background again, so the old knob was not left drawn.
    EXPECT_TRUE(
        SameColour(host.Pixel(oldKnobX + 10, 41 + row), background.Pixel(oldKnobX + 10, 41 + row)));

    // A move with the button still down continues the drag. After the release, a move at x 300
    // with no button leaves the value at -19.5.
    host.Mouse(220, 48, 1); // still held: the drag goes on; released: it ends
    host.Redraw();
    EXPECT_EQ(Effect().sliders[kThreshold], -19.5);
    host.Release();
    host.Mouse(300, 48, 0);
    host.Redraw();
    EXPECT_EQ(Effect().sliders[kThreshold], -19.5);
}

TEST_F(Tmx2Editor, ChannelLinkMovesInStepsOfTen) {
    // 233 and 234 sit on either side of the step from 0 to 10; 306 reaches the top at 100. The
    // cases run in order on one host.
    const struct { double mouseX, value; } cases[] = {{234, 10}, {233, 0}, {306, 100}};
    for (const auto& c : cases) {
        host.Click(c.mouseX, 288);
        host.Release();
        EXPECT_EQ(Effect().sliders[kChannelLink], c.value) << c.mouseX;
        // The settings in force hold the link as a fraction, so 10 becomes 0.1.
        EXPECT_DOUBLE_EQ(host.SettingsInForce().channelLink, c.value / 100) << c.mouseX;
    }
}

TEST_F(Tmx2Editor, ToggleFlipsProcessingMarkAndLabelInTheSameRedraw) {
    ReferenceImage lr(SourcePath("resources/tmx2/lr.png"));
    ReferenceImage ms(SourcePath("resources/tmx2/ms.png"));
    int lx = 0, ly = 0;
    // A pixel where one label image is nearly opaque and the other mostly clear, so the two labels
    // drawn over the background can be told apart there.
    ASSERT_TRUE(DifferingPixel(lr, ms, lx, ly));
    const VSTGUI::CColor mark = Opaque(0.9, 0.9, 1.0);

    const VSTGUI::CColor under = background.Pixel(420 + lx, 349 + ly);
    const VSTGUI::CColor withLr = Over(under, lr.Pixel(lx, ly));
    const VSTGUI::CColor withMs = Over(under, ms.Pixel(lx, ly));
    // The two expected colours must differ by more than the comparison tolerance, or the label
    // checks below could pass with either label.
    ASSERT_FALSE(NearColour(withLr, withMs, 24));

    host.Redraw();
    EXPECT_TRUE(NearColour(host.Pixel(420 + lx, 349 + ly), withLr));
    // At first the toggle box is empty.
    EXPECT_TRUE(SameColour(host.Pixel(127, 287), background.Pixel(127, 287)));

    host.Click(127, 287);
    EXPECT_EQ(Effect().sliders[kChannelProcessing], 1.0);
    EXPECT_EQ(host.SettingsInForce().channelProcessing, 1.0);
    // The mark covers the box from 124 to 130 on both axes and stops at 131.
    EXPECT_TRUE(SameColour(host.Pixel(124, 284), mark));
    EXPECT_TRUE(SameColour(host.Pixel(130, 290), mark));
    EXPECT_TRUE(SameColour(host.Pixel(131, 291), background.Pixel(131, 291)));
    EXPECT_TRUE(NearColour(host.Pixel(420 + lx, 349 + ly), withMs));

    // A redraw with the button still held flips nothing; only a new press after the release flips
    // the toggle back.
    host.Redraw(); // held: no second flip
    EXPECT_EQ(Effect().sliders[kChannelProcessing], 1.0);
    host.Release();
    host.Mouse(127, 287, 1);
    host.Redraw();
    EXPECT_EQ(Effect().sliders[kChannelProcessing], 0.0);
    EXPECT_EQ(host.SettingsInForce().channelProcessing, 0.0);
    EXPECT_TRUE(NearColour(host.Pixel(420 + lx, 349 + ly), withLr));
}

TEST_F(Tmx2Editor, HostValueBeyondTheWidgetRangeIsKeptUntilThatFaderMoves) {
    // Release at host value 1.0 lies beyond the fader's end of 2000. Its row is at 100, and
    // Threshold's row at 40 serves as the other fader.
    ExpectOutOfRangeHostValueKept(host, kReleaseIndex, kRelease, 100, 2000.0, 40); // 5000 ms
}

TEST_F(Tmx2Editor, KneeGoesToThirtyWhileTheHostSeesAtMostOne) {
    // The knee fader's right end; the widget's range goes up to 30.
    host.Click(319, 168);
    host.Release();
    EXPECT_EQ(Effect().sliders[kKnee], 30.0);
    EXPECT_EQ(host.SettingsInForce().tableKey.knee, 30.0);
    // The host's normalised value stops at 1.0, yet the host's display text shows the true 30.
    EXPECT_EQ(host.record->getParameter(host.record, kKneeIndex), 1.0f);
    EXPECT_EQ(ParameterDisplay(kKneeIndex), "30.00");
    host.Redraw(); // kept: the widget's own range goes to 30
    EXPECT_EQ(Effect().sliders[kKnee], 30.0);
}

TEST_F(Tmx2Editor, RestoredStateShowsAtTheNextRedraw) {
    // Slot 0 holds -1000 and slots 1 to 10 hold the current sliders, so only Threshold changes in
    // the restored state.
    float chunk[11] = {-1000.0f};
    for (int n = 1; n <= 10; ++n)
        chunk[n] = static_cast<float>(Effect().sliders[n]);
    chunk[kThreshold] = -20.0f;
    host.Dispatch(vst2::effSetChunk, 0, sizeof chunk, chunk);
    host.Redraw();
    EXPECT_EQ(Effect().sliderCopy[kThreshold], -20.0);
    EXPECT_EQ(Effect().sliders[kThreshold], -20.0);
    const int row = OpaqueRow(knob, 10);
    const int knobX = static_cast<int>(tmx::SliderKnobX(kThresholdFader, -20)); // 207
    EXPECT_TRUE(SameColour(host.Pixel(knobX + 10, 41 + row), knob.Pixel(10, row)));
}

TEST_F(Tmx2Editor, NoCompressionDrawsEmptyBarsWithHoldLinesAndZeroReadouts) {
    host.Silence();
    host.Redraw();
    const VSTGUI::CColor green = Opaque(0.4, 0.9, 0.4);
    // With silence there is no reduction: the bars have zero length, and a held reduction of 1.0
    // means a divisor of none. Channel c's bar is at x 425 + 20c.
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_EQ(Effect().editor.totalBar[c].heldLength, 0.0);
        EXPECT_EQ(Effect().editor.rmsBar[c].heldLength, 0.0);
        EXPECT_EQ(Effect().editor.readout[c].heldReduction, 1.0);
        const int x = 425 + 20 * c;
        EXPECT_TRUE(SameColour(host.Pixel(x, 47), green)) << c; // hold lines at y 47
        EXPECT_TRUE(SameColour(host.Pixel(x, 48), background.Pixel(x, 48))) << c;
        EXPECT_TRUE(SameColour(host.Pixel(x, 200), background.Pixel(x, 200))) << c;
    }
    EXPECT_EQ(Effect().GetString(tmx::kReadoutTextId), "0.0");
}

TEST_F(Tmx2Editor, BarLengthFollowsTheDivisorTheAudioThreadPublished) {
    host.Silence();
    // As the audio thread publishes them: channel 1 divided by 2, its RMS part
    // at 1 with full RMS weight; channel 2 unreduced.
    auto& meters = Effect().handOver.meters;
    meters.rmsWeight = 1.0;
    meters.gainDivisor[0] = 2.0;
    meters.rmsPart[0] = 1.5;
    meters.gainDivisor[1] = 1.0;
    meters.rmsPart[1] = 1.0;
    host.Redraw();
    // Total bar 149 (alpha 0.5): y 47..195; RMS bar 1/1.5: 99 (opaque): y 47..145.
    EXPECT_EQ(Effect().editor.totalBar[0].heldLength, 149.0);
    EXPECT_EQ(Effect().editor.rmsBar[0].heldLength, 99.0);
    const VSTGUI::CColor green = Opaque(0.4, 0.9, 0.4);
    EXPECT_TRUE(SameColour(host.Pixel(425, 100), green));
    EXPECT_TRUE(SameColour(host.Pixel(425, 145), green));
    // Between the RMS bar's end and the total bar's end, the half-transparent total bar is
    // blended, so the pixel matches neither green nor the background.
    const VSTGUI::CColor translucent = host.Pixel(425, 170);
    EXPECT_NE(translucent, green);
    EXPECT_NE(translucent, background.Pixel(425, 170));
    // Below y 195 the total bar has ended.
    EXPECT_TRUE(SameColour(host.Pixel(425, 197), background.Pixel(425, 197)));
    // Channel 2's column at x 445 has no bar, because its divisor of 1 means no reduction.
    EXPECT_TRUE(SameColour(host.Pixel(445, 100), background.Pixel(445, 100)));
    EXPECT_EQ(Effect().GetString(tmx::kReadoutTextId), "0.0"); // channel 2, drawn last
    // Channel 1's readout still holds the reduction of 2 after channel 2's text replaced the
    // shared string.
    EXPECT_EQ(Effect().editor.readout[0].heldReduction, 2.0);
}

TEST_F(Tmx2Editor, DragsAndFlipsAreToldToTheHost) {
    ExpectDragToldToTheHost(host, kThresholdIndex, kThreshold, 40, 140, 300);
    // Parameters 3 and 7 are Ratio and M/S here. Each drag stays inside the host's range, so the
    // values the host is told match the stored ones.
    ExpectDragToldToTheHost(host, 3, kRatio, 130, 150, 300);
    ExpectToggleToldToTheHost(host, 7, kChannelProcessing, 127, 287);
}

TEST_F(Tmx2Editor, EveryWidgetIsToldAsItsSlider) {
    ExpectEveryWidgetToldAsItsSlider(host, kEditorLayout);
}

TEST_F(Tmx2Editor, DrawsFromItsLayoutTableAlone) {
    ExpectDrawnFromTheLayoutTableAlone(host);
}

// TMX-2's readouts stand 28 pixels apart: they keep clear of each other at
// any reduction too.
TEST(Tmx2EditorReadouts, NeighboursNeverOverlapAtHeavyReduction) {
    // 500 is the editor width the readout band is scanned across.
    ReadoutInk<TSkarvelEffect> ink(500);
    // Unequal and equal reductions, up to 100 on both channels, where the readout texts are
    // widest.
    const double cases[][kChannels] = {{13.9, 12.2}, {48.8, 48.8}, {100.0, 100.0}};
    for (const auto& reductions : cases) {
        const InkSpan left = ink.Span(0, reductions[0]);
        const InkSpan right = ink.Span(1, reductions[1]);
        ASSERT_GE(left.left, 0);
        ASSERT_GE(right.left, 0);
        // At least one column without ink must separate the left readout's last inked column from
        // the right readout's first.
        EXPECT_LT(left.right + 1, right.left) << reductions[0] << " and " << reductions[1] << " dB";
    }
}

// Every readout's digits are drawn whole, their top row included.
TEST(Tmx2EditorReadouts, DigitsAreDrawnWholeAtTheTop) {
    ReadoutInk<TSkarvelEffect> ink(500);
    for (int column = 0; column < ReadoutInk<TSkarvelEffect>::kColumns; ++column)
        EXPECT_TRUE(ink.FirstGlyphTopIsWhole(column)) << "column " << column + 1;
}

// A reduction too small to show with one decimal reads "0.0", as none does
// (never "-0.0"): the readout draws no ink a redraw at none would not.
TEST(Tmx2EditorReadouts, AReductionThatRoundsToZeroDrawsAsNone) {
    ReadoutInk<TSkarvelEffect> ink(500);
    for (int column = 0; column < ReadoutInk<TSkarvelEffect>::kColumns; ++column) {
        // Each of these rounds to 0.0 at one decimal, so the readout must draw exactly the ink of
        // no reduction.
        for (double db : {1e-12, 1e-6, 0.001, 0.049})
            EXPECT_LT(ink.Span(column, db).left, 0) << "column " << column + 1 << " at " << db;
        EXPECT_GE(ink.Span(column, 0.051).left, 0) << "column " << column + 1; // "-0.1"
    }
}

TEST(Tmx2EditorReadouts, AtRestAfterCompressionShowZero) {
    // Parameter 0 at 0.0 sets the lowest threshold, and parameter 3 at 1.0 sets the highest ratio.
    ExpectReadoutsAtRestAfterCompressionShowZero<TSkarvelEffect>({{0, 0.0f}, {3, 1.0f}});
}
