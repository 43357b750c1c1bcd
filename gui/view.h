// CView: a rectangle of the editor that draws itself and takes mouse and key
// events. Positions are frame pixels. A view that answers kMouseEventHandled
// to a mouse down keeps getting the moves and the release of that press, also
// outside its rectangle, until the release.
#pragma once

#include "gui/base_object.h"
#include "gui/geometry.h"
#include "gui/key_code.h"

#include <cstdint>

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;

// The button word of mouse events: buttons and the modifier keys held.
using CButtonState = int32_t;
enum CButton : int32_t {
    kLButton = 0x02,
    kMButton = 0x04,
    kRButton = 0x08,
    kShift = 0x10,
    kControl = 0x20,
    kAlt = 0x40,
};

enum CMouseEventResult : int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1, // keeps moves and the release coming to this view
    kMouseEventNotHandled = 2,
};

class CView : public CBaseObject {
  public:
    explicit CView(const CRect& size);

    virtual void draw(CDrawContext* context);

    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    // 1 handled, -1 not handled.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    // Asks for a repaint of rect at the frame's next idle; nothing happens
    // while the view is in no frame.
    virtual void invalidRect(const CRect& rect);
    void invalid() { invalidRect(sizeRect); }

    const CRect& getViewSize() const { return sizeRect; }
    void setViewSize(const CRect& newSize);
    virtual bool hitTest(const CPoint& where) const { return sizeRect.pointInside(where); }

    CViewContainer* getParentView() const { return parentContainer; }
    // The frame this view is shown in, or null.
    virtual CFrame* getFrame() const;

  protected:
    ~CView() override = default;

  private:
    friend class CViewContainer;
    CRect sizeRect; // names unlikely to clash with parameters of derived classes
    CViewContainer* parentContainer = nullptr;
};

} // namespace VSTGUI
