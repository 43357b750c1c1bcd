// The marker test plug-in's editor in a real top-level X11 window, opened
// through tmx_host as a DAW opens it, on a private Xvfb. Every wait is for
// something the server shows (an event, a pixel), bounded only so that a
// broken build fails instead of hanging.
#include "tests/fixtures/marker_layout.h"
#include "tests/support/plugin_window_test.h"

#include <cstdint>

namespace tmx::host {
namespace {

using namespace marker_layout;

class EditorWindow : public tmxtest::PluginWindowTest {};

TEST_F(EditorWindow, OpensPaintsTakesAClickAndCloses) {
    const auto rect = plugin->EditorRect();
    ASSERT_TRUE(rect.has_value());
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const Window host = MakeHostWindow(width, height);
    ASSERT_NE(host, 0u);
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
    tmxtest::x11::MovePointer(display, child, 130, 70);
    tmxtest::x11::LeftButton(display, true);
    ASSERT_TRUE(IdleUntilPixel(child, 130, 70, kHeld));
    EXPECT_EQ(PixelAt(child, 130 - kMarkerSize / 2, 70 - kMarkerSize / 2), kHeld);
    EXPECT_EQ(PixelAt(child, 130 + kMarkerSize / 2, 70), kBackground);
    tmxtest::x11::LeftButton(display, false);
    EXPECT_TRUE(IdleUntilPixel(child, 130, 70, kReleased));

    plugin->EditorClose();
    EXPECT_TRUE(tmxtest::x11::WaitForEvent(display, [&](const XEvent& e) {
        return e.type == DestroyNotify && e.xdestroywindow.window == child;
    }));
    EXPECT_EQ(tmxtest::x11::ChildCount(display, host), 0u);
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
