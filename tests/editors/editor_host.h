// One compressor effect hosted in-process as a host would drive it (open,
// sample rate, block size, resume), with its editor open on an offscreen
// frame. Redraw() runs the draw hook once; the mouse is set directly, as the
// view's mouse entries would set it, and is seen by the next redraw.
#pragma once

#include "effects/common/tables/editor_layout.h"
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

    // The pixels of the rectangle [x0, x1) x [y0, y1), row by row.
    std::vector<VSTGUI::CColor> Pixels(int x0, int y0, int x1, int y1) {
        std::vector<VSTGUI::CColor> pixels;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                pixels.push_back(this->Pixel(x, y));
        return pixels;
    }
    // How many pixels of the rectangle differ from `other` (taken with Pixels).
    int CountDiffering(int x0, int y0, int x1, int y1, const std::vector<VSTGUI::CColor>& other) {
        const std::vector<VSTGUI::CColor> now = Pixels(x0, y0, x1, y1);
        int count = 0;
        for (size_t i = 0; i < now.size() && i < other.size(); ++i)
            count += !(now[i] == other[i]);
        return count;
    }

    bool opened = false;
};

// A host value beyond a fader's range: opening and redrawing the editor keeps
// it (value, chunk, host read, derived values, another fader's recomputation),
// draws the knob at the fader's end with a text unlike that of the end value,
// and only a drag of that fader itself replaces it. `index` is the slider's
// parameter, `rowY` its fader's top (x 120, w 200, range ending at `end`).
template <class Effect>
void ExpectOutOfRangeHostValueKept(EditorHost<Effect>& host, int index, int slider, double rowY,
                                   double end, double otherFaderY) {
    Effect& e = *host.effect;
    host.record->setParameter(host.record, index, 1.0f);
    const double hostValue = e.sliders[slider];
    ASSERT_GT(hostValue, end);
    host.Redraw();
    EXPECT_EQ(e.sliders[slider], hostValue);
    EXPECT_EQ(e.sliderCopy[slider], hostValue);
    EXPECT_EQ(e.editor.parametersChanged, 0.0);
    EXPECT_EQ(host.record->getParameter(host.record, index), 1.0f);
    host.Click(200, otherFaderY + 8); // another fader: recomputes everything
    host.Release();
    EXPECT_EQ(e.sliders[slider], hostValue);
    void* chunk = nullptr;
    ASSERT_EQ(host.Dispatch(vst2::effGetChunk, 0, 0, &chunk), 260);
    EXPECT_EQ(static_cast<const float*>(chunk)[slider], static_cast<float>(hostValue));

    const int y0 = static_cast<int>(rowY) - 4, y1 = static_cast<int>(rowY) + 21;
    const auto knobAtHostValue = host.Pixels(120, y0, 320, y1);
    const auto textAtHostValue = host.Pixels(325, y0, 405, y1);
    host.record->setParameter(
        host.record, index,
        static_cast<float>((end - e.sliderDefs[index].minimum) /
                           (e.sliderDefs[index].maximum - e.sliderDefs[index].minimum)));
    ASSERT_EQ(e.sliders[slider], end);
    host.Redraw();
    EXPECT_EQ(host.CountDiffering(120, y0, 320, y1, knobAtHostValue), 0) << "knob at the end";
    EXPECT_GT(host.CountDiffering(325, y0, 405, y1, textAtHostValue), 0) << "the true value's text";

    host.record->setParameter(host.record, index, 1.0f);
    host.Click(130, rowY + 8); // the fader itself, near its start
    host.Release();
    EXPECT_LT(e.sliders[slider], end);
}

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

// A scripted drag on the fader of parameter `index` (top `rowY`, x 120, w 200)
// from x `from` to `to`: the host hears begin-edit, then automate requests for
// that index with the stored values as 0..1 (the last one the value the drag
// left), then end-edit; hovering tells the host nothing.
template <class Effect>
void ExpectDragToldToTheHost(EditorHost<Effect>& host, int index, int slider, double rowY,
                             double from, double to) {
    const SliderDef& def = host.effect->sliderDefs[static_cast<size_t>(index)];
    host.Redraw();
    FakeHost::Get().edits.clear();
    host.Mouse(from, rowY + 8);
    host.Redraw();
    host.Redraw();
    EXPECT_TRUE(FakeHost::Get().edits.empty()) << "hovering tells nothing";
    host.Mouse(from, rowY + 8, 1);
    host.Redraw();
    const double first = host.effect->sliders[slider];
    for (double x = from; x <= to; x += (to - from) / 4.0) {
        host.Mouse(x, rowY + 8, 1);
        host.Redraw();
    }
    const double last = host.effect->sliders[slider];
    host.Release();
    host.Redraw();
    ASSERT_NE(first, last);
    const auto& edits = FakeHost::Get().edits;
    ASSERT_GE(edits.size(), 4u);
    EXPECT_EQ(edits.front().opcode, vst2::audioMasterBeginEdit);
    EXPECT_EQ(edits.back().opcode, vst2::audioMasterEndEdit);
    const auto normalised = [&](double v) {
        return static_cast<float>((v - def.minimum) / (def.maximum - def.minimum));
    };
    EXPECT_FLOAT_EQ(edits[1].value, normalised(first));
    EXPECT_FLOAT_EQ(edits[edits.size() - 2].value, normalised(last));
    for (size_t i = 0; i < edits.size(); ++i) {
        EXPECT_EQ(edits[i].index, index) << i;
        if (i > 0 && i + 1 < edits.size()) {
            EXPECT_EQ(edits[i].opcode, vst2::audioMasterAutomate) << i;
        }
    }
}

