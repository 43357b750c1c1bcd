// A GoogleTest fixture with a private X server (private_xvfb.h) and a
// connection to it, for the tests that drive real X11 windows. Tests skip
// when Xvfb is not installed.
#pragma once

#include "tests/support/private_xvfb.h"

#include <gtest/gtest.h>
// Xlib after gtest (see x11_window.h).
#include "tests/support/x11_window.h"

#include <string>

namespace tmxtest {

class X11DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }

    PrivateXvfb server;
    Display* display = nullptr;
};

} // namespace tmxtest
