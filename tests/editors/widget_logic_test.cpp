// The widgets' decisions, redraw by redraw: drag arithmetic, arming, fine and
// default drags, the toggle's one flip per press, the meter's hold and fall,
// the readout's hold and follow.
#include "effects/common/editor/widget_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace tmx;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLeft = 1, kControl = 4, kShift = 8;

// A threshold fader: x 120, w 200, -40..0 in steps of 0.5 (travel 172).
const SliderGeometry kThreshold{120, 40, 200, 17, -40, 0, 0.5, 0};
// The stereo channel link: x 220, w 100, 0..100 in steps of 10 (travel 72).
const SliderGeometry kLink{220, 280, 100, 17, 0, 100, 10, 0};

// Feeds one fader a sequence of redraws.
struct Fader {
    explicit Fader(const SliderGeometry& g, double start) : widget(g), value(start) {}
    SliderOutcome Redraw(double buttons, double x, double y) {
        const SliderOutcome out = SliderInteract(state, {buttons, x, y}, widget, value);
        value = out.value;
        return out;
    }
    SliderOutcome Redraw(double buttons, double x) { return Redraw(buttons, x, widget.y + 8); }
    SliderGeometry widget;
    SliderWidgetState state;
    double value;
};

} // namespace

TEST(SliderWidget, PressTakesTheValueToTheMouseWithCeilQuantisationAndClamp) {
    const struct {
        const SliderGeometry* widget;
        double mouseX;
        double value;
    } cases[] = {
        {&kThreshold, 134, -39.5}, // position 1: q x 2 = 0.465, ceil gives 1
        {&kThreshold, 133, -40},   {&kThreshold, 120, -40},
        {&kThreshold, 219, -20}, // position 86: exactly half way, no ceil step
        {&kThreshold, 220, -19.5}, {&kThreshold, 303, 0},
        {&kThreshold, 306, 0},     {&kThreshold, 320, 0},
        {&kLink, 234, 10},         {&kLink, 233, 0},
        {&kLink, 269, 50},         {&kLink, 306, 100},
        {&kLink, 320, 100},
    };
    for (const auto& c : cases) {
        Fader f(*c.widget, -5);
        EXPECT_FALSE(f.Redraw(0, c.widget->x + 5).dragged); // hover arms
        const SliderOutcome out = f.Redraw(kLeft, c.mouseX);
        EXPECT_TRUE(out.dragged) << c.mouseX;
        EXPECT_DOUBLE_EQ(out.value, c.value) << c.mouseX;
    }
}

TEST(SliderWidget, KnobPositionFollowsTheValue) {
    const struct {
        double value;
        double knobX;
    } cases[] = {{-40, 121}, {0, 293}, {-20, 207}, {-10, 250}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SliderKnobX(kThreshold, c.value), c.knobX);
    EXPECT_DOUBLE_EQ(SliderKnobX(kLink, 50), 257);
}

TEST(SliderWidget, PressThatBeganOutsideDoesNotDragUntilReleasedOver) {
    Fader f(kThreshold, -20);
    f.Redraw(kLeft, 100, 0);                    // pressed outside
    EXPECT_FALSE(f.Redraw(kLeft, 200).dragged); // moved on with the button held
    EXPECT_FALSE(f.Redraw(kLeft, 250).dragged);
    EXPECT_DOUBLE_EQ(f.value, -20);
    EXPECT_FALSE(f.Redraw(0, 250).dragged);    // released over: armed
    EXPECT_TRUE(f.Redraw(kLeft, 250).dragged); // the next press drags
    EXPECT_DOUBLE_EQ(f.value, -12.5);          // position 117: 27.2 ceil 27.5
}

TEST(SliderWidget, DragContinuesOutsideUntilTheFirstRedrawWithoutButton) {
    Fader f(kThreshold, -20);
    f.Redraw(0, 200);
    f.Redraw(kLeft, 200);
    EXPECT_TRUE(f.Redraw(kLeft, 500, 300).dragged); // far outside, right: clamped
    EXPECT_DOUBLE_EQ(f.value, 0);
    EXPECT_EQ(f.state.armed, 0.0);
    EXPECT_TRUE(f.Redraw(kLeft, 10, -50).dragged); // far outside, left
    EXPECT_DOUBLE_EQ(f.value, -40);
    EXPECT_FALSE(f.Redraw(0, 10, -50).dragged);
    EXPECT_EQ(f.state.dragging, 0.0);
    EXPECT_FALSE(f.Redraw(kLeft, 200).dragged); // back over with a button: not armed
}

