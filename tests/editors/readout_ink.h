// Where the gain-reduction readouts of an editor put their ink: each readout
// is drawn alone at a given reduction (the other columns at none, in a fresh
// instance so no hold carries over), and its span is the range of editor
// columns x in the readout band whose pixels differ from a redraw with no
// reduction at all. The band (meterTop + 25 to meterTop + 40) ends above the
// bars, which start at meterTop + 41.
#pragma once

#include "tests/editors/editor_host.h"

#include <cmath>
#include <cstdlib>
#include <vector>

struct InkSpan {
    int left = -1, right = -1; // -1: no ink
};

template <class Effect> class ReadoutInk {
  public:
    using Host = EditorHost<Effect>;
    static constexpr int kColumns = Effect::kEffectChannels;

    explicit ReadoutInk(int editorWidth) : width_(editorWidth) { Render(-1, 0.0, baseline_); }

    // The span of column `column`'s readout at `db` (positive) of reduction;
    // columns show channels in their default order.
    InkSpan Span(int column, double db) {
        std::vector<VSTGUI::CColor> pixels;
        Render(column, db, pixels);
        InkSpan span;
        for (int x = 0; x < width_; ++x)
            for (int y = top_; y <= bottom_; ++y) {
                const size_t i = Index(x, y);
                if (Differs(pixels[i], baseline_[i])) {
                    if (span.left < 0) span.left = x;
                    span.right = x;
                    break;
                }
            }
        return span;
    }

  private:
    void Render(int column, double db, std::vector<VSTGUI::CColor>& pixels) {
        Host host;
        EXPECT_TRUE(host.opened);
        auto& meters = host.effect->hand.meters;
        meters.rmsWeight = 0.5;
        for (int c = 0; c < kColumns; ++c) {
            meters.gainDivisor[c] = c == column ? std::pow(10.0, db / 20.0) : 1.0;
            meters.rmsPart[c] = 0.5;
        }
        host.Redraw();
        top_ = int(host.effect->meterLayout.meterTop) + 25;
        bottom_ = top_ + 15;
        pixels.assign(size_t(width_) * size_t(bottom_ + 1), VSTGUI::CColor{});
        for (int y = top_; y <= bottom_; ++y)
            for (int x = 0; x < width_; ++x)
                pixels[Index(x, y)] = host.Pixel(x, y);
    }
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    static bool Differs(const VSTGUI::CColor& a, const VSTGUI::CColor& b) {
        return std::abs(a.red - b.red) > 8 || std::abs(a.green - b.green) > 8 ||
               std::abs(a.blue - b.blue) > 8;
    }

    int width_, top_ = 0, bottom_ = 0;
    std::vector<VSTGUI::CColor> baseline_;
};
