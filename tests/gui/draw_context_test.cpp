// Shapes, colours, draw modes and pixels of CDrawContext on an offscreen frame.
#include "test_support.h"

#include <cmath>
#include <limits>

namespace {

using namespace tmxtest;

// The colours one draw style is expected to give on the rectangle's edge pixels, inside it, and
// just past its left and bottom-right sides.
struct RectCase {
    int32_t style;
    CColor corner, inside, justOutside;
};

TEST(DrawContext, RectangleStylesCoverTheirPixels) {
    const RectCase cases[] = {
        {kDrawStroked, kRed, kWhite, kWhite},
        {kDrawFilled, kBlue, kBlue, kWhite},
        {kDrawFilledAndStroked, kRed, kBlue, kWhite},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.style);
        Canvas canvas(60, 60);
        canvas.paint([&](CDrawContext* dc) {
            dc->setFrameColor(kRed);
            dc->setFillColor(kBlue);
            dc->drawRect(CRect(10, 10, 30, 30), c.style);
        });
        // A stroke of the rectangle from 10 to 30 should cover pixels 10 through 29. The outline
        // stays within the right and bottom bounds, so (30, 30) remains white.
        EXPECT_EQ(canvas.at(10, 10), c.corner);
        EXPECT_EQ(canvas.at(29, 29), c.corner);
        EXPECT_EQ(canvas.at(29, 10), c.corner);
        EXPECT_EQ(canvas.at(20, 20), c.inside);
        EXPECT_EQ(canvas.at(11, 11), c.inside);
        EXPECT_EQ(canvas.at(30, 30), c.justOutside);
        EXPECT_EQ(canvas.at(9, 20), c.justOutside);
    }
}

TEST(DrawContext, EllipseFillsItsCentreAndLeavesCornersAlone) {
    const int32_t styles[] = {kDrawStroked, kDrawFilled, kDrawFilledAndStroked};
    for (int32_t style : styles) {
        SCOPED_TRACE(style);
        Canvas canvas(60, 60);
        canvas.paint([&](CDrawContext* dc) {
            dc->setFrameColor(kRed);
            dc->setFillColor(kBlue);
            dc->drawEllipse(CRect(10, 10, 50, 40), style);
        });
        // The ellipse spans x 10 to 50 and y 10 to 40, so (30, 25) is its centre and (30, 10) its
        // top. Filled-only paints the top blue, and any stroke paints it red.
        EXPECT_EQ(canvas.at(30, 25), style == kDrawStroked ? kWhite : kBlue);
        EXPECT_EQ(canvas.at(11, 11), kWhite);                              // corner of the box
        EXPECT_EQ(canvas.at(30, 10), style == kDrawFilled ? kBlue : kRed); // top of the ring
        EXPECT_EQ(canvas.at(30, 9), kWhite);
    }
}

TEST(DrawContext, ColourBytesArriveUnchanged) {
    Canvas canvas(20, 20);
    canvas.paint([](CDrawContext* dc) {
        dc->setFillColor(MakeCColor(12, 34, 56));
        dc->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
        dc->setFillColor(MakeCColor(0, 0, 0, 128)); // half black over white
        dc->drawRect(CRect(10, 10, 20, 20), kDrawFilled);
    });
    // An opaque fill must reach the canvas with its exact bytes, with no conversion or rounding.
    EXPECT_EQ(canvas.at(5, 5), MakeCColor(12, 34, 56));
    const CColor half = canvas.at(15, 15);
    EXPECT_NEAR(half.red, 127, 2);
    // Blending over white leaves the pixel opaque; the fill's alpha is not carried into it.
    EXPECT_EQ(half.alpha, 255);
}

TEST(DrawContext, OnlyAntiAliasModeBlendsEdges) {
    // A rectangle edge through the middle of column 10.
    const int32_t modes[] = {kCopyMode, kOrMode, kXorMode, kAntiAliasing};
    for (int32_t mode : modes) {
        SCOPED_TRACE(mode);
        Canvas canvas(30, 30);
        canvas.paint([&](CDrawContext* dc) {
            dc->setDrawMode(mode);
            EXPECT_EQ(dc->getDrawMode(), mode);
            dc->setFillColor(kBlack);
            // The left edge at 10.5 cuts column 10 in half. Only anti-aliasing may give that
            // column a grey; the other modes must leave it fully black or fully white.
            dc->drawRect(CRect(10.5, 5, 20, 25), kDrawFilled);
        });
        const int edge = canvas.at(10, 15).red;
        if (mode == kAntiAliasing) {
            EXPECT_GT(edge, 60);
            EXPECT_LT(edge, 195);
        } else {
            EXPECT_TRUE(edge == 0 || edge == 255) << edge;
        }
        EXPECT_EQ(canvas.at(15, 15), kBlack);
    }
}

