/*
 * Holds a container's children in a vector, drawn first to last and hit-tested last to first, so
 * the child added last is on top. mouseDownView ties a press to the child that handled it: moves
 * and the release go to that child until the release clears it, and removeView clears it when that
 * child leaves.
 */
#include "gui/view_container.h"

#include "gui/draw_context.h"

#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& viewSize) : CView(viewSize) {}

CViewContainer::~CViewContainer() {
    // Forgets every child, dropping the references that addView took over.
    removeAll(true);
}

bool CViewContainer::addView(CView* view) {
    // A view already in any container, this one included, is refused, so no view sits in two
    // lists; on false the caller keeps its reference.
    if (!view || view->parentContainer || view == this) return false;
    children.push_back(view);
    view->parentContainer = this;
    // Runs after the parent is set, so the repaint request can travel up to the frame.
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    // Runs while the view is still parented; once the parent is cleared, the request would reach
    // nothing.
    view->invalid();
    children.erase(it);
    view->parentContainer = nullptr;
    if (mouseDownView == view) mouseDownView = nullptr;
    if (withForget) view->forget();
    return true;
}

void CViewContainer::removeAll(bool withForget) {
    while (!children.empty())
        removeView(children.back(), withForget);
}

bool CViewContainer::contains(const CView* view) const {
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(size_t index) const {
    return index < children.size() ? children[index] : nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where) const {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->hitTest(where)) return *it;
    return nullptr;
}

void CViewContainer::draw(CDrawContext* context) {
    if (!context) return;
    const CRect outer = context->getClipRect();
    // A child may add or remove views while drawing; walk a copy.
    const std::vector<CView*> snapshot = children;
    for (CView* child : snapshot) {
        // Skips a child that an earlier child's draw removed.
        if (!contains(child)) continue;
        const CRect clip = outer.intersected(child->getViewSize());
        if (clip.isEmpty()) continue;
        context->setClipRect(clip);
        child->draw(context);
    }
    // Puts back the caller's clip for whatever draws after the container.
    context->setClipRect(outer);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Cleared first, so a press that no child takes leaves no stale target.
    mouseDownView = nullptr;
    CView* target = getViewAt(where);
    if (!target) return kMouseEventNotHandled;
    CMouseEventResult result = target->onMouseDown(where, buttons);
    // The child may have been removed during its own handler.
    if (result == kMouseEventHandled && target->parentContainer == this) mouseDownView = target;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // With no child holding a press, the release goes to the child under the pointer.
    CView* target = mouseDownView ? mouseDownView : getViewAt(where);
    mouseDownView = nullptr;
    return target ? target->onMouseUp(where, buttons) : kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CView* target = mouseDownView ? mouseDownView : getViewAt(where);
    return target ? target->onMouseMoved(where, buttons) : kMouseEventNotHandled;
}

int32_t CViewContainer::onKeyDown(VstKeyCode& keyCode) {
    const std::vector<CView*> snapshot = children;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (contains(*it) && (*it)->onKeyDown(keyCode) == 1) return 1;
    return -1;
}

int32_t CViewContainer::onKeyUp(VstKeyCode& keyCode) {
    const std::vector<CView*> snapshot = children;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (contains(*it) && (*it)->onKeyUp(keyCode) == 1) return 1;
    return -1;
}

} // namespace VSTGUI
