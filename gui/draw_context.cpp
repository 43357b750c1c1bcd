// The draw context's methods that need no renderer: they read or write the
// state every back end keeps (draw_context_state.h).
#include "gui/draw_context.h"
#include "gui/draw_context_state.h"
#include "gui/font_desc.h"

namespace VSTGUI {

int32_t CDrawContext::getDrawMode() const {
    const DrawContextState* s = state();
    return s ? s->drawMode : kCopyMode;
}

void CDrawContext::setFontColor(const CColor& color) {
    if (DrawContextState* s = state()) s->fontColor = color;
}
CColor CDrawContext::getFontColor() const {
    const DrawContextState* s = state();
    return s ? s->fontColor : CColor();
}
void CDrawContext::setFillColor(const CColor& color) {
    if (DrawContextState* s = state()) s->fillColor = color;
}
CColor CDrawContext::getFillColor() const {
    const DrawContextState* s = state();
    return s ? s->fillColor : CColor();
}
void CDrawContext::setFrameColor(const CColor& color) {
    if (DrawContextState* s = state()) s->frameColor = color;
}
CColor CDrawContext::getFrameColor() const {
    const DrawContextState* s = state();
    return s ? s->frameColor : CColor();
}

const CFontDesc* CDrawContext::getFont() const {
    const DrawContextState* s = state();
    return s ? s->font : nullptr;
}

CCoord CDrawContext::getFontSize() const {
    const DrawContextState* s = state();
    return s && s->font ? s->font->getSize() : 0;
}

void CDrawContext::moveTo(const CPoint& point) {
    if (DrawContextState* s = state()) s->pen = point;
}

CPoint CDrawContext::getPenPosition() const {
    const DrawContextState* s = state();
    return s ? s->pen : CPoint();
}

void CDrawContext::drawString(const char* text, const CRect& rect, int16_t, int32_t align) {
    drawStringUTF8(text, rect, align, true);
}

CRect CDrawContext::getClipRect() const {
    return isValid() ? state()->clip : CRect();
}

} // namespace VSTGUI