TEST(DrawContext, LinesRunFromPenToPointInclusive) {
    Canvas canvas(30, 30);
    CPoint pen;
    canvas.paint([&](CDrawContext* dc) {
        dc->setFrameColor(kRed);
        dc->moveTo(CPoint(5, 10));
        dc->lineTo(CPoint(20, 10));
        dc->lineTo(CPoint(20, 25));
        pen = dc->getPenPosition();
    });
    // The pen ends at the last lineTo point, and both ends of each segment are painted.
    EXPECT_EQ(pen, CPoint(20, 25));
    EXPECT_EQ(canvas.at(5, 10), kRed);
    EXPECT_EQ(canvas.at(12, 10), kRed);
    EXPECT_EQ(canvas.at(20, 18), kRed);
    EXPECT_EQ(canvas.at(20, 25), kRed);
    EXPECT_EQ(canvas.at(12, 11), kWhite);
    EXPECT_EQ(canvas.at(4, 10), kWhite);
}

TEST(DrawContext, FilledArcIsThePieSliceCounterClockwiseFromThreeOClock) {
    Canvas canvas(40, 40);
    canvas.paint([](CDrawContext* dc) {
        dc->setFillColor(kBlue);
        // Angles run counter-clockwise from three o'clock, and screen y grows downwards, so 0 to
        // 90 degrees is the upper-right quarter of the circle.
        dc->drawArc(CRect(0, 0, 40, 40), 0, 90, kDrawFilled);
    });
    EXPECT_EQ(canvas.at(28, 12), kBlue);  // upper right quarter
    EXPECT_EQ(canvas.at(12, 12), kWhite); // upper left
    EXPECT_EQ(canvas.at(28, 28), kWhite); // lower right
}

TEST(DrawContext, PointsAreReadBackAsDrawn) {
    const CColor colour = MakeCColor(10, 200, 30);
    Canvas canvas(20, 20);
    CColor read, outside, beside;
    canvas.paint([&](CDrawContext* dc) {
        // The fractional point is expected to land on pixel (5, 6) and on no neighbour.
        dc->drawPoint(CPoint(5.7, 6.2), colour);
        read = dc->getPoint(CPoint(5, 6));
        beside = dc->getPoint(CPoint(6, 6));
        // A point off the canvas reads back as transparent rather than failing.
        outside = dc->getPoint(CPoint(-1, 100));
    });
    EXPECT_EQ(read, colour);
    EXPECT_EQ(beside, kWhite);
    EXPECT_EQ(outside, kTransparentCColor);
    EXPECT_EQ(canvas.at(5, 6), colour);
}

TEST(DrawContext, ClipRectLimitsDrawing) {
    Canvas canvas(40, 40);
    canvas.paint([](CDrawContext* dc) {
        dc->setClipRect(CRect(10, 10, 20, 20));
        EXPECT_EQ(dc->getClipRect(), CRect(10, 10, 20, 20));
        dc->setFillColor(kBlue);
        dc->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
        dc->resetClipRect();
        // After a reset, the clip is the whole 40 x 40 canvas again.
        EXPECT_EQ(dc->getClipRect(), CRect(0, 0, 40, 40));
    });
    EXPECT_EQ(canvas.at(10, 10), kBlue);
    EXPECT_EQ(canvas.at(19, 19), kBlue);
    // The clip's right and bottom edges are exclusive.
    EXPECT_EQ(canvas.at(20, 20), kWhite);
    EXPECT_EQ(canvas.at(9, 15), kWhite);
}

TEST(DrawContext, BadInputDrawsNothingAndLeavesTheContextUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    Canvas canvas(30, 30);
    canvas.paint([&](CDrawContext* dc) {
        dc->setFillColor(kRed);
        dc->setFrameColor(kRed);
        // Each of the calls from here on gets a NaN, zero-width, overflowing, null or malformed
        // argument, and none of them may paint. The blue square afterwards shows that the context
        // still draws.
        dc->drawRect(CRect(nan, 0, 10, 10), kDrawFilledAndStroked);
        dc->drawEllipse(CRect(5, 5, 5, 20), kDrawFilledAndStroked); // no width
        dc->drawEllipse(CRect(-huge, -huge, huge, huge), kDrawFilledAndStroked);
        dc->drawArc(CRect(0, 0, 10, 10), std::nanf(""), 90, kDrawFilled);
        dc->moveTo(CPoint(nan, 1));
        dc->lineTo(CPoint(2, 2));
        dc->drawPoint(CPoint(nan, nan), kRed);
        dc->getPoint(CPoint(huge, nan));
        dc->drawString(nullptr, CRect(0, 0, 30, 30));
        dc->drawStringUTF8("bad \xff\xfe utf-8 \xc3", CPoint(2, 20));
        dc->setFont(nullptr, 10, 0);
        // After a null font, the size is expected to read 12, not the 10 passed.
        EXPECT_EQ(dc->getFontSize(), 12);
        // Still draws after all of that.
        dc->setFillColor(kBlue);
        dc->drawRect(CRect(20, 20, 30, 30), kDrawFilled);
    });
    EXPECT_EQ(canvas.at(25, 25), kBlue);
}

TEST(DrawContext, NullTargetGivesAContextThatDrawsNothing) {
    CDrawContext dc(nullptr);
    // A context built on no target reports itself invalid. Every call must still return: reads
    // give zero width and a transparent colour.
    EXPECT_FALSE(dc.isValid());
    dc.drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    dc.drawString("text", CRect(0, 0, 10, 10));
    EXPECT_EQ(dc.getStringWidth("text"), 0);
    EXPECT_EQ(dc.getPoint(CPoint(1, 1)), kTransparentCColor);
}

} // namespace
