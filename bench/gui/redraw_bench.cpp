// One full offscreen redraw of an editor-sized frame: a 590 x 450 background
// bitmap, 30 text strings and 40 filled rectangles, as a compressor editor
// draws on every frame. The target is well under 2 ms.
#include "gui/vstgui.h"
#include "tests/gui/cairo_png.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <vector>

namespace {

using namespace VSTGUI;

constexpr int kWidth = 590;
constexpr int kHeight = 450;

// A background with gradients, so that it is not one flat colour.
std::vector<unsigned char> backgroundPng() {
    return tmxtest::makePng(kWidth, kHeight, [](cairo_t* cr) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.1, 0.1, 0.15);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.3, 0.3, 0.4);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
    });
}

class EditorLikeView : public CView {
  public:
    EditorLikeView() : CView(CRect(0, 0, kWidth, kHeight)) {
        static const std::vector<unsigned char> png = backgroundPng();
        static const EmbeddedResource resource[] = {
            {900, "background", png.data(), unsigned(png.size())}};
        registerEmbeddedResources(resource, 1);
        background = new CBitmap(900);
        arial = new CFontDesc("Arial");
        courier = new CFontDesc("Courier New");
    }
    void draw(CDrawContext* dc) override {
        background->draw(dc, CRect(0, 0, kWidth, kHeight));
        dc->setDrawMode(kAntiAliasing);
        for (int i = 0; i < 40; ++i) { // meters and slider knobs
            dc->setFillColor(MakeCColor(uint8_t(40 + i * 5), 200, uint8_t(255 - i * 5)));
            const double x = 20 + (i % 10) * 55;
            const double y = 250 + (i / 10) * 45;
            dc->drawRect(CRect(x, y, x + 40, y + 30), kDrawFilled);
        }
        char text[32];
        for (int i = 0; i < 30; ++i) { // labels and value readouts
            dc->setFont(i % 3 ? arial : courier, 11 + i % 3, i % 2 ? kBoldFace : 0);
            dc->setFontColor(MakeCColor(230, 230, 230));
            std::snprintf(text, sizeof text, "Threshold %d.%d dB", -i, i % 10);
            const double x = 10 + (i % 3) * 190;
            const double y = 10 + (i / 3) * 22;
            dc->getStringWidth(text);
            dc->drawString(text, CRect(x, y, x + 180, y + 20), 0, i % 3);
        }
    }

  protected:
    ~EditorLikeView() override {
        background->forget();
        arial->forget();
        courier->forget();
    }

  private:
    CBitmap* background;
    CFontDesc* arial;
    CFontDesc* courier;
};

void FullRedraw(benchmark::State& state) {
    CFrame* frame = new CFrame(CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
    frame->addView(new EditorLikeView);
    frame->redrawNow(); // faces and glyphs are cached from here on
    for (auto _ : state)
        frame->redrawNow();
    frame->forget();
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
