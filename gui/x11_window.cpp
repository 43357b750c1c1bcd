// X11 back end of the frame's window: a child window inside the host's
// window on a connection of our own, its events, and the copy of the painted
// image into it.
//
// The image is copied into a server-side pixmap that is the window's
// background, so the server itself repaints the last image wherever the
// window is uncovered, whether or not the host calls idle.
//
// Keys: the window takes key events only while it holds the input focus
// itself (a host that gives it the focus). Selected all the time, they would
// come here instead of to the host whenever the pointer is over the editor,
// and the host's shortcuts would stop working there.
#include "gui/cairo_image.h"
#include "gui/view.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace VSTGUI {
namespace backend {
namespace {

// Xlib keeps process-wide state (the error handler, the list of displays) and
// our editors may live on several threads at once (one per plug-in instance,
// as a host likes). Every use of Xlib here therefore runs as one section under
// this process-wide mutex: one editor's window closes while no other paints,
// and only one error trap is ever active.
std::mutex& XlibSection() {
    static std::mutex mutex;
    return mutex;
}

// Xlib reports protocol errors through one process-wide handler whose default
// ends the process. While our requests run, errors on our own connection are
// recorded instead (a host may destroy its window before ours); errors on any
// other connection go on to the handler that was there before, which is put
// back exactly when the trap ends (unless someone installed another one in the
// meantime: that one stays). Made and ended under XlibSection; the handler
// itself may run on a host's thread, so what it reads is atomic.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : ourDisplay(display) {
        errorCode.store(0);
        trapped.store(display);
        const XErrorHandler before = XSetErrorHandler(handle);
        if (before != handle) previous.store(before);
    }
    ~ErrorTrap() {
        XSync(ourDisplay, False); // deliver the errors of our requests now
        const XErrorHandler current = XSetErrorHandler(previous.load());
        if (current != handle) XSetErrorHandler(current); // not ours any longer: keep it
        trapped.store(nullptr);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // True when an error arrived so far (syncs first).
    bool failed() {
        XSync(ourDisplay, False);
        return errorCode.load() != 0;
    }

  private:
    static int handle(Display* display, XErrorEvent* error) {
        if (display == trapped.load()) {
            errorCode.store(error->error_code);
            return 0;
        }
        const XErrorHandler next = previous.load();
        return next && next != handle ? next(display, error) : 0;
    }

    Display* ourDisplay;
    static std::atomic<Display*> trapped;
    static std::atomic<int> errorCode;
    static std::atomic<XErrorHandler> previous;
};

std::atomic<Display*> ErrorTrap::trapped{nullptr};
std::atomic<int> ErrorTrap::errorCode{0};
std::atomic<XErrorHandler> ErrorTrap::previous{nullptr};

int32_t modifierButtons(unsigned int state) {
    int32_t word = 0;
    if (state & ShiftMask) word |= kShift;
    if (state & ControlMask) word |= kControl;
    if (state & Mod1Mask) word |= kAlt;
    return word;
}

int32_t heldButtons(unsigned int state) {
    int32_t word = 0;
    if (state & Button1Mask) word |= kLButton;
    if (state & Button2Mask) word |= kMButton;
    if (state & Button3Mask) word |= kRButton;
    return word;
}

// 0 for the wheel and other buttons, which the kit has no word for.
int32_t pressedButton(unsigned int button) {
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

VstKeyCode keyCode(XKeyEvent& event) {
    VstKeyCode key;
    char text[8] = {};
    KeySym symbol = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &symbol, nullptr);
    if (length == 1) key.character = static_cast<unsigned char>(text[0]);
    if (event.state & ShiftMask) key.modifier |= kModifierShift;
    if (event.state & Mod1Mask) key.modifier |= kModifierAlternate;
    if (event.state & ControlMask) key.modifier |= kModifierControl;
    return key;
}

constexpr long kEventsWithoutKeys =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask;
constexpr long kKeyEvents = KeyPressMask | KeyReleaseMask;

class X11Window : public Window {
  public:
    X11Window(Display* d, ::Window w, Pixmap b, cairo_surface_t* s)
        : display(d), window(w), background(b), target(s) {}

    ~X11Window() override {
        std::lock_guard<std::mutex> section(XlibSection());
        cairo_surface_destroy(target);
        {
            ErrorTrap trap(display);
            XDestroyWindow(display, window);
            XFreePixmap(display, background);
        }
        XCloseDisplay(display);
    }

