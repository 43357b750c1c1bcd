// The plug-in's editor: a fixed-size window inside the host's window holding
// one view that covers it. All of it is drawn by the effect's draw hook; the
// view makes the adapter hold the draw context only while that hook runs, and
// turns the kit's mouse and key events into the adapter's callback entries.
#pragma once

#include "gui/view.h"
#include "vst/aeff_gui_editor.h"

#include <cstdint>

class CVeST;
class CVeSTView;

class CVeSTEditor : public AEffGUIEditor {
  public:
    CVeSTEditor(CVeST* owner, int32_t editorWidth, int32_t editorHeight);
    ~CVeSTEditor() override;

    // Answers false, leaving nothing behind, when no frame can be made (for
    // example when no window system can be reached). A null parent gives an
    // offscreen frame.
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    bool isOpen() const override { return frame != nullptr; }

    CVeST* adapter;
    CVeSTView* view = nullptr;
    int32_t width;
    int32_t height;
};

class CVeSTView : public VSTGUI::CView {
  public:
    CVeSTView(const VSTGUI::CRect& area, CVeST* owner);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& key) override;
    int32_t onKeyUp(VstKeyCode& key) override;

    CVeST* adapter;
    VSTGUI::CRect viewRect;
};

// The adapter's editor, or null.
CVeSTEditor* VeSTGetEditor(CVeST* adapter);
