// Flat drawing functions over the adapter's draw context, which exists only
// while the editor's view draws. Outside a draw each does nothing and answers
// 0. Colours are four integers 0..255 of which the low 8 bits count.
#pragma once

#include <cstdint>

class CVeST;

int32_t VeSTSetDrawMode(CVeST* adapter, int32_t mode); // 3 anti-aliased, else plain
int32_t VeSTSetFontColor(CVeST* adapter, int32_t red, int32_t green, int32_t blue, int32_t alpha);
int32_t VeSTSetFillColor(CVeST* adapter, int32_t red, int32_t green, int32_t blue, int32_t alpha);
int32_t VeSTSetFrameColor(CVeST* adapter, int32_t red, int32_t green, int32_t blue, int32_t alpha);
double VeSTGetStringWidth(CVeST* adapter, const char* text);
int32_t VeSTGetFontSize(CVeST* adapter);
int32_t VeSTMoveTo(CVeST* adapter, double x, double y);
int32_t VeSTLineTo(CVeST* adapter, double x, double y);
int32_t VeSTDrawArc(CVeST* adapter, double left, double top, double right, double bottom,
                    double startAngle, double endAngle, int32_t style);
int32_t VeSTDrawRect(CVeST* adapter, double left, double top, double right, double bottom,
                     int32_t style);
int32_t VeSTDrawEllipse(CVeST* adapter, double left, double top, double right, double bottom,
                        int32_t style);
int32_t VeSTDrawString(CVeST* adapter, const char* text, double left, double top, double right,
                       double bottom, uint8_t opaque, int32_t alignment);
int32_t VeSTDrawStringAt(CVeST* adapter, const char* text, double x, double y, uint8_t antialias);
int32_t VeSTDrawStringInRect(CVeST* adapter, const char* text, double left, double top,
                             double right, double bottom, int32_t alignment, uint8_t antialias);
int32_t VeSTDrawPoint(CVeST* adapter, double x, double y, int32_t red, int32_t green, int32_t blue,
                      int32_t alpha);
int32_t VeSTGetPoint(CVeST* adapter, double x, double y, int32_t* red, int32_t* green,
                     int32_t* blue, int32_t* alpha);
// Selects a face by name through the adapter's font cache, which keeps one
// description per face (names compared without ASCII case) for its whole life.
int32_t VeSTSetFont(CVeST* adapter, const char* face, int32_t size, int32_t style);
