// The binding between the editor kit and the plug-in interface: an editor
// whose window is a kit frame. It attaches itself to its effect when made,
// hands the host its rectangle, and its idle lets the frame read window events
// and carry out pending repaints.
#pragma once

#include "gui/frame.h"
#include "vst/audio_effect.h"

class AEffGUIEditor : public AEffEditor {
  public:
    explicit AEffGUIEditor(AudioEffect* owner);
    ~AEffGUIEditor() override;

    bool getRect(vst2::ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;

    VSTGUI::CFrame* getFrame() const { return frame; }

  protected:
    vst2::ERect rect{};
    VSTGUI::CFrame* frame = nullptr;
};
