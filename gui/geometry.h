// Points and rectangles of the editor kit, in pixels with the origin at the
// top left and y growing downwards. A rectangle is half-open: it covers the
// pixels from left up to (not including) right, and from top up to bottom.
#pragma once

#include <algorithm>

namespace VSTGUI {

using CCoord = double;

struct CPoint {
    CCoord x = 0;
    CCoord y = 0;

    CPoint() = default;
    CPoint(CCoord px, CCoord py) : x(px), y(py) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    CRect() = default;
    CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}

    CCoord width() const { return right - left; }
    CCoord height() const { return bottom - top; }
    CCoord getWidth() const { return width(); }
    CCoord getHeight() const { return height(); }
    // True also for NaN sides, so a broken rectangle draws nothing.
    bool isEmpty() const { return !(right > left && bottom > top); }

    bool pointInside(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    CRect& offset(CCoord dx, CCoord dy) {
        left += dx, right += dx, top += dy, bottom += dy;
        return *this;
    }
    // Intersection; an empty result is returned as is (check isEmpty()).
    CRect intersected(const CRect& o) const {
        return CRect(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                     std::min(bottom, o.bottom));
    }
    // Smallest rectangle holding both; an empty operand is ignored.
    CRect united(const CRect& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        return CRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom));
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

} // namespace VSTGUI
