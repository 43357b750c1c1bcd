// The frame as a child window on a real X server: a private Xvfb started by
// the test (skipped when Xvfb is not installed). Waits are for X events, with
// a generous bound only so that a broken build fails instead of hanging.
#include "test_support.h"
#include "tests/support/x11_display_test.h"

#include <X11/keysym.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace tmxtest;

class X11Frame : public X11DisplayTest {};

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
    // A mapped top-level window standing in for the host's editor window.
    const Window host = x11::MakeHostWindow(display, 400, 300);
    ASSERT_NE(host, 0u);
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(host), nullptr);
    ASSERT_TRUE(frame->isValid());
    EXPECT_FALSE(frame->isOffscreen());
    const Window child = static_cast<Window>(reinterpret_cast<uintptr_t>(frame->getSystemWindow()));
    ASSERT_TRUE(x11::WaitForMap(display, child));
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

    EXPECT_EQ(x11::PixelAt(display, child, 10, 10), (Rgb{0, 0, 255}));

    // With the focus on the host's window, keys typed over the frame reach
    // the host, not the view.
    XSelectInput(display, host, StructureNotifyMask | SubstructureNotifyMask | KeyPressMask);
    XSetInputFocus(display, host, RevertToParent, CurrentTime);
    XSync(display, False);
    frame->idle();
    const KeyCode a = XKeysymToKeycode(display, XK_a);
    XTestFakeKeyEvent(display, a, True, CurrentTime);
    XTestFakeKeyEvent(display, a, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(x11::WaitForEvent(
        display, [&](const XEvent& e) { return e.type == KeyPress && e.xkey.window == host; }));
    frame->idle();
    EXPECT_EQ(view->lastKey, 0);

    // Keys reach the view once the window has the focus itself (it takes
    // them from the idle that sees the focus arrive).
    XSetInputFocus(display, child, RevertToParent, CurrentTime);
    XSync(display, False);
    frame->idle();
    XTestFakeKeyEvent(display, a, True, CurrentTime);
    XTestFakeKeyEvent(display, a, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(idleUntil(frame, [&] { return view->lastKey == 'a'; }));

    // Forgetting the frame removes its window from the host's.
    frame->forget();
    EXPECT_EQ(x11::ChildCount(display, host), 0u);
}

// The test's own X error handler, counting what reaches it.
std::atomic<int> testHandlerErrors{0};
int CountingHandler(Display*, XErrorEvent*) {
    ++testHandlerErrors;
    return 0;
}

// Two editors' frames opened, painted and closed over and over on two threads
// at once (one's window closes while the other paints), a bad parent now and
// then: afterwards the handler installed before is the installed one again
// and an error on the test's own connection reaches it.
TEST_F(X11Frame, EditorsOnTwoThreadsLeaveTheHostsErrorHandlerInPlace) {
    const Window hosts[2] = {x11::MakeHostWindow(display, 400, 300),
                             x11::MakeHostWindow(display, 400, 300)};
    ASSERT_NE(hosts[0], 0u);
    ASSERT_NE(hosts[1], 0u);
    XSync(display, False);
    XSetErrorHandler(CountingHandler);
    testHandlerErrors = 0;
    std::atomic<int> cycles{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto cycle = [&](Window host) {
        for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
            void* parent = reinterpret_cast<void*>(n % 5 == 4 ? 0x7654321 : host);
            CFrame* frame = new CFrame(CRect(0, 0, 200, 100), parent, nullptr);
            if (frame->isValid()) {
                frame->addView(new ClickView(CRect(0, 0, 200, 100)));
                for (int paint = 0; paint < 3; ++paint) {
                    frame->invalidRect(CRect(0, 0, 200, 100));
                    frame->idle();
                }
            }
            frame->forget();
            ++cycles;
        }
    };
    std::thread first(cycle, hosts[0]);
    std::thread second(cycle, hosts[1]);
    first.join();
    second.join();
    EXPECT_GT(cycles.load(), 20);

    EXPECT_EQ(XSetErrorHandler(CountingHandler), &CountingHandler);
    EXPECT_EQ(testHandlerErrors.load(), 0);
    XDestroyWindow(display, 0x7654321); // no such window: BadWindow
    XSync(display, False);
    EXPECT_EQ(testHandlerErrors.load(), 1);
    XSetErrorHandler(nullptr);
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
