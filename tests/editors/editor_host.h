// One compressor effect hosted in-process as a host would drive it (open,
// sample rate, block size, resume), with its editor open on an offscreen
// frame. Redraw() runs the draw hook once; the mouse is set directly, as the
// view's mouse entries would set it, and is seen by the next redraw.
#pragma once

#include "tests/fixtures/fake_host.h"
#include "vst/entry_point.h"
#include "vst/gui/frame.h"
#include "vst/offscreen_editor.h"
#include "vst/vest_editor.h"
#include "vst/vest_editor_api.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

template <class Effect> class EditorHost {
  public:
    EditorHost() {
        FakeHost::Reset();
        record = VeSTPluginEntry<Effect>(FakeHost::Callback);
        if (!record) return;
        adapter = static_cast<CVeST*>(static_cast<AudioEffect*>(record->object));
        effect = static_cast<Effect*>(VeSTGetEffect(adapter));
        Dispatch(vst2::effOpen);
        Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(vst2::effSetBlockSize, 0, 512);
        Dispatch(vst2::effMainsChanged, 0, 1);
        opened = Dispatch(vst2::effEditOpen) == 1; // no parent window: offscreen
    }
    ~EditorHost() {
        if (!record) return;
        Dispatch(vst2::effEditClose);
        Dispatch(vst2::effClose);
    }
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    vst2::intptr Dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }

    // One redraw.
    void Redraw() {
        VeSTRedraw(adapter);
        Dispatch(vst2::effEditIdle);
    }
    // The mouse the next redraw sees (script bits: 1 left, 4 control, 8 shift).
    void Mouse(double x, double y, double buttons = 0) {
        effect->mouseX = x;
        effect->mouseY = y;
        effect->mouseButtons = buttons;
    }
    // Hover, then press: the press drags or clicks in its redraw.
    void Click(double x, double y, double buttons = 1) {
        Mouse(x, y);
        Redraw();
        Mouse(x, y, buttons);
        Redraw();
    }
    void Release() {
        effect->mouseButtons = 0;
        Redraw();
    }

    // A block of silence through the audio path (the meters' hand-over).
    void Silence(int frames = 512) {
        const int channels = record->numInputs;
        std::vector<std::vector<double>> buffers(channels, std::vector<double>(frames, 0.0));
        std::vector<double*> pointers;
        for (auto& b : buffers)
            pointers.push_back(b.data());
        record->processDoubleReplacing(record, pointers.data(), pointers.data(), frames);
    }

    VSTGUI::CColor Pixel(int x, int y) {
        VSTGUI::CColor color;
        VeSTGetEditor(adapter)->getFrame()->getPixel(x, y, color);
        return color;
    }
    bool Snapshot(const std::string& path) {
        return Dispatch(vst2::effVendorSpecific, kOffscreenSnapshot, 0,
                        const_cast<char*>(path.c_str())) == 1;
    }

    vst2::AEffect* record = nullptr;
    CVeST* adapter = nullptr;
    Effect* effect = nullptr;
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
    // Opaque pixels only (the committed images' backgrounds are opaque).
    VSTGUI::CColor Pixel(int x, int y) const {
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
        return VSTGUI::MakeCColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                                  (argb >> 24) & 0xFF);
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
