// CDrawContext: what a view draws with during a paint. The frame makes one
// for each paint, so a context lives only for one draw; it starts in plain
// (aliased) mode with the default font (Arial, 12 px), black text, white
// fill and a black frame colour. Coordinates are frame pixels.
//
// Pixel rules (half-open rectangles, see geometry.h):
// - a filled rectangle covers its pixels exactly; an outline is the one-pixel
//   ring just inside the rectangle; lines join the centres of the pixels at
//   their end points.
// - arc angles are in degrees, 0 at three o'clock, counter-clockwise on screen;
//   a filled arc is the pie slice.
// - text is one line, never wrapped; at a point, the point is the left end of
//   the baseline; in a rectangle it is centred vertically and clipped.
// - invalid input (null text, broken UTF-8, empty or NaN rectangles, sizes of
//   0) draws nothing or falls back to something defined, and never leaves the
//   context unusable.
//
// The methods are implemented by the back end (one per renderer).
#pragma once

#include "gui/color.h"
#include "gui/font_desc.h"
#include "gui/geometry.h"

#include <cstdint>

namespace VSTGUI {

struct DrawContextState;

namespace backend {
struct Image;
}

enum CDrawMode : int32_t {
    kCopyMode = 0,
    kOrMode = 1,
    kXorMode = 2,
    kAntiAliasing = 3, // the only mode that smooths edges; all others draw plain
};

enum CDrawStyle : int32_t {
    kDrawStroked = 0,          // outline in the frame colour
    kDrawFilled = 1,           // filled with the fill colour
    kDrawFilledAndStroked = 2, // both
};

enum CHoriTxtAlign : int32_t {
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

class CDrawContext {
  public:
    // Draws into target, which must outlive the context. A null or broken
    // target gives a context that draws nothing (isValid() false).
    explicit CDrawContext(backend::Image* target);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    bool isValid() const;

    void setDrawMode(int32_t mode);
    int32_t getDrawMode() const;

    void setFontColor(const CColor& color);
    CColor getFontColor() const;
    void setFillColor(const CColor& color);
    CColor getFillColor() const;
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const;

    // Selects the face of font at size pixels (when size > 0, else the
    // description's size, else the current size) and with the style bits
    // (when style != -1, else the description's style). The description
    // itself is not changed. A null font changes nothing.
    void setFont(const CFontDesc* font, CCoord size = 0, int32_t style = -1);
    // The context's own description of the current font (owned by the context).
    const CFontDesc* getFont() const;
    CCoord getFontSize() const;
    // Advance width of UTF-8 text in the current font; 0 for null text.
    CCoord getStringWidth(const char* utf8);

    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point); // and moves the pen there
    CPoint getPenPosition() const;

    void drawRect(const CRect& rect, int32_t style = kDrawStroked);
    void drawEllipse(const CRect& rect, int32_t style = kDrawStroked);
    void drawArc(const CRect& rect, float startAngle, float endAngle, int32_t style = kDrawStroked);

    // One line of text in the font colour, aligned in rect and clipped to it.
    // opaque is accepted and has no effect. Text is always smoothed here.
    void drawString(const char* text, const CRect& rect, int16_t opaque = 0,
                    int32_t align = kCenterText);
    void drawStringUTF8(const char* text, const CPoint& baselineStart, bool antialias = true);
    void drawStringUTF8(const char* text, const CRect& rect, int32_t align = kCenterText,
                        bool antialias = true);

    // Sets the pixel that holds point (blended when color is not opaque).
    void drawPoint(const CPoint& point, const CColor& color);
    // The pixel that is there now; transparent black outside the target.
    CColor getPoint(const CPoint& point);

    // Drawing is limited to rect (within the target) until the next call.
    void setClipRect(const CRect& rect);
    void resetClipRect();
    CRect getClipRect() const;

    // For CBitmap: puts the part of image that starts at source, of dest's
    // size, into dest unscaled, with alpha 255 opaque.
    void drawImage(const backend::Image* image, const CRect& dest, const CPoint& source,
                   uint8_t alpha = 255);

  private:
    // The back end's: what was drawn so far reaches the target's pixels.
    void flushDrawing();

    struct Impl; // the back end's: a DrawContextState and its renderer
    Impl* impl;
    DrawContextState* state; // impl, seen as the state every back end keeps
};

} // namespace VSTGUI
