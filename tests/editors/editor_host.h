// One compressor effect hosted in-process as a host would drive it (open,
// sample rate, block size, resume), with its editor open on an offscreen
// frame. Redraw() runs the draw hook once; the mouse is set directly, as the
// view's mouse entries would set it, and is seen by the next redraw.
#pragma once

#include "tests/support/fake_host.h"
#include "tests/support/plugin_instance.h"
#include "vst/offscreen_editor.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

template <class Effect> class EditorHost : public tmxtest::PluginInstance<Effect> {
  public:
    EditorHost() : tmxtest::PluginInstance<Effect>(FakeHost::Fresh(), 48000.0f, 512) {
        if (this->record) opened = this->OpenEditor();
    }

    // The mouse the next redraw sees (script bits: 1 left, 4 control, 8 shift).
    void Mouse(double x, double y, double buttons = 0) {
        this->effect->mouseX = x;
        this->effect->mouseY = y;
        this->effect->mouseButtons = buttons;
    }
    // Hover, then press: the press drags or clicks in its redraw.
    void Click(double x, double y, double buttons = 1) {
        Mouse(x, y);
        this->Redraw();
        Mouse(x, y, buttons);
        this->Redraw();
    }
    void Release() {
        this->effect->mouseButtons = 0;
        this->Redraw();
    }

    // A block of silence through the audio path (the meters' hand-over).
    void Silence(int frames = 512) {
        std::vector<std::vector<double>> buffers(this->record->numInputs,
                                                 std::vector<double>(frames, 0.0));
        this->Process(buffers, frames);
    }

    bool Snapshot(const std::string& path) {
        return this->Dispatch(vst2::effVendorSpecific, kOffscreenSnapshot, 0,
                              const_cast<char*>(path.c_str())) == 1;
    }

    bool opened = false;
};

// A committed PNG, read for reference pixels.
class ReferenceImage {
  public:
    explicit ReferenceImage(const std::string& path)
        : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~ReferenceImage() { cairo_surface_destroy(surface); }
    ReferenceImage(const ReferenceImage&) = delete;
    ReferenceImage& operator=(const ReferenceImage&) = delete;

    bool Valid() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    // Straight (not premultiplied) colour.
    VSTGUI::CColor Pixel(int x, int y) const {
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
        const uint32_t alpha = argb >> 24;
        auto straight = [alpha](uint32_t premultiplied) {
            return static_cast<uint8_t>(alpha ? (premultiplied * 255 + alpha / 2) / alpha : 0);
        };
        return VSTGUI::MakeCColor(straight((argb >> 16) & 0xFF), straight((argb >> 8) & 0xFF),
                                  straight(argb & 0xFF), static_cast<uint8_t>(alpha));
    }

  private:
    cairo_surface_t* surface;
};

inline std::string SourcePath(const std::string& relative) {
    return std::string(TMX_SOURCE_DIR) + "/" + relative;
}

inline ::testing::AssertionResult SameColour(const VSTGUI::CColor& a, const VSTGUI::CColor& b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int(a.red) << "," << int(a.green) << "," << int(a.blue) << "," << int(a.alpha)
           << ") vs (" << int(b.red) << "," << int(b.green) << "," << int(b.blue) << ","
           << int(b.alpha) << ")";
}

// The first row of column x where `image` is opaque, or -1.
inline int OpaqueRow(const ReferenceImage& image, int x) {
    for (int y = 0; y < image.Height(); ++y)
        if (image.Pixel(x, y).alpha == 255) return y;
    return -1;
}

// A pixel where one of two images of one size is nearly opaque and the other
// mostly clear; false when there is none.
inline bool DifferingPixel(const ReferenceImage& a, const ReferenceImage& b, int& x, int& y) {
    for (y = 0; y < a.Height() && y < b.Height(); ++y)
        for (x = 0; x < a.Width() && x < b.Width(); ++x)
            if ((a.Pixel(x, y).alpha >= 200 && b.Pixel(x, y).alpha <= 100) ||
                (b.Pixel(x, y).alpha >= 200 && a.Pixel(x, y).alpha <= 100))
                return true;
    return false;
}

// `top` drawn over the opaque `under`.
inline VSTGUI::CColor Over(const VSTGUI::CColor& under, const VSTGUI::CColor& top) {
    const double a = top.alpha / 255.0;
    auto mix = [a](uint8_t u, uint8_t t) {
        return static_cast<uint8_t>(std::lround(t * a + u * (1.0 - a)));
    };
    return VSTGUI::MakeCColor(mix(under.red, top.red), mix(under.green, top.green),
                              mix(under.blue, top.blue));
}

// Equal within `tolerance` per channel (compositing rounds).
inline ::testing::AssertionResult NearColour(const VSTGUI::CColor& a, const VSTGUI::CColor& b,
                                             int tolerance = 3) {
    auto near = [tolerance](int u, int v) { return std::abs(u - v) <= tolerance; };
    if (near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue) &&
        near(a.alpha, b.alpha))
        return ::testing::AssertionSuccess();
    return SameColour(a, b);
}

// The script colour (r, g, b) as drawn opaque.
inline VSTGUI::CColor Opaque(double r, double g, double b) {
    auto byte = [](double v) { return static_cast<uint8_t>(static_cast<int>(v * 255.0 + 0.0001)); };
    return VSTGUI::MakeCColor(byte(r), byte(g), byte(b));
}
