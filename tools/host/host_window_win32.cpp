/*
 * Windows version of the editor host window. Create registers a window class once per process and
 * sizes a captioned window so that its client area matches the editor. It then shows the window
 * and stores the HWND both in the Connection and as the printable id. Closing runs through the
 * message loop: the window procedure destroys the window on WM_CLOSE, and HandleEvents finds it
 * gone after dispatching. SendMouse posts mouse messages to the editor's child window, and these
 * are handled when this thread next dispatches messages.
 */
#include "host_window.h"

#include <windows.h>

#include <cstdint>

namespace tmx::host {

struct HostWindow::Connection {
    HWND window = nullptr;
};

namespace {

const char* const kClassName = "TmxHostWindow";

// Closing destroys the window at once; every other message gets the default handling.
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

// Looks the class up first, so a second Create in the same process reuses it instead of failing on
// a duplicate registration.
bool RegisterHostClass() {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), kClassName, &existing)) return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    return RegisterClassExA(&windowClass) != 0;
}

} // namespace

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, const std::string& title,
                                               std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        *error = "bad editor size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    if (!RegisterHostClass()) {
        *error = "cannot register the window class";
        return nullptr;
    }
    // The outer size that gives a client area of the editor's size.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // The client-sized rectangle is grown by the caption and border of this style; the window is
    // created at that outer size, so a 400x300 editor gets a 400x300 client area.
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExA(0, kClassName, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) {
        *error = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    std::unique_ptr<HostWindow> host(new HostWindow());
    host->x_ = std::make_unique<Connection>();
    host->x_->window = window;
    // Window handles carry 32 significant bits on every Windows.
    host->window_ = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window));
    return host;
}

// IsWindow skips a window that a close already destroyed, so DestroyWindow runs at most once.
HostWindow::~HostWindow() {
    if (x_ && x_->window && IsWindow(x_->window)) DestroyWindow(x_->window);
}

void* HostWindow::ParentForEditor() const {
    return x_->window;
}

bool HostWindow::HandleEvents() {
    MSG message;
    // The null filter dispatches messages for every window of this thread, the editor's included;
    // WM_CLOSE is handled inside this loop.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // open_ only ever goes from true to false.
    open_ = open_ && IsWindow(x_->window);
    return open_;
}

void HostWindow::WaitForEvents(int timeoutMs) {
    if (timeoutMs <= 0) return;
    // Returns when any input is queued for this thread or when the timeout passes; no handles are
    // waited on.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(timeoutMs), QS_ALLINPUT);
}

bool HostWindow::SendMouse(const MouseStep& step) {
    // The editor's window is the first child of this window; when there is none, the editor
    // created no child window.
    HWND editor = GetWindow(x_->window, GW_CHILD);
    if (!editor) return false;
    WPARAM flags = 0;
    if (step.buttons & kMouseShift) flags |= MK_SHIFT;
    if (step.buttons & kMouseControl) flags |= MK_CONTROL;
    UINT message = WM_MOUSEMOVE;
    if (step.kind == MouseStep::kMove) {
        if (step.buttons & kMouseLeft) flags |= MK_LBUTTON;
        if (step.buttons & kMouseMiddle) flags |= MK_MBUTTON;
        if (step.buttons & kMouseRight) flags |= MK_RBUTTON;
    } else {
        const bool press = step.kind == MouseStep::kPress;
        // Same priority as the X11 version: right, then middle, then left.
        if (step.buttons & kMouseRight)
            message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else if (step.buttons & kMouseMiddle)
            message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        else
            message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        // A press reports its own button as held; a release reports it as already up.
        if (press)
            flags |= (message == WM_LBUTTONDOWN   ? MK_LBUTTON
                      : message == WM_MBUTTONDOWN ? MK_MBUTTON
                                                  : MK_RBUTTON);
    }
    // MAKELPARAM keeps the low 16 bits of each coordinate, relative to the editor window's client
    // area.
    const LPARAM where = MAKELPARAM(static_cast<int>(step.x), static_cast<int>(step.y));
    // Posted, not sent, so the editor handles the message during the next HandleEvents; false when
    // the post fails.
    return PostMessageA(editor, message, flags, where) != 0;
}

} // namespace tmx::host
