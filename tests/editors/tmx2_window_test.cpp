// The built TMX-2 plug-in in a real X11 window on a private Xvfb, used as a
// person would: synthetic pointer events drag the "Threshold" fader and click
// the M/S toggle box, and the parameters are read back through the plug-in's
// entry points. The widgets see the mouse once per redraw (30 a second, paced
// by the plug-in's idle), so every step lets a few redraws pass.
#include "tests/editors/flick_cases.h"
#include "tests/host/run_vsthost.h"
#include "tests/support/plugin_window_test.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using tmxtest::Rgb;
using Clock = std::chrono::steady_clock;

// Parameter indices of TMX-2 (slider n is parameter n - 1).
constexpr int kThresholdIndex = 0;
constexpr int kChannelProcessingIndex = 7;

class Tmx2Window : public tmxtest::PluginWindowTest {
  protected:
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
        const auto deadline = Clock::now() + tmxtest::x11::kBound;
        while (Clock::now() < deadline) {
            plugin->EditorIdle();
            if (plugin->GetParameter(index) == value) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Pointer to pixel x, y of the editor.
    void MoveTo(int x, int y) { tmxtest::x11::MovePointer(display, child, x, y); }
    void Button(bool down) { tmxtest::x11::LeftButton(display, down); }
    std::string Display(int index) { return plugin->ParamDisplay(index).text; }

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

    // Hover over the knob, press, drag left to x 262 (-10 dB), release: the
    // host hears begin-edit, automate requests for the threshold ending at
    // -10 dB (0.75), end-edit.
    plugin->Host().ClearRecords();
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
    const auto edits = plugin->Host().Edits();
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_TRUE(edits[0].begin);
    EXPECT_FALSE(edits[1].begin);
    EXPECT_EQ(edits[0].index, kThresholdIndex);
    EXPECT_EQ(edits[1].index, kThresholdIndex);
    const auto automations = plugin->Host().Automations();
    ASSERT_FALSE(automations.empty());
    for (const auto& automation : automations)
        EXPECT_EQ(automation.index, kThresholdIndex);
    EXPECT_FLOAT_EQ(automations.back().value, 0.75f);
    plugin->Host().ClearRecords();

    // The M/S box: hover, press, release; the mark appears.
    EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), 0.0f);
    MoveTo(127, 287);
    LetRedraws(5);
    Button(true);
    EXPECT_TRUE(IdleUntilPixel(child, 126, 286, Rgb{229, 229, 255}));
    LetRedraws(3); // held: no second flip
    Button(false);
    LetRedraws(3);
    EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), 1.0f);
    EXPECT_EQ(Display(kChannelProcessingIndex), "M/S");
    ASSERT_EQ(plugin->Host().Edits().size(), 2u); // the flip: begin, automate 1, end
    ASSERT_EQ(plugin->Host().Automations().size(), 1u);
    EXPECT_EQ(plugin->Host().Automations()[0].index, kChannelProcessingIndex);
    EXPECT_EQ(plugin->Host().Automations()[0].value, 1.0f);
    EXPECT_FLOAT_EQ(plugin->GetParameter(kThresholdIndex), 0.75f); // untouched by the click

    plugin->EditorClose();
    XDestroyWindow(display, host);
}

