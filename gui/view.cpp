/*
 * Default CView behaviour: draws nothing, declines every mouse and key event, and routes repaint
 * requests and frame lookups through the parent container, so a view with no parent does neither.
 */
#include "gui/view.h"

#include "gui/view_container.h"

namespace VSTGUI {

CView::CView(const CRect& viewSize) : sizeRect(viewSize) {}

void CView::draw(CDrawContext*) {}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
int32_t CView::onKeyDown(VstKeyCode&) {
    return -1;
}
int32_t CView::onKeyUp(VstKeyCode&) {
    return -1;
}

void CView::invalidRect(const CRect& rect) {
    if (parentContainer) parentContainer->invalidRect(rect);
}

void CView::setViewSize(const CRect& newSize) {
    // Invalidates the old rectangle and then the new one, so both the area the view leaves and the
    // area it now covers get repainted.
    invalid();
    sizeRect = newSize;
    invalid();
}

CFrame* CView::getFrame() const {
    return parentContainer ? parentContainer->getFrame() : nullptr;
}

} // namespace VSTGUI
