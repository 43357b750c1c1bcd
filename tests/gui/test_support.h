// Helpers for the kit's tests: an offscreen frame to draw on and pixel
// predicates (PNG bytes made with cairo are in cairo_png.h).
#pragma once

#include "gui/vstgui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace VSTGUI {
inline void PrintTo(const CColor& c, std::ostream* os) {
    *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
        << ")";
}
} // namespace VSTGUI

namespace tmxtest {

using namespace VSTGUI;

const CColor kRed = MakeCColor(255, 0, 0);
const CColor kGreen = MakeCColor(0, 255, 0);
const CColor kBlue = MakeCColor(0, 0, 255);
const CColor kYellow = MakeCColor(255, 255, 0);
const CColor kWhite = kWhiteCColor;
const CColor kBlack = kBlackCColor;

// A view that draws with a function.
class FunctionView : public CView {
  public:
    explicit FunctionView(const CRect& size) : CView(size) {}
    std::function<void(CDrawContext*)> paint;
    void draw(CDrawContext* context) override {
        if (paint) paint(context);
    }
};

// An offscreen frame holding one FunctionView over all of it. paint() clears
// it to white and runs the function in a fresh draw context.
class Canvas {
  public:
    Canvas(int width, int height)
        : frame(new CFrame(CRect(0, 0, width, height), nullptr, nullptr)),
          view(new FunctionView(CRect(0, 0, width, height))) {
        frame->addView(view);
    }
    ~Canvas() { frame->forget(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void paint(std::function<void(CDrawContext*)> draw) {
        view->paint = [draw](CDrawContext* c) {
            const CColor fill = c->getFillColor();
            c->setFillColor(kWhiteCColor);
            c->drawRect(c->getClipRect(), kDrawFilled);
            c->setFillColor(fill);
            draw(c);
        };
        frame->redrawNow();
    }
    CColor at(int x, int y) const {
        CColor c = MakeCColor(1, 2, 3, 4); // sentinel: outside the frame
        frame->getPixel(x, y, c);
        return c;
    }
    // True when the pixel is not (nearly) white: something was drawn there.
    bool ink(int x, int y) const {
        const CColor c = at(x, y);
        return c.red < 200 || c.green < 200 || c.blue < 200;
    }
    // Smallest and largest column and row with ink in r; -1 when none.
    struct Extent {
        int left = -1, right = -1, top = -1, bottom = -1;
        bool any() const { return left >= 0; }
    };
    Extent inkExtent(int left, int top, int right, int bottom) const {
        Extent e;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (ink(x, y)) {
                    if (!e.any()) {
                        e.left = e.right = x;
                        e.top = e.bottom = y;
                    }
                    e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                    e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
                }
        return e;
    }

    CFrame* frame;
    FunctionView* view;
};

} // namespace tmxtest
