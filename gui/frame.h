// CFrame: the root of an editor's views. With a parent window it is a child
// window of its size inside that window, on its own connection to the window
// system; with a null parent it is offscreen, for tests and for rendering an
// editor to a PNG. Either way it paints all its views into an offscreen image
// and, when it has a window, copies that image to the window in one step.
//
// The frame's rectangle places it in the parent window; its views use frame
// pixels, whose origin is the frame's top left corner.
//
// Nothing happens behind the caller's back: idle() reads the window's events,
// hands them to the views and carries out pending repaints. Call it from the
// user-interface thread, often (the editor's idle).
#pragma once

#include "gui/color.h"
#include "gui/view_container.h"
#include "gui/window_owner.h"

#include <memory>

namespace VSTGUI {

namespace backend {
struct Image;
class Window;
} // namespace backend

class CFrame : public CViewContainer, private backend::WindowOwner {
  public:
    // editor is kept for the frame's user and never called by the frame.
    CFrame(const CRect& size, void* parentWindow, void* editor);

    // False when the window or the image could not be made (no window system,
    // bad parent, empty or huge size); such a frame draws nothing and should
    // be forgotten at once. It holds no window-system resources.
    bool isValid() const;
    bool isOffscreen() const { return !window; }

    // Reads pending events, then repaints when something is invalid.
    // Answers true when it painted.
    bool idle();
    // Paints every view now, whether invalid or not.
    void redrawNow();
    bool isDirty() const { return !dirty.isEmpty(); }

    void invalidRect(const CRect& rect) override;
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }

    void* getEditor() const { return editor; }
    // The frame's own window (an X11 Window id as a pointer), null offscreen.
    void* getSystemWindow() const;
    // Readable when window events are waiting (for event loops), -1 offscreen.
    int getEventDescriptor() const;

    // The painted image: pixel at (x, y), false outside; and as a PNG file.
    bool getPixel(int x, int y, CColor& out) const;
    bool writePng(const char* path) const;

  protected:
    ~CFrame() override;

  private:
    void dispatchEvents();
    void paint();
    void firstImageWanted() override;

    void* editor;
    std::unique_ptr<backend::Window> window;
    backend::Image* image = nullptr;
    CRect bounds; // (0, 0, width, height) once valid
    CRect dirty;
    bool painted = false;
    bool painting = false; // a paint is under way (a view's handler may pump messages)
};

} // namespace VSTGUI
