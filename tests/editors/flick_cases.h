// The flicks the editor window tests play on TMX-2's Threshold, on X11 and
// under Wine: each must end where the slow drag to the same point ends.
#pragma once

namespace tmxtest {

struct Flick {
    const char* what;
    int moves;   // evenly spaced from the start to the end of the drag
    int gapMs;   // between two moves
    int liftMs;  // from the last move to the release
    bool idling; // the host idles during the flick
};

inline constexpr Flick kFlicks[] = {
    {"every move and the release between two idle calls", 13, 0, 0, false},
    {"one jump and the release between two idle calls", 1, 0, 0, false},
    {"moves inside one redraw interval, released 2 ms later", 5, 3, 2, true},
    {"moves over several redraws, released 3 ms later", 13, 9, 3, true},
    {"moves over several redraws, released at once", 13, 12, 0, true},
    {"moves over several redraws, released 15 ms later", 26, 5, 15, true},
};

} // namespace tmxtest
