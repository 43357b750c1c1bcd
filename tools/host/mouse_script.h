// The --mouse script of "vsthost editor": steps separated by ';', each one of
//   move X,Y [BUTTON...]     press X,Y [BUTTON...]     release X,Y [BUTTON...]
//   wait N                   (N redraws, N >= 0)
// where BUTTON is left, middle, right, shift, control or alt. press and
// release without a mouse button mean left. Coordinates are editor pixels.
// Widgets read the mouse once per redraw, so a script hovers, waits, presses,
// waits, moves, waits, releases and waits.
#pragma once

#include <string>
#include <vector>

namespace tmx::host {

// The editor kit's button word, as the offscreen mouse request takes it.
enum MouseButtonBits : int {
    kMouseLeft = 2,
    kMouseMiddle = 4,
    kMouseRight = 8,
    kMouseShift = 16,
    kMouseControl = 32,
    kMouseAlt = 64,
};

struct MouseStep {
    // Press, release and move carry the offscreen request's kinds 0, 1, 2.
    enum Kind { kPress = 0, kRelease = 1, kMove = 2, kWait = 3 };
    Kind kind = kWait;
    double x = 0.0;
    double y = 0.0;
    int buttons = 0; // MouseButtonBits
    int redraws = 0; // wait only
};

// False (with a message naming the bad step) on any malformed step.
bool ParseMouseScript(const std::string& text, std::vector<MouseStep>* steps, std::string* error);

// The step as the script would say it, e.g. "press 100,40 left shift".
std::string DescribeMouseStep(const MouseStep& step);

} // namespace tmx::host
