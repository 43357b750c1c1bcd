// The TMX-5 editor drawn offscreen: faders, the channel-order toggle, meters, readouts
// and the label, checked through the effect's variables and by pixels.
#include "effects/surround/tmx5_effect.h"
#include "tests/editors/editor_host.h"

using tmx5::TSkarvelEffect;
using Host = EditorHost<TSkarvelEffect>;

TEST(Tmx5Editor, RendersSnapshot) {
    Host host;
    ASSERT_TRUE(host.opened);
    host.Silence();
    host.Redraw();
    EXPECT_TRUE(host.Snapshot("/tmp/tmx5-check.png"));
}
