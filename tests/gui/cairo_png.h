// PNG bytes made with cairo, for the bitmap tests.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

namespace tmxtest {

// PNG bytes of a width x height image drawn by draw on a transparent ARGB
// surface.
inline std::vector<unsigned char> makePng(int width, int height,
                                          const std::function<void(cairo_t*)>& draw) {
    std::vector<unsigned char> bytes;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// A 20 x 20 image of four 10 x 10 quarters: red, green / blue, yellow.
inline std::vector<unsigned char> quarterPng() {
    return makePng(20, 20, [](cairo_t* cr) {
        const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
            cairo_rectangle(cr, (i % 2) * 10, (i / 2) * 10, 10, 10);
            cairo_fill(cr);
        }
    });
}

} // namespace tmxtest
