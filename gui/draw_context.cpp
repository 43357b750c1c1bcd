// The draw context's methods that need no renderer: they read or write the
// state every back end keeps (draw_context_state.h) and read pixels through
// platform.h.
#include "gui/draw_context.h"
#include "gui/draw_context_state.h"
#include "gui/font_desc.h"
#include "gui/platform.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Half-open rectangle of the whole target; a 200 by 100 image gives (0, 0, 200, 100).
CRect DrawContextState::targetBounds() const {
    return CRect(0, 0, backend::imageWidth(target), backend::imageHeight(target));
}

// The intersection cuts a clip that reaches past the target: (-10, -10, 50, 50) on that image
// becomes (0, 0, 50, 50).
void DrawContextState::clipTo(const CRect& sorted) {
    clip = sorted.intersected(targetBounds());
    if (clip.isEmpty()) clip = CRect(); // draws nothing until the next clip
}

int32_t DrawContextState::selectFont(const CFontDesc& chosen, CCoord size, int32_t style) {
    // Takes the first positive of size, the description's size and the current size; size 0 with a
    // description of 14 gives 14.
    CCoord pixels = size > 0 ? size : chosen.getSize() > 0 ? chosen.getSize() : font->getSize();
    // The cap applies to every source, so 5000 becomes 2048.
    pixels = std::min(pixels, kMaxFontSize);
    const int32_t styleBits = style != -1 ? style : chosen.getStyle();
    // The context's own font takes the values; chosen is only read.
    font->setName(chosen.getName());
    font->setSize(pixels);
    font->setStyle(styleBits);
    return styleBits;
}

// The accessors below check state alone and fall back to defaults, while the clip methods need a
// target too.
bool CDrawContext::isValid() const {
    return state && state->target;
}

int32_t CDrawContext::getDrawMode() const {
    return state ? state->drawMode : kCopyMode;
}

void CDrawContext::setFontColor(const CColor& color) {
    if (state) state->fontColor = color;
}
CColor CDrawContext::getFontColor() const {
    return state ? state->fontColor : CColor();
}
void CDrawContext::setFillColor(const CColor& color) {
    if (state) state->fillColor = color;
}
CColor CDrawContext::getFillColor() const {
    return state ? state->fillColor : CColor();
}
void CDrawContext::setFrameColor(const CColor& color) {
    if (state) state->frameColor = color;
}
CColor CDrawContext::getFrameColor() const {
    return state ? state->frameColor : CColor();
}

const CFontDesc* CDrawContext::getFont() const {
    return state ? state->font : nullptr;
}

CCoord CDrawContext::getFontSize() const {
    return state && state->font ? state->font->getSize() : 0;
}

void CDrawContext::moveTo(const CPoint& point) {
    if (state) state->pen = point;
}

CPoint CDrawContext::getPenPosition() const {
    return state ? state->pen : CPoint();
}

// opaque is ignored and text is always smoothed; alignment passes straight through.
void CDrawContext::drawString(const char* text, const CRect& rect, int16_t, int32_t align) {
    drawStringUTF8(text, rect, align, true);
}

CRect CDrawContext::getClipRect() const {
    return isValid() ? state->clip : CRect();
}

void CDrawContext::resetClipRect() {
    if (isValid()) setClipRect(state->targetBounds());
}

CColor CDrawContext::getPoint(const CPoint& point) {
    CColor color = kTransparentCColor;
    // Far-off points and NaN lie outside every image; the conversion to int
    // below needs them gone.
    if (!isValid() || !(std::fabs(point.x) < 1e9 && std::fabs(point.y) < 1e9)) return color;
    // Pending drawing must reach the target first, or the read could see stale pixels.
    flushDrawing();
    // Flooring picks the pixel holding the point: (3.7, 2.2) reads (3, 2), and -0.2 becomes -1,
    // not 0.
    backend::readPixel(state->target, static_cast<int>(std::floor(point.x)),
                       static_cast<int>(std::floor(point.y)), color);
    return color;
}

} // namespace VSTGUI
