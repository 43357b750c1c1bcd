/*
 * Tests the editor side of the VeST adapter as hosted by EditorHarness. They cover the fixed 120 ×
 * 80 editor rect, the drawing calls that work only while the draw hook runs, close and reopen, and
 * the pacing of redraws on idle. They also check mouse and key routing, the font cache that
 * ignores case, truncation of colour components to bytes, an open that fails when no window system
 * answers, and the vendor-specific offscreen snapshot and mouse requests.
 */
#include "gui/font_desc.h"
#include "tests/vst/editor_harness.h"
#include "vst/drawing.h"
#include "vst/offscreen_editor.h"
#include "vst/vest.h"
#include "vst/vest_editor_api.h"

#include <filesystem>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace vst2;

// effEditGetRect hands back a pointer to the rect. While an editor is open, VeSTCreateEditor
// refuses a second one with 0, and the size stays 120 × 80.
TEST_F(EditorHarness, SizeIsFixedAndASecondEditorIsRefused) {
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 80);
    EXPECT_EQ(rect->right, 120);
    EXPECT_EQ(VeSTCreateEditor(adapter, 10, 10), 0);
    int32_t width = 0, height = 0;
    EXPECT_EQ(VeSTGetEditorSize(adapter, &width, &height), 1);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    EXPECT_EQ(record->flags & effFlagsHasEditor, effFlagsHasEditor);
}

// drawContext is set only while the hook runs. Outside it, each drawing call returns 0, no font is
// cached and VeSTGetPoint leaves its outputs alone, so four 7s still sum to 28.
TEST_F(EditorHarness, DrawContextExistsOnlyDuringTheDrawHook) {
    EXPECT_EQ(adapter->drawContext, nullptr);
    bool heldDuringDraw = false;
    ASSERT_TRUE(Paint([&](fixture::DrawingEffect&) { heldDuringDraw = adapter->drawContext; }));
    EXPECT_TRUE(heldDuringDraw);
    EXPECT_EQ(adapter->drawContext, nullptr);
    // Outside a draw the drawing family does nothing.
    EXPECT_EQ(VeSTSetFillColor(adapter, 1, 2, 3, 4), 0);
    EXPECT_EQ(VeSTGetStringWidth(adapter, "abc"), 0.0);
    EXPECT_EQ(VeSTSetFont(adapter, "Arial", 12, 0), 0);
    EXPECT_TRUE(adapter->fontCache.empty());
    int32_t r = 7, g = 7, b = 7, a = 7;
    EXPECT_EQ(VeSTGetPoint(adapter, 1, 1, &r, &g, &b, &a), 0);
    EXPECT_EQ(r + g + b + a, 28);
}

// With the draw entry null, the effect's hook never runs and drawCalls does not change, so Paint
// answers false.
TEST_F(EditorHarness, EmptyDrawEntryDrawsNothing) {
    adapter->callbacks.draw = nullptr;
    EXPECT_FALSE(Paint([](fixture::DrawingEffect&) {}));
    EXPECT_EQ(adapter->drawContext, nullptr);
}

// With lastRedrawClock far in the past, an idle while open would redraw and update the clock. The
// unchanged clock therefore shows that idle did nothing while closed. effEditOpen then gives a
// frame that Paint can draw into again.
TEST_F(EditorHarness, CloseStopsRedrawsAndReopenMakesANewFrame) {
    EXPECT_EQ(VeSTRedraw(adapter), 1);
    Dispatch(effEditClose);
    EXPECT_EQ(VeSTRedraw(adapter), 0);
    EXPECT_EQ(VeSTGetEditor(adapter)->view, nullptr);
    effect->redrawRate = 30;
    effect->lastRedrawClock = -100000;
    Dispatch(effEditIdle); // runs no idle hook while closed
    EXPECT_EQ(effect->lastRedrawClock, -100000);
    ASSERT_EQ(Dispatch(effEditOpen), 1);
    EXPECT_TRUE(Paint([](fixture::DrawingEffect&) {}));
}

TEST_F(EditorHarness, IdlePacesRedrawsAtTheEffectsRate) {
    // A clock far in the past makes the first idle due at once.
    effect->redrawRate = 1; // one a second: the second idle always comes too soon
    effect->lastRedrawClock = -100000;
    const int before = effect->drawCalls;
    Dispatch(effEditIdle);
    EXPECT_EQ(effect->drawCalls, before + 1);
    Dispatch(effEditIdle); // too soon for another
    EXPECT_EQ(effect->drawCalls, before + 1);
}

// The view passes the press position and the button state to the effect, which stores 9 here. A
// mouse up with a null entry is still reported as handled but stores nothing. Keys return 1 both
// through the view and through effEditKeyDown.
TEST_F(EditorHarness, MouseReachesTheEffectAndKeysAreHandled) {
    CVeSTView* view = VeSTGetEditor(adapter)->view;
    VSTGUI::CPoint where(12, 34);
    EXPECT_EQ(view->onMouseDown(where, VSTGUI::kLButton | VSTGUI::kShift),
              VSTGUI::kMouseEventHandled);
    EXPECT_EQ(effect->mouseButtons, 9.0);
    EXPECT_EQ(effect->mouseX, 12.0);
    EXPECT_EQ(effect->redrawRate, 30.0);
    adapter->callbacks.mouseUp = nullptr;
    EXPECT_EQ(view->onMouseUp(where, 0), VSTGUI::kMouseEventHandled);
    EXPECT_EQ(effect->mouseButtons, 9.0); // nothing stored without the entry
    VstKeyCode key{'a', 0, 0};
    EXPECT_EQ(view->onKeyDown(key), 1);
    EXPECT_EQ(Dispatch(effEditKeyDown, 'a', 0, nullptr, 0.0f), 1);
}

