// The mouse latch: what each redraw sees of a sequence of mouse events.
#include "runtime/mouse_latch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Steps: "m x y" move, "p x y [word]" press (left unless the button word is
// given), "r x y" release, "d" redraw. The live state follows every event, as
// the mouse entries set it.
std::vector<MouseState> Redraws(const std::vector<std::string>& steps) {
    // Each redraw asks Next for what to draw from the live state, then reports that state back
    // through Shown. The expected sequences show kept presses and releases being handed out one
    // per redraw before the live state returns.
    MouseLatch latch;
    MouseState live;
    std::vector<MouseState> seen;
    for (const std::string& step : steps) {
        char kind = 0;
        // sscanf leaves unmatched fields untouched, so word stays 1 and "p x y" is a left press,
        // while "d" reads only its kind.
        double x = 0, y = 0, word = 1;
        std::sscanf(step.c_str(), "%c %lf %lf %lf", &kind, &x, &y, &word);
        if (kind == 'd') {
            const MouseState shown = latch.Next(live);
            seen.push_back(shown);
            latch.Shown(shown);
            continue;
        }
        // Presses and releases move the position too, before the latch is told, so a release
        // carries the point where the button went up.
        live.x = x, live.y = y;
        // A move leaves buttons alone, so moves during a drag carry the pressed buttons; "p 5 5 9"
        // presses with buttons 9, and that 9 stays until the release.
        if (kind == 'p') live.buttons = word, latch.Press(live);
        if (kind == 'r') live.buttons = 0, latch.Release(live);
    }
    return seen;
}

// Buttons and coordinates are truncated to int, space-separated; a state of buttons 1 at (12.0,
// 5.0) reads "1@12,5".
std::string Text(const std::vector<MouseState>& states) {
    std::string text;
    for (const MouseState& s : states)
        text += (text.empty() ? "" : " ") + std::to_string(int(s.buttons)) + "@" +
                std::to_string(int(s.x)) + "," + std::to_string(int(s.y));
    return text;
}

// what labels a failing case, and redraws is the expected Text of every state the redraws saw.
struct Case {
    const char* what;
    std::vector<std::string> steps;
    const char* redraws;
};

TEST(MouseLatch, EveryPressAndReleaseIsSeenInOrder) {
    const Case cases[] = {
        {"a slow click is seen as it happens",
         {"m 5 5", "d", "p 5 5", "d", "r 5 5", "d"},
         "0@5,5 1@5,5 0@5,5"},
        {"a drag shows the live position after the press",
         {"m 5 5", "d", "p 5 5", "m 9 5", "d", "m 12 5", "d", "r 12 5", "d"},
         "0@5,5 1@5,5 1@12,5 0@12,5"},
        {"a click between two redraws is seen by the next two",
         {"m 5 5", "d", "p 5 5", "r 5 5", "d", "d", "d"},
         "0@5,5 1@5,5 0@5,5 0@5,5"},
        {"a click just after moving: first seen hovering there",
         {"m 1 1", "d", "m 5 5", "p 5 5", "r 5 5", "d", "d", "d"},
         "0@1,1 0@5,5 1@5,5 0@5,5"},
        {"a double click between two redraws: both presses",
         {"m 5 5", "d", "p 5 5", "r 5 5", "p 5 5", "r 5 5", "d", "d", "d", "d", "d"},
         "0@5,5 1@5,5 0@5,5 1@5,5 0@5,5 0@5,5"},
        {"moves after a kept click: live again once it is shown",
         {"m 5 5", "d", "p 5 5", "r 5 5", "m 20 20", "d", "d", "d"},
         "0@5,5 1@5,5 0@5,5 0@20,20"},
        {"a release with no press kept changes nothing kept",
         {"m 5 5", "r 6 6", "d", "d"},
         "0@6,6 0@6,6"},
    };
    // Each case builds a fresh latch and live state inside Redraws, so no case sees another's kept
    // events.
    for (const Case& c : cases)
        EXPECT_EQ(Text(Redraws(c.steps)), c.redraws) << c.what;
}

