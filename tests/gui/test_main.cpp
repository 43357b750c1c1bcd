// Runs the tests, then returns what cairo and fontconfig keep for the life of
// the process, so that a leak checker sees only what the kit itself leaked.
#include "gui/platform.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    VSTGUI::backend::releaseFontFaces();
    cairo_debug_reset_static_data();
    FcFini();
    return result;
}
