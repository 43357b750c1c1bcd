// The top-level X11 window a Linux host gives a plug-in's editor: its own
// connection to the X server, a window of the editor's size that the window
// manager may close (WM_DELETE_WINDOW), mapped before the editor opens in it.
// Only the vsthost commands use it, so tmx_host needs no X11.
#pragma once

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

    unsigned long Id() const { return window_; } // the X11 Window for effEditOpen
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