TEST(MouseLatch, AReleaseIsFirstSeenHeldWhereTheButtonWentUp) {
    const Case cases[] = {
        {"a drag's last moves and release between two redraws",
         {"m 5 5", "d", "p 5 5", "d", "m 9 5", "m 12 5", "r 12 5", "d", "d"},
         "0@5,5 1@5,5 1@12,5 0@12,5"},
        {"a press, moves and release between two redraws",
         {"m 5 5", "d", "p 5 5", "m 9 5", "r 12 5", "d", "d", "d", "d"},
         "0@5,5 1@5,5 1@12,5 0@12,5 0@12,5"},
        {"a jump and release with no move event between",
         {"m 5 5", "d", "p 5 5", "d", "r 40 7", "d", "d"},
         "0@5,5 1@5,5 1@40,7 0@40,7"},
        {"the modifiers of the press stay held up to the release",
         {"m 5 5", "d", "p 5 5 9", "d", "m 9 5", "r 12 5", "d", "d"},
         "0@5,5 9@5,5 9@12,5 0@12,5"},
        {"moves after the release: live again once it is shown",
         {"m 5 5", "d", "p 5 5", "d", "m 12 5", "r 12 5", "m 30 30", "d", "d", "d"},
         "0@5,5 1@5,5 1@12,5 0@12,5 0@30,30"},
        {"a release where the last redraw saw the pointer: no held state",
         {"m 5 5", "d", "p 5 5", "d", "m 12 5", "d", "r 12 5", "d", "d"},
         "0@5,5 1@5,5 1@12,5 0@12,5 0@12,5"},
        {"two drags between two redraws each end where released",
         {"m 5 5", "d", "p 5 5", "r 9 5", "p 20 5", "r 24 5", "d", "d", "d", "d", "d", "d", "d",
          "d"},
         "0@5,5 1@5,5 1@9,5 0@9,5 0@20,5 1@20,5 1@24,5 0@24,5 0@24,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Redraws(c.steps)), c.redraws) << c.what;
}

TEST(MouseLatch, ManyClicksBetweenTwoRedrawsKeepTheirOrderAndEndReleased) {
    std::vector<std::string> steps = {"m 5 5", "d"};
    for (int i = 0; i < 40; ++i)
        steps.insert(steps.end(), {"p 5 5", "r 5 5"});
    for (int i = 0; i < 40; ++i)
        steps.push_back("d");
    const std::vector<MouseState> seen = Redraws(steps);
    int presses = 0;
    // Counts rising edges, redraws showing buttons right after one showing none; 40 clicks between
    // two redraws yield only 8 of them, and the 40 redraws end released.
    for (size_t i = 1; i < seen.size(); ++i)
        presses += seen[i].buttons != 0 && seen[i - 1].buttons == 0;
    EXPECT_EQ(presses, 8); // as many as the latch keeps
    EXPECT_EQ(seen.back().buttons, 0.0);
}

TEST(MouseLatch, AHeldStateIsKeptOnlyWithRoomForItsRelease) {
    std::vector<std::string> steps = {"m 5 5", "d"};
    for (int i = 0; i < 7; ++i)
        steps.insert(steps.end(), {"p 5 5", "r 5 5"});
    // The fifteenth and sixteenth places: the press and its release alone.
    steps.insert(steps.end(), {"p 5 5", "m 9 5", "r 9 5"});
    for (int i = 0; i < 18; ++i)
        steps.push_back("d");
    const std::string seen = Text(Redraws(steps));
    // Unlike the drags above, no 1@9,5 appears between the press and the release: seven clicks
    // fill fourteen places, leaving room for the last press and release only.
    const std::string end = " 1@5,5 0@9,5 0@9,5 0@9,5";
    // Guards the substr below against a result shorter than the expected tail.
    ASSERT_GT(seen.size(), end.size());
    EXPECT_EQ(seen.substr(seen.size() - end.size()), end) << seen;
}

} // namespace
