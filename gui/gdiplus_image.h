// The GDI+ back end's image, shared by its drawing and window files.
#pragma once

#include "gui/platform.h"

#include <windows.h>
// After windows.h, which it needs.
#include <gdiplus.h>

namespace VSTGUI {
namespace backend {

// Premultiplied 32-bit pixels (0xAARRGGBB, rows top down, no padding) that a
// GDI+ bitmap draws into directly.
struct Image {
    int width = 0;
    int height = 0;
    uint32_t* pixels = nullptr;
    Gdiplus::Bitmap* bitmap = nullptr;
};

// The module that holds the kit's code: the plug-in DLL (or a test program).
HMODULE kitModule();

} // namespace backend
} // namespace VSTGUI
