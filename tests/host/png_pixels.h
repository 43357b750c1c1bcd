// A PNG read back with cairo, for checking the colours of single pixels.
#pragma once

#include "tests/fixtures/marker_layout.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace tmx::host {

// Owns the cairo surface that the constructor creates, even when loading fails. Copying is deleted
// because the destructor destroys the surface, so a copy would destroy it twice.
class PngPixels {
  public:
    explicit PngPixels(const std::string& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~PngPixels() { cairo_surface_destroy(surface_); }
    PngPixels(const PngPixels&) = delete;
    PngPixels& operator=(const PngPixels&) = delete;

    bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    // After a failed load, width and height are 0, so At reports every point as outside the image.
    int Width() const { return Ok() ? cairo_image_surface_get_width(surface_) : 0; }
    int Height() const { return Ok() ? cairo_image_surface_get_height(surface_) : 0; }
    // Opaque pixels as written; (-1, -1, -1) outside the image.
    marker_layout::Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {-1, -1, -1};
        // Cairo requires a flush before its pixel data is read directly.
        cairo_surface_flush(surface_);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // Each pixel is a native-endian 32-bit word with red in bits 16-23, green in 8-15 and blue
        // in 0-7. The alpha byte at the top is dropped.
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }

  private:
    cairo_surface_t* surface_;
};

} // namespace tmx::host
