// What both drawing back ends do with images that needs no renderer: the size
// limits, the look at a PNG's header before any decoder runs, and the reading
// of the premultiplied 0xAARRGGBB pixels both keep their images in (cairo's
// ARGB32, GDI+'s 32bppPARGB). A limit changed here holds for every back end.
#pragma once

#include "gui/color.h"

#include <cstddef>
#include <cstdint>

namespace VSTGUI {
namespace backend {

// The largest image file that is read whole before it is decoded.
constexpr size_t kMaxImageFileBytes = size_t(64) << 20;

// Sides from 1 to kMaxImageSide, at most kMaxImagePixels in all (platform.h).
bool goodImageSize(int64_t width, int64_t height);

// True when data starts as a PNG whose header gives a good size; checked
// before the decoder allocates anything, so that a small file cannot ask for
// a huge image. Null data is no PNG.
bool plausiblePng(const unsigned char* data, size_t size);

// The straight colour of a premultiplied pixel, each component rounded to
// the nearest byte; transparent black when its alpha is 0.
CColor pixelColor(uint32_t argb);

// Copies count pixels, each one of colour key (red, green and blue; alpha
// above 0) made fully transparent and every other one copied bit for bit.
void copyKeyedOut(const uint32_t* from, uint32_t* to, size_t count, const CColor& key);

} // namespace backend
} // namespace VSTGUI
