// What the editor's redraws see of the mouse. Widgets read the mouse once per
// redraw, so a press and its release that both arrive between two redraws (a
// short click, a touchpad tap, the second click of a double-click) would never
// be seen. The latch keeps every press and release for the redraws, in order:
// each press is seen by one redraw, after one that saw the pointer at the
// press with no button (so the widget under it is armed, even when the pointer
// only just moved there), and its release by a later one, after one that saw
// the pointer where the button went up with the button still held (so a drag
// whose last moves and release come between two redraws ends where it was
// released). Moves are not kept otherwise: once the kept states are shown,
// redraws see the live mouse again.
//
// Threads: the editor's thread only. Fixed size, no allocation.
#pragma once

struct MouseState {
    double buttons = 0.0; // the script's button word
    double x = 0.0;
    double y = 0.0;
};

class MouseLatch {
  public:
    void Press(const MouseState& press);
    void Release(const MouseState& release);
    // The state the next redraw shows: the oldest one kept, else `live`.
    MouseState Next(const MouseState& live) const;
    // After a redraw that showed `shown` (what Next answered).
    void Shown(const MouseState& shown);
    int Kept() const { return count; }

  private:
    // Eight clicks between two redraws; further presses and releases in that
    // time are left to the live state.
    static constexpr int kCapacity = 16;
    void Keep(const MouseState& state);
    int Room() const { return kCapacity - count; }
    const MouseState& Last() const;

    MouseState kept[kCapacity];
    int first = 0;
    int count = 0;
    MouseState lastShown;
};
