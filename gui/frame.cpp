#include "gui/frame.h"

#include "gui/draw_context.h"
#include "gui/platform.h"

#include <cmath>
#include <vector>

namespace VSTGUI {
namespace {

// Pixel count of a side, 0 when it is not a usable size.
int sideLength(CCoord length) {
    if (!(length >= 1 && length <= backend::kMaxImageSide)) return 0;
    return static_cast<int>(std::lround(length));
}

} // namespace

CFrame::CFrame(const CRect& frameSize, void* parentWindow, void* editorPointer)
    : CViewContainer(frameSize), editor(editorPointer) {
    const int width = sideLength(frameSize.width());
    const int height = sideLength(frameSize.height());
    if (width == 0 || height == 0) return;
    if (parentWindow) {
        window = backend::Window::open(parentWindow, static_cast<int>(std::lround(frameSize.left)),
                                       static_cast<int>(std::lround(frameSize.top)), width, height);
        if (!window) return;
    }
    // Black until the views first paint, as an empty window would look.
    image = backend::createImage(width, height, kBlackCColor);
    if (!image) {
        window.reset();
        return;
    }
    bounds = CRect(0, 0, width, height);
    if (window) window->setOwner(this);
}

CFrame::~CFrame() {
    if (window) window->setOwner(nullptr);
    removeAll(true);
    window.reset();
    backend::destroyImage(image);
}

bool CFrame::isValid() const {
    return image != nullptr;
}

void* CFrame::getSystemWindow() const {
    return window ? window->nativeHandle() : nullptr;
}

int CFrame::getEventDescriptor() const {
    return window ? window->eventDescriptor() : -1;
}

void CFrame::invalidRect(const CRect& rect) {
    const CRect clipped = rect.intersected(bounds);
    if (!clipped.isEmpty()) dirty = dirty.united(clipped);
}

bool CFrame::idle() {
    if (!isValid()) return false;
    // Keep this frame alive even if a view's handler drops the last reference.
    remember();
    dispatchEvents();
    const bool paintNow = isDirty();
    if (paintNow) paint();
    forget();
    return paintNow;
}

void CFrame::redrawNow() {
    if (isValid()) paint();
}

void CFrame::dispatchEvents() {
    if (!window) return;
    std::vector<backend::Event> events;
    window->readEvents(events);
    bool exposed = false;
    for (backend::Event& e : events) {
        CPoint where = e.where;
        switch (e.type) {
        case backend::Event::Exposed:
            exposed = true;
            break;
        case backend::Event::MouseDown:
            onMouseDown(where, e.buttons);
            break;
        case backend::Event::MouseUp:
            onMouseUp(where, e.buttons);
            break;
        case backend::Event::MouseMoved:
            onMouseMoved(where, e.buttons);
            break;
        case backend::Event::KeyDown:
            onKeyDown(e.key);
            break;
        case backend::Event::KeyUp:
            onKeyUp(e.key);
            break;
        }
    }
    // The image still holds the last paint, so uncovered parts only need a
    // copy, unless a repaint (which copies too) is due anyway.
    if (!exposed) return;
    if (!painted)
        invalidRect(bounds);
    else if (!isDirty())
        window->present(image);
}

void CFrame::firstImageWanted() {
    if (!painted && isValid()) paint();
}

void CFrame::paint() {
    if (painting) return;
    painting = true;
    // Cleared first, so that views may ask for the next paint while drawing.
    dirty = CRect();
    bool drawn = false;
    {
        CDrawContext context(image);
        if (context.isValid()) {
            context.setClipRect(bounds);
            draw(&context);
            drawn = true;
        }
    }
    painting = false;
    if (!drawn) return;
    painted = true;
    if (window) window->present(image);
}

bool CFrame::getPixel(int x, int y, CColor& out) const {
    return backend::readPixel(image, x, y, out);
}

bool CFrame::writePng(const char* path) const {
    return backend::writePng(image, path);
}

} // namespace VSTGUI