// "ARIAL" reuses the "Arial" entry, so three faces are cached in the order they were first asked
// for, including the unknown face. The cached Arial entry has size 0, while the size in force
// after the call with 11 reads 11.
TEST_F(EditorHarness, FontCacheReusesFacesWithoutRegardToCase) {
    int32_t sizeAfter11 = 0;
    ASSERT_TRUE(Paint([&](fixture::DrawingEffect&) {
        VeSTSetFont(adapter, "Courier New", 12, 0);
        VeSTSetFont(adapter, "Arial", 11, 0);
        sizeAfter11 = VeSTGetFontSize(adapter);
        VeSTSetFont(adapter, "ARIAL", 12, 1);
        VeSTSetFont(adapter, "NoSuchFaceAnywhere", 12, 0);
    }));
    EXPECT_EQ(sizeAfter11, 11);
    ASSERT_EQ(adapter->fontCache.size(), 3u);
    EXPECT_STREQ(adapter->fontCache[0]->getName(), "Courier New");
    EXPECT_STREQ(adapter->fontCache[1]->getName(), "Arial");
    EXPECT_EQ(adapter->fontCache[1]->getSize(), 0);
}

// Only the low byte of each component is kept: 300 = 256 + 44 → 44, and -1 → 255. VeSTGetPoint and
// the painted pixel both show this.
TEST_F(EditorHarness, ColourComponentsKeepTheirLowBytes) {
    int32_t r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(Paint([&](fixture::DrawingEffect&) {
        VeSTSetFillColor(adapter, 300, -1, 0, 255);
        VeSTDrawRect(adapter, 0, 0, 10, 10, 1);
        VeSTGetPoint(adapter, 5, 5, &r, &g, &b, &a);
    }));
    EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({44, 255, 0, 255}));
    const VSTGUI::CColor painted = Pixel(5, 5);
    EXPECT_EQ(painted.red, 44);
    EXPECT_EQ(painted.green, 255);
}

// Outside Windows, DISPLAY points at a display with no server. The open then answers 0, leaves no
// view and makes VeSTRedraw answer 0. Afterwards DISPLAY is restored, or unset if it was unset
// before.
TEST(EditorWithoutWindowSystem, OpenAnswersZeroAndLeavesNothing) {
    const char* saved = std::getenv("DISPLAY");
    const std::string previous = saved ? saved : "";
    // On Windows no window has the handle given below.
#if !defined(_WIN32)
    setenv("DISPLAY", ":4711", 1); // no server there
#endif
    FakeHost::Reset();
    AEffect* record = VeSTPluginEntry<fixture::DrawingEffect>(FakeHost::Callback);
    ASSERT_NE(record, nullptr);
    auto* adapter = static_cast<CVeST*>(static_cast<AudioEffect*>(record->object));
    EXPECT_EQ(
        record->dispatcher(record, effEditOpen, 0, 0, reinterpret_cast<void*>(0x400001), 0.0f), 0);
    EXPECT_EQ(VeSTGetEditor(adapter)->view, nullptr);
    EXPECT_EQ(VeSTRedraw(adapter), 0);
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
#if !defined(_WIN32)
    if (saved)
        setenv("DISPLAY", previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
#endif
}

// The snapshot request writes a PNG to the path passed as the pointer argument. The mouse request
// reads {x, y, buttons} as doubles, and a NaN button value stores 0. An unknown mouse subcode such
// as 7, or an unknown vendor code such as 1234, answers 0. A snapshot after effEditClose also
// answers 0.
TEST_F(EditorHarness, OffscreenRequestsSnapshotAndMouse) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "tmx_offscreen_snapshot.png").string();
    std::filesystem::remove(path);
    effect->redrawRate = 0;
    EXPECT_EQ(Dispatch(effVendorSpecific, kOffscreenSnapshot, 0, const_cast<char*>(path.c_str())),
              1);
    EXPECT_TRUE(std::filesystem::exists(path));
    double press[3] = {5, 6, VSTGUI::kLButton};
    EXPECT_EQ(Dispatch(effVendorSpecific, kOffscreenMouse, kOffscreenPress, press), 1);
    EXPECT_EQ(effect->mouseButtons, 1.0);
    EXPECT_EQ(effect->mouseY, 6.0);
    double bad[3] = {1, 1, std::nan("")};
    EXPECT_EQ(Dispatch(effVendorSpecific, kOffscreenMouse, kOffscreenRelease, bad), 1);
    EXPECT_EQ(effect->mouseButtons, 0.0);
    EXPECT_EQ(Dispatch(effVendorSpecific, kOffscreenMouse, 7, press), 0);
    EXPECT_EQ(Dispatch(effVendorSpecific, 1234, 0, press), 0);
    Dispatch(effEditClose);
    EXPECT_EQ(Dispatch(effVendorSpecific, kOffscreenSnapshot, 0, const_cast<char*>(path.c_str())),
              0);
    std::filesystem::remove(path);
}
