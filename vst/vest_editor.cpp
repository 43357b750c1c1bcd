/*
 * Builds the plug-in's editor window and forwards its events to the effect through the adapter's
 * callback table. VeSTCreateEditor attaches a CVeSTEditor to the adapter, and open() later makes a
 * frame holding one CVeSTView the size of the editor. The view passes draws, mouse and key events
 * to the matching callback entry and skips any entry that is empty. close() releases the frame and
 * clears both frame and view, so idle and VeSTRedraw do nothing until the editor is opened again.
 */
#include "vst/vest_editor.h"

#include "vst/vest.h"
#include "vst/vest_editor_api.h"

using VSTGUI::CButtonState;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

CVeSTEditor::CVeSTEditor(CVeST* owner, int32_t editorWidth, int32_t editorHeight)
    : AEffGUIEditor(owner), adapter(owner), width(editorWidth), height(editorHeight) {
    rect.top = 0;
    rect.left = 0;
    // rect has 16-bit fields, so the stored size is narrowed here; the frame and view in open()
    // use the full int32 width and height.
    rect.bottom = static_cast<int16_t>(height);
    rect.right = static_cast<int16_t>(width);
}

// A host should close the editor first; if it did not, the window goes now
// rather than outliving the plug-in.
CVeSTEditor::~CVeSTEditor() {
    // close() can run twice: once frame is null, forget is skipped and only the base close runs
    // again.
    close();
}

bool CVeSTEditor::open(void* parentWindow) {
    // Reopening first drops the old frame, so two frames never exist at once.
    if (frame) close();
    const CRect size(0, 0, width, height);
    auto* newFrame = new VSTGUI::CFrame(size, parentWindow, this);
    if (!newFrame->isValid()) {
        // A frame that could not be made is released before the base open runs, so the editor's
        // state is unchanged when this answers false.
        newFrame->forget();
        return false;
    }
    AEffGUIEditor::open(parentWindow);
    frame = newFrame;
    // The view uses the same rectangle as the frame, starting at its origin, so it covers the
    // whole window.
    view = new CVeSTView(size, adapter);
    frame->addView(view);
    return true;
}

void CVeSTEditor::close() {
    if (frame) frame->forget(); // the frame releases its view and its window
    frame = nullptr;
    view = nullptr;
    AEffGUIEditor::close();
}

void CVeSTEditor::idle() {
    // The effect's idle hook runs only while the editor is open, which is when both view and frame
    // are set.
    if (view && frame && adapter && adapter->callbacks.idle) adapter->callbacks.idle(adapter);
    AEffGUIEditor::idle();
}

CVeSTView::CVeSTView(const CRect& area, CVeST* owner)
    : CView(area), adapter(owner), viewRect(area) {}

void CVeSTView::draw(VSTGUI::CDrawContext* context) {
    if (!adapter || !adapter->callbacks.draw) return;
    // drawContext is set only for the length of the hook, so drawing functions called outside a
    // draw find it null.
    adapter->drawContext = context;
    adapter->callbacks.draw(adapter, viewRect.width(), viewRect.height());
    adapter->drawContext = nullptr;
}

CMouseEventResult CVeSTView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (adapter && adapter->callbacks.mouseDown)
        adapter->callbacks.mouseDown(adapter, where.x, where.y, buttons);
    // Answers handled even when the entry is empty, so the event goes no further than this view.
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult CVeSTView::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (adapter && adapter->callbacks.mouseUp)
        adapter->callbacks.mouseUp(adapter, where.x, where.y, buttons);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult CVeSTView::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (adapter && adapter->callbacks.mouseMove)
        adapter->callbacks.mouseMove(adapter, where.x, where.y, buttons);
    return VSTGUI::kMouseEventHandled;
}

int32_t CVeSTView::onKeyDown(VstKeyCode& key) {
    if (adapter && adapter->callbacks.keyDown)
        adapter->callbacks.keyDown(adapter, key.character, key.modifier, key.virt);
    // Answers 1 whether or not the effect has a keyDown hook.
    return 1;
}

int32_t CVeSTView::onKeyUp(VstKeyCode& key) {
    if (adapter && adapter->callbacks.keyUp)
        adapter->callbacks.keyUp(adapter, key.character, key.modifier, key.virt);
    return 1;
}

CVeSTEditor* VeSTGetEditor(CVeST* adapter) {
    // The cast relies on the adapter's editor having been made by VeSTCreateEditor.
    return adapter ? static_cast<CVeSTEditor*>(adapter->getEditor()) : nullptr;
}

int VeSTCreateEditor(CVeST* adapter, int32_t width, int32_t height) {
    // A second call answers 0 and keeps the existing editor. No window is made here; that happens
    // when open() is called.
    if (!adapter || adapter->getEditor()) return 0;
    auto* editor = new CVeSTEditor(adapter, width, height);
    adapter->setEditor(editor);
    return 1;
}

int VeSTGetEditorSize(CVeST* adapter, int32_t* width, int32_t* height) {
    CVeSTEditor* editor = VeSTGetEditor(adapter);
    // On failure the outputs are left untouched. The size is reported even while the window is
    // closed.
    if (!editor || !width || !height) return 0;
    *width = editor->width;
    *height = editor->height;
    return 1;
}

int VeSTRedraw(CVeST* adapter) {
    CVeSTEditor* editor = VeSTGetEditor(adapter);
    if (!editor || !editor->view) return 0;
    // Marks the whole view as needing a draw; the draw hook runs later, when the kit redraws, not
    // during this call.
    editor->view->invalidRect(editor->view->viewRect);
    return 1;
}
