/*
 * Gives a plug-in editor an X11 top-level window on a display connection of its own. Create checks
 * the size, opens the connection and creates a window that cannot be resized. It asks for
 * WM_DELETE_WINDOW and structure events, maps the window and blocks until MapNotify arrives or ten
 * seconds pass. The Connection holds the display and the delete atom that the later calls share,
 * so HandleEvents, SendMouse and WaitForEvents only work on an object that Create returned.
 * HandleEvents turns a delete request or the window's destruction into closed, and SendMouse aims
 * synthetic pointer events at the editor's child window.
 */
#include "host_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

namespace tmx::host {

// Keeps the Xlib types out of the header; the destructor closes this display.
struct HostWindow::Connection {
    Display* display = nullptr;
    Atom deleteWindow = 0;
};

namespace {

// The longest time, in milliseconds, that Create waits for the server to report the window mapped.
constexpr int kMapTimeoutMs = 10000;

// Reads events until MapNotify for this window arrives (true) or the deadline passes (false); any
// other event read meanwhile is consumed and dropped.
bool WaitForMap(Display* display, Window window) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kMapTimeoutMs);
    for (;;) {
        // XPending flushes the output buffer before it counts queued events, so the map request
        // reaches the server before the first wait.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.window == window) return true;
        }
        // Whole milliseconds left, truncated: 2.7 ms left becomes 2, and 0.4 ms becomes 0, which
        // ends the wait as a failure.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        // Sleeps on the connection's socket until data arrives or the remainder runs out; the loop
        // then drains whatever arrived, which may hold several events or none for this window.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

} // namespace

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, const std::string& title,
                                               std::string* error) {
    // Sizes outside 1..16384 are refused before any X resource is made.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        *error = "bad editor size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        *error = "cannot open the X display (is DISPLAY set and an X server running?)";
        return nullptr;
    }
    // From here the object owns the display, so every later failure return destroys the window and
    // closes the connection through the destructor.
    std::unique_ptr<HostWindow> host(new HostWindow());
    host->x_ = std::make_unique<Connection>();
    host->x_->display = display;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, BlackPixel(display, screen), BlackPixel(display, screen));
    host->window_ = window;
    XStoreName(display, window, title.c_str());
    // Equal minimum and maximum hints ask the window manager for a fixed size, keeping the window
    // exactly the editor's size.
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    // Registering WM_DELETE_WINDOW makes the close button arrive as a ClientMessage that
    // HandleEvents reads, instead of the window manager ending the connection.
    host->x_->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &host->x_->deleteWindow, 1);
    // Structure events carry the MapNotify that WaitForMap needs and the DestroyNotify that
    // HandleEvents needs.
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    if (!WaitForMap(display, window)) {
        *error = "the window was not mapped";
        return nullptr;
    }
    return host;
}

// A null x_ or display means nothing was opened; window_ 0 means the server already destroyed the
// window, so only the connection is closed.
HostWindow::~HostWindow() {
    if (!x_ || !x_->display) return;
    if (window_ != 0) XDestroyWindow(x_->display, window_);
    XCloseDisplay(x_->display);
}

bool HostWindow::HandleEvents() {
    Display* display = x_->display;
    // Stops at the first closing event, leaving any later events queued.
    while (open_ && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // data.l[0] of a protocol message names the protocol, and only the delete request closes;
        // on DestroyNotify window_ is cleared so the destructor does not destroy the window again.
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == x_->deleteWindow)
            open_ = false;
        else if (event.type == DestroyNotify && event.xdestroywindow.window == window_)
            open_ = false, window_ = 0;
    }
    return open_;
}

// The X Window id widened to a pointer, the form effEditOpen takes for its parent.
void* HostWindow::ParentForEditor() const {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window_));
}

bool HostWindow::SendMouse(const MouseStep& step) {
    Display* display = x_->display;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The editor's window is the first child that XQueryTree lists; with no children there is
    // nothing to send to, and any list returned is still freed.
    if (!XQueryTree(display, window_, &root, &parent, &children, &count) || count == 0) {
        if (children) XFree(children);
        return false;
    }
    const Window editor = children[0];
    XFree(children);
    unsigned int state = 0;
    if (step.buttons & kMouseShift) state |= ShiftMask;
    if (step.buttons & kMouseControl) state |= ControlMask;
    if (step.buttons & kMouseAlt) state |= Mod1Mask;
    // Right outranks middle and middle outranks left: a step with both right and left set presses
    // Button3.
    const unsigned int button = (step.buttons & kMouseRight)    ? Button3
                                : (step.buttons & kMouseMiddle) ? Button2
                                                                : Button1;
    XEvent event{};
    // Motion reports every held button through the state mask; press and release name one button
    // and carry only the modifiers.
    if (step.kind == MouseStep::kMove) {
        if (step.buttons & kMouseLeft) state |= Button1Mask;
        if (step.buttons & kMouseMiddle) state |= Button2Mask;
        if (step.buttons & kMouseRight) state |= Button3Mask;
        event.type = MotionNotify;
    } else {
        event.type = step.kind == MouseStep::kPress ? ButtonPress : ButtonRelease;
        event.xbutton.button = button;
    }
    // Press, release and motion events share these fields.
    XButtonEvent& common = event.xbutton;
    common.send_event = True;
    common.display = display;
    common.window = editor;
    common.root = root;
    common.time = CurrentTime;
    common.x = static_cast<int>(step.x);
    common.y = static_cast<int>(step.y);
    common.state = state;
    common.same_screen = True;
    // The input mask matching the event type, so the event goes to clients that selected that kind
    // of input on the editor window.
    const long mask = step.kind == MouseStep::kMove    ? PointerMotionMask
                      : step.kind == MouseStep::kPress ? ButtonPressMask
                                                       : ButtonReleaseMask;
    // XSendEvent answers zero when it fails; the flush pushes the event to the server now rather
    // than at the next Xlib call.
    const bool sent = XSendEvent(display, editor, False, mask, &event) != 0;
    XFlush(display);
    return sent;
}

// Flushes first so that pending requests reach the server, then blocks on the socket for at most
// timeoutMs; zero or less returns at once without flushing.
void HostWindow::WaitForEvents(int timeoutMs) {
    if (timeoutMs <= 0) return;
    XFlush(x_->display);
    pollfd fd{ConnectionNumber(x_->display), POLLIN, 0};
    poll(&fd, 1, timeoutMs);
}

} // namespace tmx::host
