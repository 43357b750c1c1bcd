// CViewContainer: a view holding child views, which it owns. It draws the
// children in the order they were added (each clipped to its rectangle),
// hands a mouse press to the topmost child under the pointer and keeps the
// following moves and the release for a child that took the press.
#pragma once

#include "gui/view.h"

#include <cstddef>
#include <vector>

namespace VSTGUI {

class CViewContainer : public CView {
  public:
    explicit CViewContainer(const CRect& size);

    // Takes over the caller's reference: the container forgets the view when
    // it is removed or the container goes. False (and the reference is still
    // the caller's) for a null view or one that already has a parent.
    bool addView(CView* view);
    // Removes view; forgets it when withForget, else hands the reference back.
    bool removeView(CView* view, bool withForget = true);
    void removeAll(bool withForget = true);
    size_t getNbViews() const { return children.size(); }
    CView* getView(size_t index) const;
    bool contains(const CView* view) const;
    // Topmost child that takes a press at where, or null.
    CView* getViewAt(const CPoint& where) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // Offered to the children from the topmost down until one handles it.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

  protected:
    ~CViewContainer() override;

  private:
    std::vector<CView*> children;
    CView* mouseDownView = nullptr; // the child that took the current press
};

} // namespace VSTGUI
