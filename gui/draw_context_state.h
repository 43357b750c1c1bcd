// What a draw context keeps whichever renderer draws it: its target, the draw
// mode, the three colours, the current font, the pen and the clip. Each back
// end's CDrawContext::Impl derives from it; the methods that only read or
// write it are written once, in draw_context.cpp.
#pragma once

#include "gui/draw_context.h"

namespace VSTGUI {

struct DrawContextState {
    backend::Image* target = nullptr; // null: the context draws nothing
    int32_t drawMode = kCopyMode;
    CColor fontColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CFontDesc* font = nullptr; // the current font, owned
    CPoint pen;
    CRect clip;

    static constexpr CCoord kDefaultFontSize = 12; // of the font a context starts with
    static constexpr CCoord kMaxFontSize = 2048;

    // All of the target; empty without one.
    CRect targetBounds() const;
    // Sets clip to sorted (sides in order) within the target.
    void clipTo(const CRect& sorted);
    // Makes the current font chosen's face at size pixels (when size > 0, else
    // its size, else the current size; at most kMaxFontSize) with the style
    // bits (style unless -1, else its own), and answers those bits. Needs a
    // current font.
    int32_t selectFont(const CFontDesc& chosen, CCoord size, int32_t style);
};

} // namespace VSTGUI
