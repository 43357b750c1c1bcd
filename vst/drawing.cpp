/*
 * Wraps the adapter's draw context in flat functions: each looks the context up through Context,
 * answers 0 when there is none, and otherwise forwards its arguments as kit points, rectangles and
 * packed colours, answering 1. Every colour passes through Pack, which keeps the low byte of each
 * component. State set by one call (colours, font, draw mode, the pen position from VeSTMoveTo)
 * stays on the context for the calls that follow. VeSTSetFont and ReleaseFontCache share the
 * adapter's fontCache: the first adds one description per new face name, the second releases them
 * all.
 */
#include "vst/drawing.h"

#include "gui/draw_context.h"
#include "gui/font_desc.h"
#include "platform/module_paths.h"
#include "vst/vest.h"
#include "vst/vest_fonts.h"

using VSTGUI::CColor;
using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

// A null adapter and an adapter without a drawContext both give null, so each caller's single
// check covers both cases.
CDrawContext* Context(CVeST* adapter) {
    return adapter ? adapter->drawContext : nullptr;
}

// The low 8 bits of each component: 300 gives 44, -1 gives 255.
CColor Pack(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    // Masking makes the wrap explicit: alpha 256 becomes 0 and red 511 becomes 255.
    return VSTGUI::MakeCColor(static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                              static_cast<uint8_t>(blue & 0xFF),
                              static_cast<uint8_t>(alpha & 0xFF));
}

} // namespace

int32_t VeSTSetDrawMode(CVeST* adapter, int32_t mode) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    // Only the anti-aliasing value selects anti-aliasing; any other mode, including out-of-range
    // numbers, falls back to copy mode.
    context->setDrawMode(mode == VSTGUI::kAntiAliasing ? VSTGUI::kAntiAliasing : VSTGUI::kCopyMode);
    return 1;
}

int32_t VeSTSetFontColor(CVeST* adapter, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->setFontColor(Pack(red, green, blue, alpha));
    return 1;
}

int32_t VeSTSetFillColor(CVeST* adapter, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->setFillColor(Pack(red, green, blue, alpha));
    return 1;
}

int32_t VeSTSetFrameColor(CVeST* adapter, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->setFrameColor(Pack(red, green, blue, alpha));
    return 1;
}

double VeSTGetStringWidth(CVeST* adapter, const char* text) {
    CDrawContext* context = Context(adapter);
    // A null text answers 0.0 without reaching the context, as a missing context does.
    return context && text ? context->getStringWidth(text) : 0.0;
}

int32_t VeSTGetFontSize(CVeST* adapter) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    const double size = context->getFontSize();
    // The size is truncated toward zero, so 12.7 gives 12; a non-positive, NaN or too-large size
    // answers 0, which keeps the cast defined.
    return size > 0.0 && size < 2147483647.0 ? static_cast<int32_t>(size) : 0;
}

int32_t VeSTMoveTo(CVeST* adapter, double x, double y) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    // The point set here is where the next VeSTLineTo starts.
    context->moveTo(CPoint(x, y));
    return 1;
}

int32_t VeSTLineTo(CVeST* adapter, double x, double y) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->lineTo(CPoint(x, y));
    return 1;
}

int32_t VeSTDrawArc(CVeST* adapter, double left, double top, double right, double bottom,
                    double startAngle, double endAngle, int32_t style) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    // The angles are narrowed to float before they reach the context.
    context->drawArc(CRect(left, top, right, bottom), static_cast<float>(startAngle),
                     static_cast<float>(endAngle), style);
    return 1;
}

int32_t VeSTDrawRect(CVeST* adapter, double left, double top, double right, double bottom,
                     int32_t style) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->drawRect(CRect(left, top, right, bottom), style);
    return 1;
}

int32_t VeSTDrawEllipse(CVeST* adapter, double left, double top, double right, double bottom,
                        int32_t style) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->drawEllipse(CRect(left, top, right, bottom), style);
    return 1;
}

int32_t VeSTDrawString(CVeST* adapter, const char* text, double left, double top, double right,
                       double bottom, uint8_t opaque, int32_t alignment) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->drawString(text, CRect(left, top, right, bottom), opaque, alignment);
    return 1;
}

int32_t VeSTDrawStringAt(CVeST* adapter, const char* text, double x, double y, uint8_t antialias) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    // Any nonzero antialias byte counts as true.
    context->drawStringUTF8(text, CPoint(x, y), antialias != 0);
    return 1;
}

int32_t VeSTDrawStringInRect(CVeST* adapter, const char* text, double left, double top,
                             double right, double bottom, int32_t alignment, uint8_t antialias) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->drawStringUTF8(text, CRect(left, top, right, bottom), alignment, antialias != 0);
    return 1;
}

int32_t VeSTDrawPoint(CVeST* adapter, double x, double y, int32_t red, int32_t green, int32_t blue,
                      int32_t alpha) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    context->drawPoint(CPoint(x, y), Pack(red, green, blue, alpha));
    return 1;
}

int32_t VeSTGetPoint(CVeST* adapter, double x, double y, int32_t* red, int32_t* green,
                     int32_t* blue, int32_t* alpha) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    const CColor color = context->getPoint(CPoint(x, y));
    // Each out pointer is optional; null ones are skipped and the others receive components in
    // 0..255.
    if (red) *red = color.red;
    if (green) *green = color.green;
    if (blue) *blue = color.blue;
    if (alpha) *alpha = color.alpha;
    return 1;
}

int32_t VeSTSetFont(CVeST* adapter, const char* face, int32_t size, int32_t style) {
    CDrawContext* context = Context(adapter);
    if (!context) return 0;
    // A null face is treated as an empty name, which gets its own cache entry like any other.
    const std::string name = face ? face : "";
    VSTGUI::CFontDesc* entry = nullptr;
    // Searching from the back finds the newest entry first; since this function adds a name only
    // when none matches, at most one entry can match.
    for (auto it = adapter->fontCache.rbegin(); it != adapter->fontCache.rend(); ++it) {
        if (*it && SameTextNoCase((*it)->getName(), name)) {
            entry = *it;
            break;
        }
    }
    if (!entry) {
        // The description is made with size and style 0; the real size and style go to setFont on
        // each call, so one entry serves every size.
        entry = new VSTGUI::CFontDesc(name.c_str(), 0, 0);
        adapter->fontCache.push_back(entry);
    }
    context->setFont(entry, size, style);
    return 1;
}

void ReleaseFontCache(std::vector<VSTGUI::CFontDesc*>& cache) {
    // Each entry's reference is given up and its slot nulled before the vector is emptied, so a
    // second call finds nothing to release.
    for (VSTGUI::CFontDesc*& font : cache) {
        if (font) font->forget();
        font = nullptr;
    }
    cache.clear();
}
