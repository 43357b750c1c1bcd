// Where the gain-reduction readouts of an editor put their ink: each readout
// is drawn alone at a given reduction (the other columns at none, in a fresh
// instance so no hold carries over), and its span is the range of editor
// columns x in the readout band whose pixels differ from a redraw with no
// reduction at all. The band (meterTop + 25 to meterTop + 40) ends above the
// bars, which start at meterTop + 41.
#pragma once

#include "effects/common/editor/widget_logic.h"
#include "tests/editors/editor_host.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

struct InkSpan {
    int left = -1, right = -1; // -1: no ink
};

template <class Effect> class ReadoutInk {
  public:
    using Host = EditorHost<Effect>;
    static constexpr int kColumns = Effect::Channels;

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

    // Whether the first glyph of each readout at no reduction ("0.0") is
    // drawn whole at its top: its top ink row has ink at the glyph's centre
    // column. A round digit cut at the top shows only its two side strokes
    // there. Ink is measured against the band's own background, which is
    // the same along a row, read left of the text.
    bool FirstGlyphTopIsWhole(int column) {
        Host host;
        EXPECT_TRUE(host.opened);
        host.Redraw();
        const auto& layout = host.effect->meterLayout;
        const int top = int(layout.meterTop) + 25, bottom = top + 13; // the text's rectangle
        const int from = int(layout.readoutCentreX[column] + tmx::kReadoutShift) - 8;
        auto ink = [&](int x, int y) { return Differs(host.Pixel(x, y), host.Pixel(from, y), 24); };
        auto inkInColumn = [&](int x) {
            for (int y = top; y <= bottom; ++y)
                if (ink(x, y)) return true;
            return false;
        };
        int left = from + 1;
        while (left < from + 16 && !inkInColumn(left))
            ++left;
        int right = left;
        while (right + 1 < from + 16 && inkInColumn(right + 1))
            ++right;
        const int centre = (left + right) / 2;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (ink(x, y)) return ink(centre, y);
        return false;
    }

  private:
    void Render(int column, double db, std::vector<VSTGUI::CColor>& pixels) {
        Host host;
        EXPECT_TRUE(host.opened);
        auto& meters = host.effect->handOver.meters;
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
    static bool Differs(const VSTGUI::CColor& a, const VSTGUI::CColor& b, int by = 8) {
        return std::abs(a.red - b.red) > by || std::abs(a.green - b.green) > by ||
               std::abs(a.blue - b.blue) > by;
    }

    int width_, top_ = 0, bottom_ = 0;
    std::vector<VSTGUI::CColor> baseline_;
};

// The readouts at rest after heavy compression: `writes` (parameter, value)
// set a low threshold and a high ratio, a second of loud square wave
// compresses, then half a minute of silence lets go. The detector rests a
// hair above no reduction there (a divisor of about 1 + 5e-6), which rounds
// to zero: every readout shows "0.0", ink for ink as an instance that never
// compressed, once the hold has passed.
template <class Effect>
void ExpectReadoutsAtRestAfterCompressionShowZero(
    std::initializer_list<std::pair<int, float>> writes) {
    using Host = EditorHost<Effect>;
    Host rested, fresh;
    ASSERT_TRUE(rested.opened && fresh.opened);
    for (Host* host : {&rested, &fresh})
        for (const auto& w : writes)
            host->record->setParameter(host->record, w.first, w.second);
    const int channels = rested.record->numInputs;
    std::vector<std::vector<double>> loud(static_cast<size_t>(channels),
                                          std::vector<double>(48000));
    for (auto& channel : loud)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = i % 48 < 24 ? 0.9 : -0.9;
    rested.Process(loud);
    rested.Redraw(); // the reduction is held
    for (int i = 0; i < 300; ++i)
        rested.Silence(4800);
    for (int c = 0; c < channels; ++c)
        EXPECT_GT(rested.effect->handOver.meters.gainDivisor[c], 1.0) << "channel " << c;
    for (int i = 0; i <= tmx::kReadoutHoldRedraws + 1; ++i) {
        rested.Redraw();
        fresh.Redraw();
    }
    EXPECT_EQ(rested.effect->GetString(tmx::kReadoutTextId), "0.0");
    const int top = static_cast<int>(rested.effect->meterLayout.meterTop + tmx::kReadoutOffset);
    const int width = rested.effect->editorWidth;
    EXPECT_EQ(rested.CountDiffering(0, top, width, top + 16, fresh.Pixels(0, top, width, top + 16)),
              0);
}
