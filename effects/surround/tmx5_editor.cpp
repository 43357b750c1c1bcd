// The TMX-5 editor: background, fourteen faders, the SMPTE ITU / FILM toggle
// box, six meter columns (total bar, RMS bar, readout) in the column order of
// the channel mode, the channel-order label and the build text, placed by its
// layout table (tmx5_layout.h) and all drawn on every redraw by OnGfx on the
// editor's thread.
//
// Threads: see docs/threads.md. After a drag or a flip the settings are
// recomputed and published once, after all widgets, as a host write does.
#include "effects/common/editor/editor_steps.h"
#include "effects/surround/tmx5_effect.h"
#include "effects/surround/tmx5_layout.h"
#include "runtime/script_value.h"

namespace tmx5 {

// Mode label images 2 "sur1.png" (SMPTE ITU) and 3 "sur2.png" (FILM).
void TSkarvelEffect::OnGfx() {
    tmx::RunWidgets(*this, kEditorLayout);
    RecomputeAfterEdits();
    const int mode = ScriptTrue(Sliders().OrDefault(kChannelMode)) ? 1 : 0;
    tmx::DrawMeters(*this, kEditorLayout, mode);
    tmx::DrawLabelAndBuildText(*this, kEditorLayout, mode);
}

} // namespace tmx5
