// "vsthost editor" and "vsthost window" run as a user runs them, against the
// marker test plug-in (tests/fixtures/marker_layout.h).
#include "png_pixels.h"
#include "run_vsthost.h"
#include "scratch_folder.h"
#include "tests/support/private_xvfb.h"

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool, Status) break gtest's headers.
#include "tests/support/x11_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tmx::host {
namespace {

using namespace marker_layout;

class EditorTool : public ScratchFolderTest {};

// The centre is found with integer halves: a 10-wide box at x 20 is read at column 25.
Rgb Centre(const PngPixels& png, const Box& box) {
    return png.At(box.x + box.width / 2, box.y + box.height / 2);
}

// The output must report the editor's size and the snapshot path. The PNG is checked at the box
// centres, at the red box's first pixel and the one left of it, and in the far corner, which pins
// the box edges as well as their colours.
TEST_F(EditorTool, SnapshotShowsTheEditorAtItsSize) {
    const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "editor", File("shot.png")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("editor: 160x100\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("snapshot: " + File("shot.png") + " (160x100)\n"), std::string::npos)
        << run.output;
    const PngPixels png(File("shot.png"));
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(png.Width(), kWidth);
    EXPECT_EQ(png.Height(), kHeight);
    EXPECT_EQ(Centre(png, kRedBox), kRed);
    EXPECT_EQ(Centre(png, kGreenBox), kGreen);
    EXPECT_EQ(png.At(kRedBox.x, kRedBox.y), kRed); // the box's first pixel
    EXPECT_EQ(png.At(kRedBox.x - 1, kRedBox.y), kBackground);
    EXPECT_EQ(png.At(kWidth - 1, kHeight - 1), kBackground);
}

// The script moves, presses with shift at 120,70, then moves to 130,80 with the button still held.
// The snapshot is taken while it is held.
TEST_F(EditorTool, MouseScriptPutsTheMarkerWhereThePressWas) {
    const RunResult run = RunVsthost(
        {TMX_PLUGIN_PATH, "editor", File("held.png"), "--mouse",
         "move 120,70; wait 1; press 120,70 left shift; wait 1; move 130,80 left; wait 1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("mouse: press 120,70 left shift\n"), std::string::npos) << run.output;
    const PngPixels held(File("held.png"));
    ASSERT_TRUE(held.Ok());
    // Dragged while held: the marker follows to 130,80, magenta for the shift.
    EXPECT_EQ(held.At(130, 80), kHeldShift);
    // The marker spans from the centre less half its size up to, but not including, the centre
    // plus half. The old spot at 120,70 must show the background again.
    EXPECT_EQ(held.At(130 - kMarkerSize / 2, 80 - kMarkerSize / 2), kHeldShift);
    EXPECT_EQ(held.At(130 + kMarkerSize / 2, 80), kBackground);
    EXPECT_EQ(held.At(120 - kMarkerSize / 2, 70 - kMarkerSize / 2), kBackground);

    // A second run presses and releases at 40,60 with --redraws 2, which the output echoes. The
    // released colour must show at the press point, with the red box still drawn.
    const RunResult released =
        RunVsthost({TMX_PLUGIN_PATH, "editor", File("released.png"), "--redraws", "2", "--mouse",
                    "press 40,60; wait 1; release 40,60; wait 1"});
    ASSERT_EQ(released.exitCode, 0) << released.output;
    EXPECT_NE(released.output.find("redraws: 2\n"), std::string::npos) << released.output;
    const PngPixels png(File("released.png"));
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(png.At(40, 60), kReleased);
    EXPECT_EQ(Centre(png, kRedBox), kRed);
}

TEST_F(EditorTool, FailsCleanly) {
    // Each case is a wrong use: no output file, two outputs, an unknown button word, a negative
    // redraw count, a --param the tool refuses, an output in a missing folder, an extra word after
    // window, and a non-number for --seconds.
    const std::vector<std::vector<std::string>> cases = {
        {TMX_PLUGIN_PATH, "editor"},
        {TMX_PLUGIN_PATH, "editor", File("a.png"), File("b.png")},
        {TMX_PLUGIN_PATH, "editor", File("a.png"), "--mouse", "press 1,2 thumb"},
        {TMX_PLUGIN_PATH, "editor", File("a.png"), "--redraws", "-1"},
        {TMX_PLUGIN_PATH, "editor", File("a.png"), "--param", "3=0.5"},
        {TMX_PLUGIN_PATH, "editor", (dir / "missing" / "a.png").string()},
        {TMX_PLUGIN_PATH, "window", "extra"},
        {TMX_PLUGIN_PATH, "window", "--seconds", "x"},
    };
    for (const auto& words : cases) {
        const RunResult run = RunVsthost(words);
        // words.back() names the case in a failure message.
        EXPECT_EQ(run.exitCode, 1) << words.back() << "\n" << run.output;
        EXPECT_NE(run.output.find("vsthost: error: "), std::string::npos) << run.output;
    }
}

TEST_F(EditorTool, WindowWithoutAnXServerIsAnError) {
    tmxtest::DisplayVariable keep;
    setenv("DISPLAY", ":64999", 1); // no server there
    const RunResult run = RunVsthost({TMX_PLUGIN_PATH, "window"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("vsthost: error: cannot open the X display"), std::string::npos)
        << run.output;
}

using tmxtest::x11::WaitForEvent;

// A script that ends in a wait runs that wait before the command ends: each
// step of it lets two idle calls pass.
TEST_F(EditorTool, WindowMouseScriptRunsItsClosingWait) {
    if (!tmxtest::PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    tmxtest::PrivateXvfb server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    // Two cases: a closing wait of 0 and one of 12.
    for (int wait : {0, 12}) {
        const std::string script = "press 40,60; release 40,60; wait " + std::to_string(wait);
        const RunResult run =
            RunVsthost({TMX_PLUGIN_PATH, "window", "--seconds", "60", "--mouse", script});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("mouse: wait " + std::to_string(wait) + "\n"), std::string::npos)
            << run.output;
        const size_t done = run.output.find("window: mouse script done after ");
        ASSERT_NE(done, std::string::npos) << run.output;
        // 32 is the length of "window: mouse script done after ", so atol reads the idle count
        // that follows it.
        const long idles = std::atol(run.output.c_str() + done + 32);
        // Two idle calls per step: the press and the release, plus the wait counted as at least
        // one step. A wait of 0 needs 2 * (2 + 1) = 6 idles; a wait of 12 needs 2 * (2 + 12) = 28.
        EXPECT_GE(idles, 2 * (2 + std::max(wait, 1))) << run.output;
    }
}

TEST_F(EditorTool, WindowClosesWhenTheWindowManagerAsks) {
    if (!tmxtest::PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    tmxtest::PrivateXvfb server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    // The test listens on the root, and syncs, before starting the tool, so the MapNotify for the
    // tool's window cannot arrive before the test is listening.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // --seconds only bounds a hang; the close below ends the run.
    VsthostProcess tool({TMX_PLUGIN_PATH, "window", "--seconds", "30"});
    Window window = 0;
    // The first window mapped on the root is taken to be the tool's.
    ASSERT_TRUE(WaitForEvent(display, [&](const XEvent& e) {
        if (e.type != MapNotify) return false;
        window = e.xmap.window;
        return true;
    }));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, window, &attributes), 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    // The editor opens in the window once it is mapped: its child appears.
    XSelectInput(display, window, SubstructureNotifyMask);
    if (tmxtest::x11::ChildCount(display, window) == 0) {
        ASSERT_TRUE(WaitForEvent(display, [&](const XEvent& e) {
            return e.type == MapNotify && e.xmap.event == window;
        }));
    }

    // The message a window manager sends to close a window: WM_PROTOCOLS, with WM_DELETE_WINDOW in
    // the first data word.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    // The tool must destroy its own window in answer to the message, ending the run long before
    // --seconds.
    EXPECT_TRUE(WaitForEvent(display, [&](const XEvent& e) {
        return e.type == DestroyNotify && e.xdestroywindow.window == window;
    }));
    const RunResult run = tool.Finish();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The output must show that the editor opened and that the close came from the window manager.
    EXPECT_NE(run.output.find("160x100, editor open\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("window: closed by the window manager after "), std::string::npos)
        << run.output;
    XCloseDisplay(display);
}

} // namespace
} // namespace tmx::host
