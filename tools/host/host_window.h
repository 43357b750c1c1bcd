// The top-level window a host gives a plug-in's editor, of the editor's size,
// shown before the editor opens in it, closable by the user. On Linux an X11
// window on a connection of its own (closed through WM_DELETE_WINDOW); on
// Windows a Win32 window whose messages this thread dispatches. Only the
// vsthost commands use it, so tmx_host needs no window system.
#pragma once

#include "mouse_script.h"

#include <memory>
#include <string>

namespace tmx::host {

class HostWindow {
  public:
    // Connects to $DISPLAY, creates, names and maps the window and waits for
    // it to be mapped; null with the reason in *error on failure.
    static std::unique_ptr<HostWindow> Create(int width, int height, const std::string& title,
                                              std::string* error);
    ~HostWindow(); // destroys the window and closes the connection
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    unsigned long Id() const { return window_; } // X11 Window id or HWND, for printing
    void* ParentForEditor() const;               // what effEditOpen takes
    // Sends a press, release or move to the editor's own window (the first
    // child of this one), as the window system would; false when there is none.
    bool SendMouse(const MouseStep& step);
    // Handles every pending event of the window; false once it was closed.
    bool HandleEvents();
    // Waits until an event arrives for this connection or timeoutMs passed.
    void WaitForEvents(int timeoutMs);

  private:
    HostWindow() = default;
    struct Connection;
    std::unique_ptr<Connection> x_;
    unsigned long window_ = 0;
    bool open_ = true;
};

} // namespace tmx::host
