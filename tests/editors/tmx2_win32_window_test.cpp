// TMX-2's editor in a real Win32 window (Windows, or Wine with a display),
// used through synthesized input (SendInput), as a person's mouse and keyboard
// reach it: the system makes double clicks, capture and focus from it. The
// test drives the idle calls itself, so a press and its release can both
// arrive between two of them. Skipped when no window can be made.
#include "effects/stereo/tmx2_effect.h"
#include "tests/editors/flick_cases.h"
#include "tests/support/fake_host.h"
#include "tests/support/plugin_instance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

using Instance = tmxtest::PluginInstance<tmx2::TSkarvelEffect>;

constexpr int kWidth = 500, kHeight = 400;
constexpr int kThresholdIndex = 0;
constexpr int kChannelProcessingIndex = 7;    // the M/S toggle box's parameter
constexpr int kToggleX = 127, kToggleY = 287; // inside its hit box
int keysAtHost = 0;

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_KEYDOWN) ++keysAtHost;
    return DefWindowProcA(window, message, w, l);
}

class Tmx2Win32Window : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Tmx2TestHost";
        RegisterClassExA(&windowClass);
        const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
        RECT frame{0, 0, kWidth, kHeight};
        AdjustWindowRect(&frame, style, FALSE);
        host = CreateWindowExA(0, "Tmx2TestHost", "TMX-2 test host", style, 0, 0,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        if (!host) GTEST_SKIP() << "no window can be made here (no display)";
        ShowWindow(host, SW_SHOWNORMAL);
        UpdateWindow(host);
        SetForegroundWindow(host);
        SetFocus(host);
        Pump();
        plugin = new Instance(FakeHost::Fresh(), 48000.0f, 512);
        ASSERT_NE(plugin->record, nullptr);
        ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, host), 1);
        editor = GetWindow(host, GW_CHILD);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        delete plugin; // closes the editor
        if (host) DestroyWindow(host);
        Pump();
    }

    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Messages and idle calls as a host's GUI thread makes them (every 10 ms)
    // for about n redraws of the plug-in (30 a second).
    void LetRedraws(int n) {
        const DWORD until = GetTickCount() + 40 * n + 20;
        while (static_cast<LONG>(until - GetTickCount()) > 0) {
            Pump();
            plugin->Dispatch(vst2::effEditIdle);
            Sleep(10);
        }
    }
    // Messages only, with no idle call, for ms milliseconds.
    static void PumpFor(int ms) {
        const DWORD until = GetTickCount() + ms;
        while (static_cast<LONG>(until - GetTickCount()) > 0) {
            Pump();
            Sleep(10);
        }
    }

    static MOUSEINPUT At(int screenX, int screenY, DWORD flags) {
        MOUSEINPUT mouse{};
        mouse.dx = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        mouse.dy = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        mouse.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        return mouse;
    }
    // The pointer to editor pixel x, y; with click, a press and its release
    // in one go (nothing runs between them).
    void Mouse(int x, int y, bool click) {
        const DWORD flags[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
        Send(x, y, flags, click ? 3 : 1);
    }
    // The pointer to editor pixel x, y with each of count button flags (0: a
    // move only), in one go.
    void Send(int x, int y, const DWORD* flags, UINT count) {
        POINT p{x, y};
        ClientToScreen(editor, &p);
        INPUT inputs[3] = {};
        for (UINT i = 0; i < count; ++i) {
            inputs[i].type = INPUT_MOUSE;
            inputs[i].mi = At(p.x, p.y, flags[i]);
        }
        SendInput(count, inputs, sizeof(INPUT));
    }
    void Button(int x, int y, bool down) {
        const DWORD flag = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        Send(x, y, &flag, 1);
    }
    void Key(WORD virtualKey) {
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wVk = virtualKey;
            inputs[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(2, inputs, sizeof(INPUT));
    }
    static int Automations(int index) {
        int count = 0;
        for (const FakeHost::Edit& edit : FakeHost::Get().edits)
            count += edit.opcode == vst2::audioMasterAutomate && edit.index == index;
        return count;
    }
    float Threshold() { return plugin->record->getParameter(plugin->record, kThresholdIndex); }
    std::string ThresholdDisplay() {
        char text[64] = {};
        plugin->Dispatch(vst2::effGetParamDisplay, kThresholdIndex, 0, text);
        return text;
    }
    float ChannelProcessing() {
        return plugin->record->getParameter(plugin->record, kChannelProcessingIndex);
    }

    HWND host = nullptr;
    HWND editor = nullptr;
    Instance* plugin = nullptr;
};

TEST_F(Tmx2Win32Window, ShortClicksAndBothClicksOfADoubleClickCountAndKeysStayWithTheHost) {
    Mouse(kToggleX, kToggleY, false);
    LetRedraws(3);
    float expected = 0.0f;
    for (int i = 0; i < 5; ++i) {
        Mouse(kToggleX, kToggleY, true);
        LetRedraws(3);
        expected = 1.0f - expected;
        EXPECT_EQ(ChannelProcessing(), expected) << "click " << i;
        Sleep(GetDoubleClickTime() + 50); // single clicks, not double ones
    }
    EXPECT_EQ(Automations(kChannelProcessingIndex), 5);

    // The second press of a double click comes as WM_LBUTTONDBLCLK.
    Mouse(kToggleX, kToggleY, true);
    Pump();
    Mouse(kToggleX, kToggleY, true);
    LetRedraws(5);
    EXPECT_EQ(ChannelProcessing(), expected);
    EXPECT_EQ(Automations(kChannelProcessingIndex), 7);

    // Clicks leave the focus with the host: its keys reach it.
    keysAtHost = 0;
    Key(VK_SPACE);
    LetRedraws(1);
    EXPECT_EQ(GetFocus(), host);
    EXPECT_EQ(keysAtHost, 1);
}

// Press on the knob at 0 dB, move 65 pixels left and release: however fast
// the moves come and however soon after the last one the button goes up, the
// threshold ends where the same drag played slowly ends. While the moves
// come, the host handles its messages and (when it idles at all) idles every
// 10 ms, so the release often arrives between two redraws.
TEST_F(Tmx2Win32Window, AFastDragEndsWhereTheSlowDragEnds) {
    constexpr int kStartX = 305, kEndX = 240, kY = 48;
    auto pressOnTheKnobAtZero = [this] {
        plugin->SetParameter(kThresholdIndex, 1.0f);
        Mouse(kStartX, kY, false);
        LetRedraws(3);
        Button(kStartX, kY, true);
        LetRedraws(2);
    };

    pressOnTheKnobAtZero();
    for (int x = kStartX - 5; x >= kEndX; x -= 5) {
        Mouse(x, kY, false);
        LetRedraws(1);
    }
    LetRedraws(2);
    Button(kEndX, kY, false);
    LetRedraws(3);
    const float slow = Threshold();
    EXPECT_EQ(ThresholdDisplay(), "-15.00");

    for (const tmxtest::Flick& flick : tmxtest::kFlicks) {
        pressOnTheKnobAtZero();
        DWORD nextIdle = GetTickCount();
        auto spend = [&](int ms) {
            const DWORD until = GetTickCount() + static_cast<DWORD>(ms);
            do {
                Pump();
                if (flick.idling && static_cast<LONG>(GetTickCount() - nextIdle) >= 0) {
                    plugin->Dispatch(vst2::effEditIdle);
                    nextIdle = GetTickCount() + 10;
                }
                Sleep(1);
            } while (static_cast<LONG>(until - GetTickCount()) > 0);
        };
        int x = kStartX;
        for (int i = 1; i <= flick.moves; ++i) {
            x = kStartX - (kStartX - kEndX) * i / flick.moves;
            Mouse(x, kY, false);
            if (i < flick.moves && flick.gapMs > 0) spend(flick.gapMs);
        }
        if (flick.liftMs > 0) spend(flick.liftMs);
        Button(x, kY, false);
        for (int redraws = 0; redraws < 100 && Threshold() != slow; ++redraws)
            LetRedraws(1);
        LetRedraws(2); // and it stays there
        EXPECT_EQ(Threshold(), slow) << flick.what;
        EXPECT_EQ(ThresholdDisplay(), "-15.00") << flick.what;
    }
}

// With no idle call at all, the window paints the editor when the system asks
// (WM_PAINT): the same picture as an offscreen redraw of another instance.
TEST_F(Tmx2Win32Window, PaintsWithoutIdleCalls) {
    PumpFor(300);
    Instance offscreen(FakeHost::Fresh(), 48000.0f, 512);
    ASSERT_TRUE(offscreen.OpenEditor());
    offscreen.Redraw();
    HDC dc = GetDC(editor);
    ASSERT_NE(dc, nullptr);
    const int points[][2] = {{5, 5}, {60, 48}, {250, 48}, {kToggleX, kToggleY}, {450, 350}};
    int lit = 0; // points the editor does not draw black
    for (const auto& p : points) {
        const COLORREF shown = GetPixel(dc, p[0], p[1]);
        const VSTGUI::CColor drawn = offscreen.Pixel(p[0], p[1]);
        lit += drawn.red + drawn.green + drawn.blue > 60;
        EXPECT_LE(std::abs(int(GetRValue(shown)) - drawn.red), 2) << p[0] << "," << p[1];
        EXPECT_LE(std::abs(int(GetGValue(shown)) - drawn.green), 2) << p[0] << "," << p[1];
        EXPECT_LE(std::abs(int(GetBValue(shown)) - drawn.blue), 2) << p[0] << "," << p[1];
    }
    ReleaseDC(editor, dc);
    EXPECT_GE(lit, 3);
}

} // namespace
