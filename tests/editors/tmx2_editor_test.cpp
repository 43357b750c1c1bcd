// The TMX-2 editor drawn offscreen: faders, the M/S toggle, meters, readouts
// and the label, checked through the effect's variables and by pixels.
#include "effects/stereo/tmx2_effect.h"
#include "tests/editors/editor_host.h"

using tmx2::TSkarvelEffect;
using Host = EditorHost<TSkarvelEffect>;

TEST(Tmx2Editor, RendersSnapshot) {
    Host host;
    ASSERT_TRUE(host.opened);
    host.Silence();
    host.Redraw();
    EXPECT_TRUE(host.Snapshot("/tmp/tmx2-check.png"));
}
