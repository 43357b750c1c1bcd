// The frame as a child window on a real X server: a private Xvfb started by
// the test (skipped when Xvfb is not installed). Waits are for X events, with
// a generous bound only so that a broken build fails instead of hanging.
#include "test_support.h"
#include "tests/support/private_xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using namespace tmxtest;

class X11Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(xvfb.Start(&error)) << error;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }

    // A mapped top-level window standing in for the host's editor window.
    Window makeHostWindow() {
        const Window host =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
        XSelectInput(display, host, StructureNotifyMask | SubstructureNotifyMask);
        XMapWindow(display, host);
        waitForMap(host);
        return host;
    }
    void waitForMap(Window window) {
        XEvent event;
        do
            XNextEvent(display, &event);
        while (!(event.type == MapNotify && event.xmap.window == window));
    }

    PrivateXvfb xvfb;
    Display* display = nullptr;
};

// A view that paints itself blue and records the mouse and keys it gets.
class ClickView : public CView {
  public:
    explicit ClickView(const CRect& area) : CView(area) {}
    void draw(CDrawContext* dc) override {
        dc->setFillColor(kBlue);
        dc->drawRect(getViewSize(), kDrawFilled);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override {
        downAt = where, downButtons = buttons, ++downs;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState& buttons) override {
        upButtons = buttons, ++ups;
        return kMouseEventHandled;
    }
    int32_t onKeyDown(VstKeyCode& key) override {
        lastKey = key.character;
        return 1;
    }
    CPoint downAt;
    CButtonState downButtons = 0, upButtons = 0;
    int downs = 0, ups = 0;
    int32_t lastKey = 0;
};

// Runs the frame's idle until done() holds, sleeping in poll() on the frame's
// connection in between.
template <typename Done> bool idleUntil(CFrame* frame, Done done) {
    for (int rounds = 0; rounds < 1000; ++rounds) {
        frame->idle();
        if (done()) return true;
        pollfd fd{frame->getEventDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) return false; // nothing came for ten seconds
    }
    return false;
}

TEST_F(X11Frame, ClickReachesTheViewAndItsPaintReachesTheWindow) {
    const Window host = makeHostWindow();
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(host), nullptr);
    ASSERT_TRUE(frame->isValid());
    EXPECT_FALSE(frame->isOffscreen());
    const Window child = static_cast<Window>(reinterpret_cast<uintptr_t>(frame->getSystemWindow()));
    waitForMap(child);
    auto* view = new ClickView(CRect(0, 0, 200, 100));
    frame->addView(view);
    frame->idle(); // first paint

    XTestFakeMotionEvent(display, DefaultScreen(display), 50, 40, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(idleUntil(frame, [&] { return view->downs == 1 && view->ups == 1; }));
    EXPECT_EQ(view->downAt, CPoint(50, 40));
    EXPECT_EQ(view->downButtons, kLButton);
    EXPECT_EQ(view->upButtons, kLButton);

    XImage* image = XGetImage(display, child, 10, 10, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    EXPECT_EQ(pixel & image->blue_mask, image->blue_mask);
    EXPECT_EQ(pixel & (image->red_mask | image->green_mask), 0u);
    XDestroyImage(image);

    // Keys reach the view once the window has the focus.
    XSetInputFocus(display, child, RevertToParent, CurrentTime);
    const KeyCode a = XKeysymToKeycode(display, XK_a);
    XTestFakeKeyEvent(display, a, True, CurrentTime);
    XTestFakeKeyEvent(display, a, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(idleUntil(frame, [&] { return view->lastKey == 'a'; }));

    // Forgetting the frame removes its window from the host's.
    frame->forget();
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, host, &root, &parent, &children, &count);
    if (children) XFree(children);
    EXPECT_EQ(count, 0u);
}

TEST_F(X11Frame, BadParentWindowFailsCleanly) {
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), reinterpret_cast<void*>(0x7654321), nullptr);
    EXPECT_FALSE(frame->isValid());
    EXPECT_EQ(frame->getSystemWindow(), nullptr);
    EXPECT_FALSE(frame->idle());
    frame->forget();
}

TEST(X11FrameWithoutServer, FailsCleanlyWhenNoServerAnswers) {
    DisplayVariable keep;
    setenv("DISPLAY", ":4093", 1); // no server there
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), reinterpret_cast<void*>(0x400001), nullptr);
    EXPECT_FALSE(frame->isValid());
    EXPECT_EQ(frame->getEventDescriptor(), -1);
    EXPECT_FALSE(frame->idle());
    frame->forget();
}

} // namespace
