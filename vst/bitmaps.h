// Bitmap handles: a small holder of one kit bitmap (or of nothing), with the
// functions that load, measure and draw it. Every function answers 0 for a
// null handle, and all but the loaders and VeSTFreeBitmap also for an empty one.
#pragma once

#include <cstdint>

class CVeST;
namespace VSTGUI {
class CBitmap;
}

struct BitmapHandle {
    VSTGUI::CBitmap* bitmap = nullptr; // one counted reference, owned
};

BitmapHandle* VeSTNewBitmap();
int VeSTFreeBitmap(BitmapHandle* handle);
int32_t VeSTLoadBitmapFile(BitmapHandle* handle, const char* path);
int32_t VeSTLoadBitmapNamed(BitmapHandle* handle, const char* name);
int32_t VeSTLoadBitmapResource(BitmapHandle* handle, int32_t number);
double VeSTBitmapWidth(BitmapHandle* handle);
double VeSTBitmapHeight(BitmapHandle* handle);
int32_t VeSTBitmapGetTransparentColor(BitmapHandle* handle, int32_t* red, int32_t* green,
                                      int32_t* blue, int32_t* alpha);
int32_t VeSTBitmapSetTransparentColor(BitmapHandle* handle, int32_t red, int32_t green,
                                      int32_t blue, int32_t alpha);
int32_t VeSTBitmapGetFlag(BitmapHandle* handle);
int32_t VeSTBitmapSetFlag(BitmapHandle* handle, int32_t value);
int32_t VeSTDrawBitmap(BitmapHandle* handle, CVeST* adapter, double left, double top, double right,
                       double bottom, double sourceX, double sourceY);
int32_t VeSTDrawBitmapAlpha(BitmapHandle* handle, CVeST* adapter, double left, double top,
                            double right, double bottom, double sourceX, double sourceY,
                            int32_t alpha);
int32_t VeSTDrawBitmapTransparent(BitmapHandle* handle, CVeST* adapter, double left, double top,
                                  double right, double bottom, double sourceX, double sourceY);
