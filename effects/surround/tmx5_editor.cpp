// The TMX-5 editor: background, fourteen faders, the SMPTE ITU / FILM toggle
// box, six meter columns (total bar, RMS bar, readout) in the column order of
// the channel mode, the channel-order label and the build text, placed by its
// layout table (tmx5_layout.h) and all drawn on every redraw by OnGfx on the
// editor's thread.
//
// Threads: see docs/threads.md. The redraw is the one both editors run
// (RunEditor, effects/common/editor/editor_steps.h).
#include "effects/common/editor/editor_steps.h"
#include "effects/surround/tmx5_effect.h"
#include "effects/surround/tmx5_layout.h"

namespace tmx5 {

// Mode label images 2 "sur1.png" (SMPTE ITU) and 3 "sur2.png" (FILM).
void TSkarvelEffect::OnGfx() {
    tmx::RunEditor(*this, kEditorLayout, Sliders());
}

} // namespace tmx5
