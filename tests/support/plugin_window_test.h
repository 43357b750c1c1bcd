// A GoogleTest fixture for a built plug-in library (TMX_PLUGIN_PATH) loaded
// through the test host as a DAW loads it, with its editor opened in a real
// X11 window on a private Xvfb. Tests skip when Xvfb is not installed.
#pragma once

#include "tests/support/x11_display_test.h"
#include "tools/host/loaded_plugin.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace tmxtest {

class PluginWindowTest : public X11DisplayTest {
  protected:
    void SetUp() override {
        X11DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        XSetErrorHandler(x11::IgnoreErrors);
        std::string error;
        plugin = tmx::host::LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
        ASSERT_NE(plugin, nullptr) << error;
    }
    void TearDown() override {
        if (plugin) plugin->EditorClose();
        plugin.reset();
        X11DisplayTest::TearDown();
    }

    Window MakeHostWindow(int width, int height) {
        return x11::MakeHostWindow(display, width, height);
    }
    // The editor's window inside host, idling the editor as a host's GUI
    // thread does until it is viewable; 0 if it never is.
    Window ViewableChild(Window host) {
        return x11::ViewableChild(display, host, [this] { plugin->EditorIdle(); });
    }
    Rgb PixelAt(Window window, int x, int y) { return x11::PixelAt(display, window, x, y); }
    // Idles the editor until the server shows `colour` at x, y of window. The
    // plug-in redraws from its idle on its own clock, so this takes a few rounds.
    bool IdleUntilPixel(Window window, int x, int y, const Rgb& colour) {
        const auto deadline = x11::Clock::now() + x11::kBound;
        while (x11::Clock::now() < deadline) {
            plugin->EditorIdle();
            if (PixelAt(window, x, y) == colour) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<tmx::host::LoadedPlugin> plugin;
};

} // namespace tmxtest
