// The TMX-2 editor: background, nine faders, the M/S toggle box, two meter
// columns, the L/R or M/S label and the build text, placed by its layout
// table (tmx2_layout.h) and all drawn on every redraw by OnGfx on the
// editor's thread.
//
// Threads: see docs/threads.md; as the TMX-5 editor
// (effects/surround/tmx5_editor.cpp).
#include "effects/common/editor/editor_steps.h"
#include "effects/stereo/tmx2_effect.h"
#include "effects/stereo/tmx2_layout.h"

namespace tmx2 {

// Mode label images 2 "lr.png" (Stereo) and 3 "ms.png" (M/S).
void TSkarvelEffect::OnGfx() {
    tmx::RunEditor(*this, kEditorLayout, Sliders());
}

} // namespace tmx2