// Press on the knob at 0 dB, move 65 pixels left and release: however fast
// the moves come and however soon after the last one the button goes up, the
// threshold ends where the same drag played slowly ends. The host idles every
// 10 ms while the moves come (when it idles at all), so the release often
// arrives between two redraws.
TEST_F(Tmx2Window, AFastDragEndsWhereTheSlowDragEnds) {
    plugin->Start();
    const Window host = MakeHostWindow(500, 400);
    ASSERT_NE(host, 0u);
    ASSERT_TRUE(plugin->EditorOpen(reinterpret_cast<void*>(static_cast<uintptr_t>(host))));
    child = ViewableChild(host);
    ASSERT_NE(child, 0u);
    constexpr int kStartX = 305, kEndX = 240, kY = 48;
    auto pressOnTheKnobAtZero = [this] {
        plugin->SetParameter(kThresholdIndex, 1.0f);
        MoveTo(kStartX, kY);
        LetRedraws(3);
        Button(true);
        LetRedraws(2);
    };

    pressOnTheKnobAtZero();
    for (int x = kStartX - 5; x >= kEndX; x -= 5) {
        MoveTo(x, kY);
        LetRedraws(1);
    }
    LetRedraws(2);
    Button(false);
    LetRedraws(3);
    const float slow = plugin->GetParameter(kThresholdIndex);
    EXPECT_EQ(Display(kThresholdIndex), "-15.00");

    for (const tmxtest::Flick& flick : tmxtest::kFlicks) {
        pressOnTheKnobAtZero();
        auto nextIdle = Clock::now();
        auto spend = [&](int ms) {
            const auto until = Clock::now() + std::chrono::milliseconds(ms);
            do {
                if (flick.idling && Clock::now() >= nextIdle) {
                    plugin->EditorIdle();
                    nextIdle = Clock::now() + std::chrono::milliseconds(10);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } while (Clock::now() < until);
        };
        for (int i = 1; i <= flick.moves; ++i) {
            MoveTo(kStartX - (kStartX - kEndX) * i / flick.moves, kY);
            if (i < flick.moves && flick.gapMs > 0) spend(flick.gapMs);
        }
        if (flick.liftMs > 0) spend(flick.liftMs);
        Button(false);
        EXPECT_TRUE(IdleUntilParameter(kThresholdIndex, slow)) << flick.what;
        LetRedraws(2); // and it stays there
        EXPECT_EQ(plugin->GetParameter(kThresholdIndex), slow) << flick.what;
        EXPECT_EQ(Display(kThresholdIndex), "-15.00") << flick.what;
    }

    plugin->EditorClose();
    XDestroyWindow(display, host);
}

// Clicks as short as the input allows, with no idle call between press and
// release, each count: alone, as a double click, and right after the pointer
// moved onto the box. After clicks, keys typed over the editor still reach
// the host's window, which holds the focus.
TEST_F(Tmx2Window, ShortClicksAndDoubleClicksAllCountAndKeysStayWithTheHost) {
    plugin->Start();
    const Window host = MakeHostWindow(500, 400);
    ASSERT_NE(host, 0u);
    XSelectInput(display, host, StructureNotifyMask | SubstructureNotifyMask | KeyPressMask);
    XSetInputFocus(display, host, RevertToParent, CurrentTime);
    ASSERT_TRUE(plugin->EditorOpen(reinterpret_cast<void*>(static_cast<uintptr_t>(host))));
    child = ViewableChild(host);
    ASSERT_NE(child, 0u);
    MoveTo(127, 287);
    LetRedraws(3);
    auto click = [this] {
        Button(true);
        Button(false);
    };
    float expected = 0.0f;
    for (int i = 0; i < 5; ++i) {
        click();
        LetRedraws(3);
        expected = 1.0f - expected;
        EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), expected) << "click " << i;
    }
    plugin->Host().ClearRecords();
    click();
    click();
    LetRedraws(5);
    EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), expected);
    EXPECT_EQ(plugin->Host().Automations().size(), 2u); // one flip per click

    MoveTo(300, 200);
    LetRedraws(3);
    MoveTo(127, 287);
    click();
    LetRedraws(4);
    EXPECT_EQ(plugin->GetParameter(kChannelProcessingIndex), 1.0f - expected);

    const KeyCode space = XKeysymToKeycode(display, XK_space);
    XTestFakeKeyEvent(display, space, True, CurrentTime);
    XTestFakeKeyEvent(display, space, False, CurrentTime);
    XSync(display, False);
    LetRedraws(1);
    EXPECT_TRUE(tmxtest::x11::WaitForEvent(
        display, [&](const XEvent& e) { return e.type == KeyPress && e.xkey.window == host; }));

    plugin->EditorClose();
    XDestroyWindow(display, host);
}

// Uncovered while the host sends no idle calls, the editor shows its last
// frame again (the server repaints it).
TEST_F(Tmx2Window, UncoveredWithoutIdleItShowsItsLastFrame) {
    plugin->Start();
    const Window host = MakeHostWindow(500, 400);
    ASSERT_NE(host, 0u);
    ASSERT_TRUE(plugin->EditorOpen(reinterpret_cast<void*>(static_cast<uintptr_t>(host))));
    child = ViewableChild(host);
    ASSERT_NE(child, 0u);
    LetRedraws(3);
    const int points[][2] = {{5, 5}, {127, 287}, {250, 48}, {450, 350}, {60, 200}};
    std::vector<Rgb> before;
    for (const auto& p : points)
        before.push_back(PixelAt(child, p[0], p[1]));

    XSetWindowAttributes white;
    white.override_redirect = True;
    white.background_pixel = WhitePixel(display, DefaultScreen(display));
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 600, 500, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &white);
    XSelectInput(display, cover, StructureNotifyMask | ExposureMask);
    XMapRaised(display, cover);
    ASSERT_TRUE(tmxtest::x11::WaitForEvent(
        display, [&](const XEvent& e) { return e.type == Expose && e.xexpose.window == cover; }));
    XDestroyWindow(display, cover);
    XSync(display, False);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(PixelAt(child, points[i][0], points[i][1]), before[i]) << "point " << i;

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
    EXPECT_NE(run.output.find("long \"Threshold\" display \"-10.00\""), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("long \"Channel Processing\" display \"M/S\""), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("window: mouse script done"), std::string::npos) << run.output;
}

} // namespace
