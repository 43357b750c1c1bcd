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

    // All of the target; empty without one.
    CRect targetBounds() const;
    // Sets clip to sorted (sides in order) within the target.
    void clipTo(const CRect& sorted);
};

} // namespace VSTGUI
