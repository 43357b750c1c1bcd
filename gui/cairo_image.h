// The cairo back end's image, shared by its drawing and window files.
#pragma once

#include "gui/platform.h"

#include <cairo.h>

namespace VSTGUI {
namespace backend {

// Always an ARGB32 (premultiplied) image surface in a good state.
struct Image {
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
};

} // namespace backend
} // namespace VSTGUI
