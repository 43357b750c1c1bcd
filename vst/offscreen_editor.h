// Requests a test host makes of an editor opened without a parent window,
// which paints offscreen: save what it shows as a PNG, and feed it mouse
// events. They arrive as the interface's vendor-specific request (opcode 50)
// with one of these codes as the index, and are refused (answer 0) when the
// editor is not open offscreen, so a real host's window is never touched.
#pragma once

#include "vst/vst2_abi.h"

class CVeST;

// ptr: zero-terminated path of the PNG to write. Paints first when needed.
constexpr vst2::int32 kOffscreenSnapshot = vst2::FourCC('T', 'M', 'X', 's');
// value: 0 press, 1 release, 2 move; ptr: three doubles x, y and the kit's
// button word (2 left, 4 middle, 8 right, 16 shift, 32 control, 64 alt).
constexpr vst2::int32 kOffscreenMouse = vst2::FourCC('T', 'M', 'X', 'm');

enum OffscreenMouseKind : vst2::intptr {
    kOffscreenPress = 0,
    kOffscreenRelease = 1,
    kOffscreenMove = 2
};

vst2::intptr OffscreenEditorRequest(CVeST* adapter, vst2::int32 code, vst2::intptr value,
                                    void* ptr);