TEST(SliderWidget, ShiftFineDragStartsWhereTheKnobIsAndReturnsOnRelease) {
    Fader f(kThreshold, 0);
    f.Redraw(0, 220);
    f.Redraw(kLeft, 220);
    EXPECT_DOUBLE_EQ(f.value, -19.5);
    f.Redraw(kLeft + kShift, 220); // shift pressed mid-drag: no jump
    EXPECT_DOUBLE_EQ(f.value, -19.5);
    EXPECT_EQ(f.state.dragStartX, 220);
    // 22 pixels of mouse move the knob 22 * 100 / 220 = 10 pixels.
    f.Redraw(kLeft + kShift, 242);
    EXPECT_DOUBLE_EQ(f.value, std::ceil(97.0 / 172 * 40 * 2) / 2 - 40);
    f.Redraw(kLeft, 242); // shift released: the ordinary position at once
    EXPECT_DOUBLE_EQ(f.value, std::ceil(109.0 / 172 * 40 * 2) / 2 - 40);
    EXPECT_EQ(f.state.dragStartX, 0);
}

TEST(SliderWidget, ControlSetsTheDefaultOnEveryDragRedraw) {
    const SliderGeometry attack{120, 150, 200, 17, 0, 100, 0.5, 1};
    Fader f(attack, 50);
    f.Redraw(0, 200);
    f.Redraw(kLeft + kControl, 200);
    EXPECT_DOUBLE_EQ(f.value, 1);
    f.Redraw(kLeft + kControl, 300);
    EXPECT_DOUBLE_EQ(f.value, 1);
    f.Redraw(kLeft, 300); // control released while dragging: the mouse again
    EXPECT_DOUBLE_EQ(f.value, std::ceil(167.0 / 172 * 100 * 2) / 2);
    // Control without a drag does nothing.
    f.Redraw(0, 300);
    EXPECT_FALSE(f.Redraw(kControl, 400, 0).dragged);
}

TEST(SliderWidget, EveryDragRedrawCountsAsAChangeEvenWithTheSameValue) {
    Fader f(kThreshold, -20);
    f.Redraw(0, 200);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.Redraw(kLeft, 200).dragged);
    // A right button drags too: any button word outside the dead band.
    Fader g(kThreshold, -20);
    g.Redraw(0.000005, 200); // inside the dead band: no button
    EXPECT_TRUE(g.Redraw(2, 200).dragged);
}

TEST(SliderWidget, ValueFromOutsideIsClampedWithoutADrag) {
    const SliderGeometry release{120, 170, 200, 17, 20, 2000, 1, 500};
    const struct { double in, out; } cases[] = {{5000, 2000}, {10, 20}, {kNaN, 20}, {700, 700}};
    for (const auto& c : cases) {
        Fader f(release, c.in);
        EXPECT_FALSE(f.Redraw(0, 0, 0).dragged);
        EXPECT_DOUBLE_EQ(f.value, c.out);
    }
}

TEST(ToggleBox, FlipsOncePerPressThatBeganOverTheBox) {
    struct Step {
        double buttons, x, y;
        bool flips;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"hover, press, hold", {{0, 127, 287, false}, {1, 127, 287, true}, {1, 127, 287, false}}},
        {"press without hover", {{1, 127, 287, false}, {1, 127, 287, false}}},
        {"press outside, move on",
         {{0, 100, 287, false}, {1, 100, 287, false}, {1, 127, 287, false}}},
        {"corners included", {{0, 122, 282, false}, {1, 133, 293, true}}},
        {"just outside", {{0, 134, 287, false}, {1, 134, 287, false}}},
        {"hover, leave, press back over",
         {{0, 127, 287, false}, {0, 200, 0, false}, {1, 127, 287, false}}},
        {"two presses",
         {{0, 127, 287, false}, {1, 127, 287, true}, {0, 127, 287, false}, {8, 127, 287, true}}},
    };
    for (const auto& c : cases) {
        ToggleBoxState state;
        double value = 0;
        double expected = 0;
        for (const Step& s : c.steps) {
            EXPECT_EQ(ToggleInteract(state, {s.buttons, s.x, s.y}, 122, 282, value), s.flips)
                << c.name;
            if (s.flips) expected = 1 - expected;
            EXPECT_EQ(value, expected) << c.name;
        }
    }
}

