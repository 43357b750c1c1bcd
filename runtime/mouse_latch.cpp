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
    // With nothing kept the press was seen; the live state shows the release.
    if (count > 0 && Last().buttons != 0.0) Keep({0.0, release.x, release.y});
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
