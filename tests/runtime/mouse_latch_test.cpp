// The mouse latch: what each redraw sees of a sequence of mouse events.
#include "runtime/mouse_latch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Steps: "m x y" move, "p x y" press (left), "r x y" release, "d" redraw.
// The live state follows every event, as the mouse entries set it.
std::vector<MouseState> Redraws(const std::vector<std::string>& steps) {
    MouseLatch latch;
    MouseState live;
    std::vector<MouseState> seen;
    for (const std::string& step : steps) {
        char kind = 0;
        double x = 0, y = 0;
        std::sscanf(step.c_str(), "%c %lf %lf", &kind, &x, &y);
        if (kind == 'd') {
            const MouseState shown = latch.Next(live);
            seen.push_back(shown);
            latch.Shown(shown);
            continue;
        }
        live.x = x, live.y = y;
        if (kind == 'p') live.buttons = 1, latch.Press(live);
        if (kind == 'r') live.buttons = 0, latch.Release(live);
    }
    return seen;
}

std::string Text(const std::vector<MouseState>& states) {
    std::string text;
    for (const MouseState& s : states)
        text += (text.empty() ? "" : " ") + std::to_string(int(s.buttons)) + "@" +
                std::to_string(int(s.x)) + "," + std::to_string(int(s.y));
    return text;
}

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
    for (size_t i = 1; i < seen.size(); ++i)
        presses += seen[i].buttons != 0 && seen[i - 1].buttons == 0;
    EXPECT_EQ(presses, 8); // as many as the latch keeps
    EXPECT_EQ(seen.back().buttons, 0.0);
}

} // namespace