// A click on the toggle box of parameter `index` at (x, y): begin-edit, one
// automate with the new value, end-edit.
template <class Effect>
void ExpectToggleToldToTheHost(EditorHost<Effect>& host, int index, int slider, double x,
                               double y) {
    host.Redraw();
    FakeHost::Get().edits.clear();
    host.Click(x, y);
    host.Release();
    const auto& edits = FakeHost::Get().edits;
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].opcode, vst2::audioMasterBeginEdit);
    EXPECT_EQ(edits[1].opcode, vst2::audioMasterAutomate);
    EXPECT_EQ(edits[2].opcode, vst2::audioMasterEndEdit);
    for (const auto& edit : edits)
        EXPECT_EQ(edit.index, index);
    EXPECT_EQ(edits[1].value, static_cast<float>(host.effect->sliders[slider]));
}

// Every widget of `layout` shows its slider's value after a host write, and
// tells the host about that slider's parameter: a drag across each fader,
// then a click on the toggle box.
template <class Effect, class Layout>
void ExpectEveryWidgetToldAsItsSlider(EditorHost<Effect>& host, const Layout& layout) {
    for (int index = 0; index < host.record->numParams; ++index)
        host.record->setParameter(host.record, index, 0.7f);
    for (const tmx::FaderRow& fader : layout.faders)
        EXPECT_EQ(host.effect->sliderCopy[fader.slider], host.effect->sliders[fader.slider])
            << fader.label;
    EXPECT_EQ(host.effect->sliderCopy[layout.toggle.slider],
              host.effect->sliders[layout.toggle.slider]);

    const auto parameterOf = [&](int slider) {
        const auto& defs = host.effect->sliderDefs;
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].number == slider) return static_cast<int>(i);
        return -1;
    };
    for (const tmx::FaderRow& fader : layout.faders) {
        const int index = parameterOf(fader.slider);
        ASSERT_GE(index, 0) << fader.label;
        EXPECT_EQ(host.effect->sliderDefs[static_cast<size_t>(index)].name, fader.label);
        // Up to the middle: inside the host's range for every fader.
        ExpectDragToldToTheHost(host, index, fader.slider, fader.y, fader.x + 10,
                                fader.x + fader.w / 2);
    }
    const tmx::ToggleBoxRow& toggle = layout.toggle;
    ExpectToggleToldToTheHost(host, parameterOf(toggle.slider), toggle.slider, toggle.left + 5,
                              toggle.top + 5);
}

// The editor is placed by its layout table alone: meters with reduction and
// the mode label drawn over a redraw, then the meter layout variables moved
// (columns, readouts, the label's corner, every bar's exponent) and the same
// state redrawn, pixel for pixel the same.
template <class Effect> void ExpectDrawnFromTheLayoutTableAlone(EditorHost<Effect>& host) {
    auto& meters = host.effect->handOver.meters;
    meters.rmsWeight = 0.5;
    for (int c = 0; c < Effect::Channels; ++c) {
        meters.gainDivisor[c] = 1.5 + c;
        meters.rmsPart[c] = 1.0 + 0.25 * c;
    }
    const int width = host.effect->editorWidth, height = host.effect->editorHeight;
    ASSERT_GT(width * height, 0);
    host.Redraw();
    const std::vector<VSTGUI::CColor> before = host.Pixels(0, 0, width, height);

    auto& layout = host.effect->meterLayout;
    layout.meterLeft = 3.0;
    layout.meterTop = 7.0;
    for (auto& x : layout.meterColumnX)
        x = 11.0;
    for (auto& exponent : layout.meterExponent)
        exponent = 2.0;
    for (auto& x : layout.readoutCentreX)
        x = 13.0;
    host.Redraw();
    EXPECT_EQ(host.CountDiffering(0, 0, width, height, before), 0);
}