    void readEvents(std::vector<Event>& out) override {
        std::lock_guard<std::mutex> section(XlibSection());
        ErrorTrap trap(display);
        while (XPending(display) > 0) {
            XEvent x;
            XNextEvent(display, &x);
            if (x.xany.window != window) continue;
            Event e;
            switch (x.type) {
            case Expose:
                e.type = Event::Exposed;
                e.area = CRect(x.xexpose.x, x.xexpose.y, x.xexpose.x + x.xexpose.width,
                               x.xexpose.y + x.xexpose.height);
                break;
            case ButtonPress:
            case ButtonRelease:
                e.buttons = pressedButton(x.xbutton.button);
                if (e.buttons == 0) continue;
                e.type = x.type == ButtonPress ? Event::MouseDown : Event::MouseUp;
                e.buttons |= modifierButtons(x.xbutton.state);
                e.where = CPoint(x.xbutton.x, x.xbutton.y);
                break;
            case MotionNotify:
                e.type = Event::MouseMoved;
                e.buttons = heldButtons(x.xmotion.state) | modifierButtons(x.xmotion.state);
                e.where = CPoint(x.xmotion.x, x.xmotion.y);
                break;
            case KeyPress:
            case KeyRelease:
                e.type = x.type == KeyPress ? Event::KeyDown : Event::KeyUp;
                e.key = keyCode(x.xkey);
                break;
            case FocusIn:
            case FocusOut:
                // NotifyPointer: the focus is on an ancestor and only the
                // pointer is in here; the keys are the host's then.
                if (x.xfocus.detail != NotifyPointer) {
                    const bool focused = x.type == FocusIn;
                    XSelectInput(display, window,
                                 focused ? kEventsWithoutKeys | kKeyEvents : kEventsWithoutKeys);
                }
                continue;
            default:
                continue;
            }
            out.push_back(e);
        }
    }

    void present(const Image* image) override {
        if (!image) return;
        std::lock_guard<std::mutex> section(XlibSection());
        ErrorTrap trap(display);
        cairo_surface_flush(image->surface);
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image->surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        // Set again after drawing: the protocol leaves it open whether the
        // server sees later drawing into a background pixmap.
        XSetWindowBackgroundPixmap(display, window, background);
        XClearWindow(display, window); // the background into the window, no Expose
    }

    void* nativeHandle() const override {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    }
    int eventDescriptor() const override { return ConnectionNumber(display); }

  private:
    Display* display;
    ::Window window;
    Pixmap background;       // the last image, the window's background
    cairo_surface_t* target; // draws into background
};

} // namespace

std::unique_ptr<Window> Window::open(void* parent, int x, int y, int width, int height) {
    if (!parent || width < 1 || height < 1) return nullptr;
    std::lock_guard<std::mutex> section(XlibSection());
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const ::Window parentId = static_cast<::Window>(reinterpret_cast<uintptr_t>(parent));
    ::Window window = 0;
    Pixmap background = 0;
    cairo_surface_t* target = nullptr;
    {
        ErrorTrap trap(display);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, parentId, &attributes) && !trap.failed()) {
            XSetWindowAttributes settings;
            // No background until the pixmap exists: the server never clears
            // the window, which would flicker.
            settings.background_pixmap = None;
            settings.event_mask = kEventsWithoutKeys;
            window = XCreateWindow(display, parentId, x, y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixmap | CWEventMask, &settings);
            if (!trap.failed() && XGetWindowAttributes(display, window, &attributes) &&
                !trap.failed()) {
                background = XCreatePixmap(display, window, static_cast<unsigned>(width),
                                           static_cast<unsigned>(height),
                                           static_cast<unsigned>(attributes.depth));
                if (!trap.failed())
                    target = cairo_xlib_surface_create(display, background, attributes.visual,
                                                       width, height);
            }
            if (target && cairo_surface_status(target) == CAIRO_STATUS_SUCCESS) {
                // Black until the first image, as an empty window would look.
                cairo_t* cr = cairo_create(target);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                cairo_surface_flush(target);
                XSetWindowBackgroundPixmap(display, window, background);
                XMapWindow(display, window);
            }
            if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS || trap.failed()) {
                if (target) cairo_surface_destroy(target);
                target = nullptr;
                if (background) XFreePixmap(display, background);
                background = 0;
                if (window) XDestroyWindow(display, window);
                window = 0;
            }
        }
    }
    if (!window) {
        XCloseDisplay(display);
        return nullptr;
    }
    std::unique_ptr<Window> result(new (std::nothrow)
                                       X11Window(display, window, background, target));
    if (!result) {
        cairo_surface_destroy(target);
        XFreePixmap(display, background);
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    return result;
}

} // namespace backend
} // namespace VSTGUI
