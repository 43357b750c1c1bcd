// Win32 back end of the frame's window: a child window of the host's window,
// its window class registered on the plug-in's module, events taken from the
// window procedure, and the painted image copied into it (the image is the
// back buffer, so painting never flickers).
#include "gui/gdiplus_image.h"
#include "gui/view.h"

#include <windowsx.h>

#include <cstdio>
#include <new>
#include <string>

namespace VSTGUI {
namespace backend {
namespace {

int32_t modifierButtons(WPARAM flags) {
    int32_t word = 0;
    if (flags & MK_SHIFT) word |= kShift;
    if (flags & MK_CONTROL) word |= kControl;
    if (GetKeyState(VK_MENU) < 0) word |= kAlt;
    return word;
}

int32_t heldButtons(WPARAM flags) {
    int32_t word = 0;
    if (flags & MK_LBUTTON) word |= kLButton;
    if (flags & MK_MBUTTON) word |= kMButton;
    if (flags & MK_RBUTTON) word |= kRButton;
    return word;
}

VstKeyCode keyCode(WPARAM virtualKey) {
    VstKeyCode key;
    const UINT character = MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7fff;
    if (character > 0 && character < 128) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const char c = static_cast<char>(character);
        key.character = (c >= 'A' && c <= 'Z' && !shift) ? c - 'A' + 'a' : c;
    }
    if (GetKeyState(VK_SHIFT) < 0) key.modifier |= kModifierShift;
    if (GetKeyState(VK_MENU) < 0) key.modifier |= kModifierAlternate;
    if (GetKeyState(VK_CONTROL) < 0) key.modifier |= kModifierControl;
    return key;
}

// Copies image to the device context at the window's origin.
void blit(HDC dc, const Image* image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image->width;
    info.bmiHeader.biHeight = -image->height; // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(image->width), static_cast<DWORD>(image->height),
                      0, 0, 0, static_cast<UINT>(image->height), image->pixels, &info,
                      DIB_RGB_COLORS);
}

class Win32Window : public Window {
  public:
    static const char* className() {
        // Unique per module, so that two plug-ins never share a class.
        static const std::string name = [] {
            char text[64];
            std::snprintf(text, sizeof text, "TmxEditorFrame%p", static_cast<void*>(kitModule()));
            return std::string(text);
        }();
        return name.c_str();
    }

    static bool registerClass() {
        WNDCLASSEXA existing{};
        existing.cbSize = sizeof existing;
        if (GetClassInfoExA(kitModule(), className(), &existing)) return true;
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = kitModule();
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className();
        return RegisterClassExA(&windowClass) != 0;
    }

    bool create(HWND parent, int x, int y, int width, int height) {
        window = CreateWindowExA(0, className(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                                 width, height, parent, nullptr, kitModule(), this);
        return window != nullptr;
    }

    ~Win32Window() override {
        if (!window) return;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
        // With the last window of the class gone the class goes too, so that
        // no class outlives the DLL whose procedure it names (this fails while
        // another editor of this plug-in is open, as it should).
        UnregisterClassA(className(), kitModule());
    }

    void readEvents(std::vector<Event>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }

    void present(const Image* image) override {
        shown = image;
        if (!image || !window) return;
        if (HDC dc = GetDC(window)) {
            blit(dc, image);
            ReleaseDC(window, dc);
        }
        GdiFlush();
    }

    void* nativeHandle() const override { return window; }
    int eventDescriptor() const override { return -1; }
    void setOwner(WindowOwner* newOwner) override { owner = newOwner; }

  private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && self->handle(hwnd, message, w, l)) return 0;
        return DefWindowProcA(hwnd, message, w, l);
    }

    void mouse(Event::Type type, int32_t buttons, LPARAM l) {
        Event e;
        e.type = type;
        e.buttons = buttons;
        e.where = CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        pending.push_back(e);
    }

    // True when the message was handled here.
    bool handle(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
        switch (message) {
        case WM_ERASEBKGND:
            return true; // the copy covers everything
        case WM_PAINT: {
            // Painted from the host's message loop even when no idle call
            // ever comes; later paints show the last image presented.
            if (!shown && owner) owner->firstImageWanted();
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            if (dc && shown) blit(dc, shown);
            EndPaint(hwnd, &paint);
            Event e;
            e.type = Event::Exposed;
            e.area = CRect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                           paint.rcPaint.bottom);
            pending.push_back(e);
            return true;
        }
        // The class asks for double clicks (CS_DBLCLKS), so the second press
        // of one comes as WM_xBUTTONDBLCLK: a press like any other.
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            // Moves and the release keep coming while the button is held,
            // even outside the window. The keyboard focus stays where it was
            // (with the host), so the host's shortcuts keep working.
            SetCapture(hwnd);
            const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
            const bool middle = message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
            const int32_t button = left ? kLButton : middle ? kMButton : kRButton;
            mouse(Event::MouseDown, button | modifierButtons(w), l);
            return true;
        }
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP: {
            const int32_t button = message == WM_LBUTTONUP   ? kLButton
                                   : message == WM_MBUTTONUP ? kMButton
                                                             : kRButton;
            if (heldButtons(w) == 0) ReleaseCapture();
            mouse(Event::MouseUp, button | modifierButtons(w), l);
            return true;
        }
        case WM_MOUSEMOVE:
            mouse(Event::MouseMoved, heldButtons(w) | modifierButtons(w), l);
            return true;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            Event e;
            e.type = message == WM_KEYDOWN ? Event::KeyDown : Event::KeyUp;
            e.key = keyCode(w);
            pending.push_back(e);
            return true;
        }
        default:
            return false;
        }
    }

    HWND window = nullptr;
    const Image* shown = nullptr; // the frame's image, which outlives this window
    WindowOwner* owner = nullptr;
    std::vector<Event> pending;
};

} // namespace

std::unique_ptr<Window> Window::open(void* parent, int x, int y, int width, int height) {
    if (!parent || width < 1 || height < 1 || !IsWindow(static_cast<HWND>(parent))) return nullptr;
    if (!Win32Window::registerClass()) return nullptr;
    std::unique_ptr<Win32Window> window(new (std::nothrow) Win32Window);
    if (!window || !window->create(static_cast<HWND>(parent), x, y, width, height)) return nullptr;
    return window;
}

} // namespace backend
} // namespace VSTGUI
