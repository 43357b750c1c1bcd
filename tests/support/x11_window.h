// What the tests that drive real X11 windows share: waiting for events,
// making a host window, finding the editor's child window, reading a pixel
// and moving the pointer. Every wait has a bound only so that a broken build
// fails instead of hanging; none is a timing check.
//
// Include it after gtest: Xlib's macros (None, Bool, Status) break gtest's
// headers.
#pragma once

#include "tests/support/rgb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>

namespace tmxtest::x11 {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(10);

// An X error handler that ignores errors: a pixel read racing a paint is
// retried, not fatal.
inline int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Waits for an event `accept` takes (earlier ones are dropped); false when
// none came within the bound.
template <typename Accept> bool WaitForEvent(Display* display, Accept accept) {
    const auto deadline = Clock::now() + kBound;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (accept(event)) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

// Waits until `window`, a child of a window selected for substructure events
// (or one selected for structure events itself), is mapped.
inline bool WaitForMap(Display* display, Window window) {
    return WaitForEvent(
        display, [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == window; });
}

// A mapped top-level window of the given size, selected for structure and
// substructure events, as a host makes one for an editor; 0 when it was never
// mapped.
inline Window MakeHostWindow(Display* display, int width, int height) {
    const Window host =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0);
    XSelectInput(display, host, StructureNotifyMask | SubstructureNotifyMask);
    XMapWindow(display, host);
    return WaitForMap(display, host) ? host : 0;
}

// How many child windows `window` has.
inline unsigned ChildCount(Display* display, Window window) {
    Window rootWindow = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, window, &rootWindow, &parent, &children, &count);
    if (children) XFree(children);
    return count;
}

// The only child window of `host` once it is viewable, calling idle() between
// looks (the editor opens and maps its window from its idle); 0 if none.
template <typename Idle> Window ViewableChild(Display* display, Window host, Idle idle) {
    const auto deadline = Clock::now() + kBound;
    while (Clock::now() < deadline) {
        Window rootWindow = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, host, &rootWindow, &parent, &children, &count);
        const Window only = count == 1 ? children[0] : 0;
        if (children) XFree(children);
        XWindowAttributes attributes;
        if (only != 0 && XGetWindowAttributes(display, only, &attributes) != 0 &&
            attributes.map_state == IsViewable)
            return only;
        idle();
    }
    return 0;
}

// The colour the server shows at x, y of `window`; -1 each if unreadable.
inline Rgb PixelAt(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {-1, -1, -1};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
            mask >>= 1, ++shift;
        return static_cast<int>((pixel >> shift) & mask);
    };
    const Rgb colour = {channel(image->red_mask), channel(image->green_mask),
                        channel(image->blue_mask)};
    XDestroyImage(image);
    return colour;
}

// The pointer to pixel x, y of `window`.
inline void MovePointer(Display* display, Window window, int x, int y) {
    int screenX = 0, screenY = 0;
    Window ignored = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screenX, &screenY,
                          &ignored);
    XTestFakeMotionEvent(display, DefaultScreen(display), screenX, screenY, CurrentTime);
    XSync(display, False);
}

// The left button pressed (down) or released.
inline void LeftButton(Display* display, bool down) {
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
}

} // namespace tmxtest::x11
