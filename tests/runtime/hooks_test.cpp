/*
 * Checks the effect's lifecycle hooks through the fixture's counters: when OnInit runs, and how
 * OnIdle paces redraws by redrawRate against platform::MilliClock.
 */
#include "platform/platform.h"
#include "tests/fixtures/passthrough_effect.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Hooks, EnsureInitRunsInitOnlyOnItsFirstCall) {
    fixture::TSkarvelEffect effect;
    effect.OnResume(); // runs OnInit, but does not count
    EXPECT_EQ(effect.initCalls, 1);
    EXPECT_EQ(effect.sliderCalls, 1);
    // OnResume's own run of OnInit does not use up the first EnsureInit, so this call runs it
    // again.
    effect.EnsureInit();
    EXPECT_EQ(effect.initCalls, 2);
    effect.OnOpen(); // does not rearm it
    effect.EnsureInit();
    EXPECT_EQ(effect.initCalls, 2);
    EXPECT_EQ(effect.initCount, 2);
}

TEST(Hooks, IdleNeverRedrawsWithoutARate) {
    fixture::TSkarvelEffect effect;
    for (double rate : {0.0, -5.0, std::nan("")}) {
        effect.redrawRate = rate;
        effect.lastRedrawClock = -1000000;
        effect.OnIdle();
        EXPECT_EQ(effect.lastRedrawClock, -1000000) << rate;
    }
}

TEST(Hooks, IdlePacesRedrawsByTheRate) {
    fixture::TSkarvelEffect effect;
    effect.redrawRate = 30.0;
    effect.lastRedrawClock = platform::MilliClock() - 1000; // long ago
    effect.OnIdle();
    const int32_t first = effect.lastRedrawClock;
    EXPECT_GE(first, platform::MilliClock() - 5);
    effect.OnIdle(); // at once again: too soon
    EXPECT_EQ(effect.lastRedrawClock, first);
    // At 30 per second a redraw is due every 1000 / 30 ms, about 33.3 ms, so setting the clock 34
    // ms back is late enough.
    effect.lastRedrawClock = first - 34;
    effect.OnIdle();
    EXPECT_GE(effect.lastRedrawClock, first);
}
