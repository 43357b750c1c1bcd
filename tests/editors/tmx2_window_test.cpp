// The built TMX-2 plug-in in a real X11 window on a private Xvfb, used as a
// person would: synthetic pointer events drag the "Threshold" fader and click
// the M/S toggle box, and the parameters are read back through the plug-in's
// entry points. The widgets see the mouse once per redraw (30 a second, paced
// by the plug-in's idle), so every step lets a few redraws pass.
#include "loaded_plugin.h"
#include "tests/host/run_vsthost.h"
#include "tests/support/private_xvfb.h"

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool, Status) break gtest's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(10);

// Parameter indices of TMX-2 (slider n is parameter n - 1).
constexpr int kThresholdIndex = 0;
constexpr int kChannelProcessingIndex = 7;

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

class Tmx2Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmxtest::PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(IgnoreXErrors);
        plugin = tmx::host::LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
        ASSERT_NE(plugin, nullptr) << error;
    }
    void TearDown() override {
        if (plugin) plugin->EditorClose();
        plugin.reset();
        if (display) XCloseDisplay(display);
    }

    Window MakeHostWindow(int width, int height) {
        const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                                static_cast<unsigned>(width),
                                                static_cast<unsigned>(height), 0, 0, 0);
        XSelectInput(display, host, StructureNotifyMask);
        XMapWindow(display, host);
        const auto deadline = Clock::now() + kBound;
        while (Clock::now() < deadline) {
            XEvent event;
            if (XCheckTypedWindowEvent(display, host, MapNotify, &event)) return host;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        return 0;
    }

    Window ViewableChild(Window host) {
        const auto deadline = Clock::now() + kBound;
        while (Clock::now() < deadline) {
            Window rootWindow = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            XQueryTree(display, host, &rootWindow, &parent, &children, &count);
            const Window only = count == 1 ? children[0] : 0;
            if (children) XFree(children);
            XWindowAttributes attributes;
            if (only != 0 && XGetWindowAttributes(display, only, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                return only;
            plugin->EditorIdle();
        }
        return 0;
    }

    Rgb PixelAt(int x, int y) {
        XImage* image = XGetImage(display, child, x, y, 1, 1, AllPlanes, ZPixmap);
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

    // Idles as a host's GUI thread does (every 10 ms) for about n redraws.
    void LetRedraws(int n) {
        const auto until = Clock::now() + std::chrono::milliseconds(40 * n + 20);
        while (Clock::now() < until) {
            plugin->EditorIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Idles until the host reads `value` for parameter index (or the bound).
    bool IdleUntilParameter(int index, float value) {
        const auto deadline = Clock::now() + kBound;
        while (Clock::now() < deadline) {
            plugin->EditorIdle();
            if (plugin->GetParameter(index) == value) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool IdleUntilPixel(int x, int y, const Rgb& colour) {
        const auto deadline = Clock::now() + kBound;
        while (Clock::now() < deadline) {
            plugin->EditorIdle();
            if (PixelAt(x, y) == colour) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Pointer to pixel x, y of the editor.
    void MoveTo(int x, int y) {
        int screenX = 0, screenY = 0;
        Window ignored = 0;
        XTranslateCoordinates(display, child, DefaultRootWindow(display), x, y, &screenX, &screenY,
                              &ignored);
        XTestFakeMotionEvent(display, DefaultScreen(display), screenX, screenY, CurrentTime);
        XSync(display, False);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XSync(display, False);
    }
    std::string Display(int index) { return plugin->ParamDisplay(index).text; }

    tmxtest::PrivateXvfb server;
    ::Display* display = nullptr;
    std::unique_ptr<tmx::host::LoadedPlugin> plugin;
    Window child = 0;
};

TEST_F(Tmx2Window, DragTheThresholdAndClickTheMidSideToggle) {
    plugin->Start();
    const auto rect = plugin->EditorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 500);
    EXPECT_EQ(rect->bottom - rect->top, 400);
    const Window host = MakeHostWindow(500, 400);
    ASSERT_NE(host, 0u);
    ASSERT_TRUE(plugin->EditorOpen(reinterpret_cast<void*>(static_cast<uintptr_t>(host))));
    child = ViewableChild(host);
    ASSERT_NE(child, 0u);
    LetRedraws(3);
    EXPECT_EQ(plugin->GetParameter(kThresholdIndex), 1.0f); // 0 dB
    EXPECT_EQ(Display(kThresholdIndex), "0.00");

    // Hover over the knob, press, drag left to x 262 (-10 dB), release.
    MoveTo(305, 48);
    LetRedraws(5);
    Button(true);
    LetRedraws(3);
    MoveTo(280, 48);
    LetRedraws(2);
    MoveTo(262, 48);
    EXPECT_TRUE(IdleUntilParameter(kThresholdIndex, 0.75f));
    Button(false);
    LetRedraws(3);
    EXPECT_FLOAT_EQ(plugin->GetParameter(kThresholdIndex), 0.75f);
    EXPECT_EQ(Display(kThresholdIndex), "-10.00");

    // The M/S box: hover, press, release; the mark appears.
    EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), 0.0f);
    MoveTo(127, 287);
    LetRedraws(5);
    Button(true);
    EXPECT_TRUE(IdleUntilPixel(126, 286, Rgb{229, 229, 255}));
    LetRedraws(3); // held: no second flip
    Button(false);
    LetRedraws(3);
    EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), 1.0f);
    EXPECT_EQ(Display(kChannelProcessingIndex), "M/S");
    EXPECT_FLOAT_EQ(plugin->GetParameter(kThresholdIndex), 0.75f); // untouched by the click

    plugin->EditorClose();
    XDestroyWindow(display, host);
}

// The same drag and click through the test host: its window command sends the
// script to the editor's window as the window system's events (as the Windows
// test stage does under Wine).
TEST_F(Tmx2Window, TheTestHostsMouseScriptDragsTheThreshold) {
    const std::string script =
        "move 305,48; wait 5; press 305,48; wait 3; move 280,48 left; wait 2; "
        "move 262,48 left; wait 3; release 262,48; wait 3; move 127,287; wait 5; "
        "press 127,287; wait 3; release 127,287; wait 3";
    const tmx::host::RunResult run =
        tmx::host::RunVsthost({TMX_PLUGIN_PATH, "window", "--seconds", "60", "--mouse", script});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("param 0: name \"Thresho\" long \"Threshold\" display \"-10.00\""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("display \"M/S\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("window: mouse script done"), std::string::npos) << run.output;
}

} // namespace
