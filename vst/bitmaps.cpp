/*
 * C-callable functions that manage a CBitmap held by a BitmapHandle. Each load first releases the
 * bitmap held so far, then keeps the new one only if both of its sides are positive, and returns 1
 * or 0. Queries and setters answer 0 when the handle holds nothing. Drawing also needs the
 * adapter's current draw context. Releasing goes through forget.
 */
#include "vst/bitmaps.h"

#include "gui/bitmap.h"
#include "platform/platform.h"
#include "vst/vest.h"

#include <cmath>

using VSTGUI::CBitmap;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

// Resets the pointer after forget, so a second release does nothing.
void Release(BitmapHandle* handle) {
    if (handle->bitmap) handle->bitmap->forget();
    handle->bitmap = nullptr;
}

// Keeps the bitmap when it has a size; a missing or undecodable source leaves
// the handle empty.
int32_t Keep(BitmapHandle* handle, CBitmap* bitmap) {
    // A bitmap with no size is dropped with forget, and the handle stays empty.
    if (bitmap && bitmap->getWidth() > 0 && bitmap->getHeight() > 0) {
        handle->bitmap = bitmap;
        return 1;
    }
    if (bitmap) bitmap->forget();
    return 0;
}

CBitmap* Held(BitmapHandle* handle) {
    return handle ? handle->bitmap : nullptr;
}

bool CanDraw(BitmapHandle* handle, CVeST* adapter) {
    return Held(handle) && adapter && adapter->drawContext;
}

// Non-finite sizes give 0, and others are cut toward zero: 31.7 gives 31.
double Whole(double size) {
    return std::isfinite(size) ? std::trunc(size) : 0.0;
}

} // namespace

BitmapHandle* VeSTNewBitmap() {
    return new BitmapHandle();
}

// Returns 0 for a null handle and 1 once it is freed.
int VeSTFreeBitmap(BitmapHandle* handle) {
    if (!handle) return 0;
    Release(handle);
    delete handle;
    return 1;
}

// The path is converted with platform::FileSystemPath before loading.
int32_t VeSTLoadBitmapFile(BitmapHandle* handle, const char* path) {
    if (!handle) return 0;
    Release(handle);
    if (!path) return 0;
    return Keep(handle, CBitmap::createFromFile(platform::FileSystemPath(path).c_str()));
}

int32_t VeSTLoadBitmapNamed(BitmapHandle* handle, const char* name) {
    if (!handle) return 0;
    Release(handle);
    if (!name) return 0;
    return Keep(handle, new CBitmap(name));
}

// There is no pointer to check; the number is passed straight to CBitmap.
int32_t VeSTLoadBitmapResource(BitmapHandle* handle, int32_t number) {
    if (!handle) return 0;
    Release(handle);
    return Keep(handle, new CBitmap(number));
}

double VeSTBitmapWidth(BitmapHandle* handle) {
    CBitmap* bitmap = Held(handle);
    return bitmap ? Whole(bitmap->getWidth()) : 0.0;
}

double VeSTBitmapHeight(BitmapHandle* handle) {
    CBitmap* bitmap = Held(handle);
    return bitmap ? Whole(bitmap->getHeight()) : 0.0;
}

int32_t VeSTBitmapGetTransparentColor(BitmapHandle* handle, int32_t* red, int32_t* green,
                                      int32_t* blue, int32_t* alpha) {
    CBitmap* bitmap = Held(handle);
    if (!bitmap) return 0;
    const VSTGUI::CColor color = bitmap->getTransparentColor();
    if (red) *red = color.red;
    if (green) *green = color.green;
    if (blue) *blue = color.blue;
    if (alpha) *alpha = color.alpha;
    return 1;
}

int32_t VeSTBitmapSetTransparentColor(BitmapHandle* handle, int32_t red, int32_t green,
                                      int32_t blue, int32_t alpha) {
    CBitmap* bitmap = Held(handle);
    if (!bitmap) return 0;
    // Each component is masked to its low 8 bits: 300 becomes 44.
    bitmap->setTransparentColor(
        VSTGUI::MakeCColor(static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                           static_cast<uint8_t>(blue & 0xFF), static_cast<uint8_t>(alpha & 0xFF)));
    return 1;
}

int32_t VeSTBitmapGetFlag(BitmapHandle* handle) {
    CBitmap* bitmap = Held(handle);
    return bitmap ? bitmap->getFlag() : 0;
}

int32_t VeSTBitmapSetFlag(BitmapHandle* handle, int32_t value) {
    CBitmap* bitmap = Held(handle);
    if (!bitmap) return 0;
    // Only the low byte of value is kept as the flag.
    bitmap->setFlag(static_cast<uint8_t>(value & 0xFF));
    return 1;
}

// The rectangle is the destination, and the point is the offset into the bitmap to draw from.
int32_t VeSTDrawBitmap(BitmapHandle* handle, CVeST* adapter, double left, double top, double right,
                       double bottom, double sourceX, double sourceY) {
    if (!CanDraw(handle, adapter)) return 0;
    handle->bitmap->draw(adapter->drawContext, CRect(left, top, right, bottom),
                         CPoint(sourceX, sourceY));
    return 1;
}

int32_t VeSTDrawBitmapAlpha(BitmapHandle* handle, CVeST* adapter, double left, double top,
                            double right, double bottom, double sourceX, double sourceY,
                            int32_t alpha) {
    // Alpha is masked to 8 bits, so 256 draws as 0.
    if (!CanDraw(handle, adapter)) return 0;
    handle->bitmap->drawAlphaBlend(adapter->drawContext, CRect(left, top, right, bottom),
                                   CPoint(sourceX, sourceY), static_cast<uint8_t>(alpha & 0xFF));
    return 1;
}

int32_t VeSTDrawBitmapTransparent(BitmapHandle* handle, CVeST* adapter, double left, double top,
                                  double right, double bottom, double sourceX, double sourceY) {
    // Draws with the bitmap's transparent colour, which the setter above can change.
    if (!CanDraw(handle, adapter)) return 0;
    handle->bitmap->drawTransparent(adapter->drawContext, CRect(left, top, right, bottom),
                                    CPoint(sourceX, sourceY));
    return 1;
}