TEST(MeterBar, LengthFromGain) {
    const struct {
        double gain, exponent, length;
    } cases[] = {{1, 1, 0},           {2, 1, 0},
                 {299.0 / 300, 1, 0}, {0.5, 1, 149},
                 {0, 1, 299},         {0.25, 0.5, 149},
                 {kNaN, 1, 0},        {std::numeric_limits<double>::infinity(), 1, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MeterBarLength(c.gain, c.exponent), c.length) << c.gain;
}

TEST(MeterBar, HoldLineHoldsOneHundredRedrawsThenRisesThreePixels) {
    MeterState state;
    HoldMeter(state, 149);
    EXPECT_EQ(state.heldLength, 149);
    for (int i = 1; i <= 100; ++i)
        HoldMeter(state, 0);
    EXPECT_EQ(state.heldLength, 149);
    HoldMeter(state, 0);
    EXPECT_EQ(state.heldLength, 146);
    HoldMeter(state, 0);
    EXPECT_EQ(state.heldLength, 143);
    HoldMeter(state, 143); // reached again: the count restarts
    EXPECT_EQ(state.holdCounter, 0);
    // The last step may end inside the bar; the next redraw puts it back.
    MeterState near{4, 100};
    HoldMeter(near, 2);
    EXPECT_EQ(near.heldLength, 1);
    HoldMeter(near, 2);
    EXPECT_EQ(near.heldLength, 2);
    EXPECT_EQ(near.holdCounter, 0);
    // Never below 0.
    MeterState low{2, 100};
    HoldMeter(low, 0);
    EXPECT_EQ(low.heldLength, 0);
}

TEST(Readout, HeldReductionInDecibels) {
    const struct {
        double gain, db;
    } cases[] = {{1, 0}, {3, 0}, {0.5, 20 * std::log10(0.5)}, {0.1, -20}, {kNaN, 0}};
    for (const auto& c : cases) {
        ReadoutState state;
        EXPECT_NEAR(HoldReduction(state, c.gain), c.db, 1e-12) << c.gain;
    }
}

TEST(Readout, HoldsTwentyRedrawsThenFollows) {
    ReadoutState state;
    HoldReduction(state, 0.5); // held 2
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(HoldReduction(state, 0.8), -6.0206, 1e-4);
    EXPECT_NEAR(HoldReduction(state, 0.8), 20 * std::log10(0.8), 1e-12); // follows
    EXPECT_NEAR(HoldReduction(state, 0.9), 20 * std::log10(0.9), 1e-12); // and on
    EXPECT_EQ(state.holdCounter, 22);
    HoldReduction(state, 0.9); // at least the held value: the count restarts
    EXPECT_EQ(state.holdCounter, 0);
}

// A reduction that prints as zero with one decimal prints "0.0", never
// "-0.0"; any other prints as it is.
TEST(Readout, ZeroShowsWithoutSign) {
    const double cases[] = {
        0.0,   -0.0,   -1e-300, -1e-9, -0.0001, std::nextafter(-0.05, 0.0),
        -0.05, -0.051, -0.1,    -6.02, -100.0,  -std::numeric_limits<double>::infinity()};
    for (double db : cases) {
        char shown[64], plain[64];
        std::snprintf(shown, sizeof shown, "%.1f", ShownReduction(db));
        std::snprintf(plain, sizeof plain, "%.1f", db);
        if (std::strcmp(plain, "-0.0") == 0)
            EXPECT_STREQ(shown, "0.0") << db;
        else
            EXPECT_STREQ(shown, plain) << db;
    }
}
