/*
 * Serves the offscreen requests: it finds the adapter's editor frame and refuses unless the frame
 * exists, is offscreen and ptr is given, then either paints if dirty and writes a PNG, or turns
 * three doubles into a point and button word routed to the frame's mouse handler for that kind.
 */
#include "vst/offscreen_editor.h"

#include "gui/frame.h"
#include "vst/vest_editor.h"

vst2::intptr OffscreenEditorRequest(CVeST* adapter, vst2::int32 code, vst2::intptr value,
                                    void* ptr) {
    CVeSTEditor* editor = VeSTGetEditor(adapter);
    VSTGUI::CFrame* frame = editor ? editor->getFrame() : nullptr;
    if (!frame || !frame->isOffscreen() || !ptr) return 0;
    if (code == kOffscreenSnapshot) {
        if (frame->isDirty()) frame->idle();
        return frame->writePng(static_cast<const char*>(ptr)) ? 1 : 0;
    }
    if (code == kOffscreenMouse) {
        const double* event = static_cast<const double*>(ptr);
        VSTGUI::CPoint where(event[0], event[1]);
        const double word = event[2];
        const VSTGUI::CButtonState buttons =
            word >= 0.0 && word < 65536.0 ? static_cast<VSTGUI::CButtonState>(word) : 0;
        switch (value) {
        case kOffscreenPress:
            frame->onMouseDown(where, buttons);
            return 1;
        case kOffscreenRelease:
            frame->onMouseUp(where, buttons);
            return 1;
        case kOffscreenMove:
            frame->onMouseMoved(where, buttons);
            return 1;
        default:
            // An unknown kind answers 0 without touching the frame.
            return 0;
        }
    }
    return 0;
}
