#include "runtime/mouse_latch.h"

void MouseLatch::Keep(const MouseState& state) {
    if (count == kCapacity) return;
    kept[(first + count) % kCapacity] = state;
    ++count;
}

const MouseState& MouseLatch::Last() const {
    return count > 0 ? kept[(first + count - 1) % kCapacity] : lastShown;
}

void MouseLatch::Press(const MouseState& press) {
    const MouseState& before = Last();
    if (before.buttons == 0.0 && (before.x != press.x || before.y != press.y))
        Keep({0.0, press.x, press.y});
    Keep(press);
}

void MouseLatch::Release(const MouseState& release) {
    // Nothing held kept or shown: the live state shows the release.
    const MouseState& before = Last();
    if (before.buttons == 0.0) return;
    // The moves since the last redraw are only in the live state, which the
    // release overwrites: the buttons go up where the pointer is then. A held
    // state is kept only with room for the release after it.
    if ((before.x != release.x || before.y != release.y) && Room() >= 2)
        Keep({before.buttons, release.x, release.y});
    Keep({0.0, release.x, release.y});
}

MouseState MouseLatch::Next(const MouseState& live) const {
    return count > 0 ? kept[first] : live;
}

void MouseLatch::Shown(const MouseState& shown) {
    lastShown = shown;
    if (count == 0) return;
    first = (first + 1) % kCapacity;
    --count;
}
