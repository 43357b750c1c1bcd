// The marker test plug-in's editor in a real top-level X11 window, opened
// through tmx_host as a DAW opens it, on a private Xvfb. Every wait is for
// something the server shows (an event, a pixel), bounded only so that a
// broken build fails instead of hanging.
#include "loaded_plugin.h"
#include "png_pixels.h"
#include "tests/support/private_xvfb.h"

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool, Status) break gtest's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cstdint>

namespace tmx::host {
namespace {

using namespace marker_layout;
using Clock = std::chrono::steady_clock;

constexpr auto kBound = std::chrono::seconds(10);

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

class EditorWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmxtest::PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(IgnoreXErrors); // a pixel read racing a paint is retried, not fatal
        plugin = LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
        ASSERT_NE(plugin, nullptr) << error;
    }
    void TearDown() override {
        plugin.reset();
        if (display) XCloseDisplay(display);
    }

    // A mapped top-level window of the editor's size, as a host makes it.
    Window MakeHostWindow(int width, int height) {
        const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                                static_cast<unsigned>(width),
                                                static_cast<unsigned>(height), 0, 0, 0);
        XSelectInput(display, host, StructureNotifyMask | SubstructureNotifyMask);
        XMapWindow(display, host);
        EXPECT_TRUE(WaitForEvent(
            [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == host; }));
        return host;
    }

    template <typename Accept> bool WaitForEvent(Accept accept) {
        const auto deadline = Clock::now() + kBound;
        for (;;) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (accept(event)) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
    }

    // The colour the server shows at x, y of window; (-1, -1, -1) if unreadable.
    Rgb PixelAt(Window window, int x, int y) {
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

    // Calls effEditIdle, as a host's GUI thread does, until the server shows
    // colour at x, y of window. The plug-in redraws from its idle on its own
    // millisecond clock, so this takes a few rounds.
    bool IdleUntilPixel(Window window, int x, int y, const Rgb& colour) {
        const auto deadline = Clock::now() + kBound;
        while (Clock::now() < deadline) {
            plugin->EditorIdle();
            if (PixelAt(window, x, y) == colour) return true;
        }
        return false;
    }

    // The plug-in's child window inside host, once it is viewable; 0 if none.
    Window ViewableChild(Window host) {
        const auto deadline = Clock::now() + kBound;
        while (Clock::now() < deadline) {
            Window rootWindow = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            XQueryTree(display, host, &rootWindow, &parent, &children, &count);
            const Window child = count == 1 ? children[0] : 0;
            if (children) XFree(children);
            XWindowAttributes attributes;
            if (child != 0 && XGetWindowAttributes(display, child, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                return child;
            plugin->EditorIdle();
        }
        return 0;
    }

    tmxtest::PrivateXvfb server;
    Display* display = nullptr;
    std::unique_ptr<LoadedPlugin> plugin;
};

TEST_F(EditorWindow, OpensPaintsTakesAClickAndCloses) {
    const auto rect = plugin->EditorRect();
    ASSERT_TRUE(rect.has_value());
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const Window host = MakeHostWindow(width, height);
    ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(host))),
              1);

    const Window child = ViewableChild(host);
    ASSERT_NE(child, 0u);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, child, &attributes), 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    const Box& red = kRedBox;
    ASSERT_TRUE(IdleUntilPixel(child, red.x + red.width / 2, red.y + red.height / 2, kRed));
    EXPECT_EQ(PixelAt(child, kGreenBox.x + 1, kGreenBox.y + 1), kGreen);
    EXPECT_EQ(PixelAt(child, 130, 70), kBackground);

    // Hover, press and (once the view has drawn the press) release, where the
    // pointer goes on the screen being that of the child's pixel 130, 70.
    int screenX = 0, screenY = 0;
    Window ignored = 0;
    XTranslateCoordinates(display, child, DefaultRootWindow(display), 130, 70, &screenX, &screenY,
                          &ignored);
    XTestFakeMotionEvent(display, DefaultScreen(display), screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(IdleUntilPixel(child, 130, 70, kHeld));
    EXPECT_EQ(PixelAt(child, 130 - kMarkerSize / 2, 70 - kMarkerSize / 2), kHeld);
    EXPECT_EQ(PixelAt(child, 130 + kMarkerSize / 2, 70), kBackground);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(IdleUntilPixel(child, 130, 70, kReleased));

    plugin->EditorClose();
    EXPECT_TRUE(WaitForEvent([&](const XEvent& e) {
        return e.type == DestroyNotify && e.xdestroywindow.window == child;
    }));
    Window rootWindow = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, host, &rootWindow, &parent, &children, &count);
    if (children) XFree(children);
    EXPECT_EQ(count, 0u);
    XDestroyWindow(display, host);
}

TEST(EditorWithoutXServer, OpenAnswersZero) {
    tmxtest::DisplayVariable keep;
    setenv("DISPLAY", ":64999", 1); // no server there
    std::string error;
    auto plugin = LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_TRUE(plugin->EditorRect().has_value());
    EXPECT_EQ(
        plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x200001})), 0);
    plugin->EditorIdle(); // nothing open: harmless
    plugin->EditorClose();
}

} // namespace
} // namespace tmx::host
