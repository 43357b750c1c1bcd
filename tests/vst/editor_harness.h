// Hosts a DrawingEffect in-process with its editor open on an offscreen frame,
// and runs one paint at a time.
#pragma once

#include "tests/fixtures/drawing_effect.h"
#include "tests/support/fake_host.h"
#include "tests/support/plugin_fixture.h"

#include <functional>
#include <utility>

class EditorHarness : public tmxtest::PluginFixture<fixture::DrawingEffect> {
  protected:
    EditorHarness() : PluginFixture(FakeHost::Fresh()) {}
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_TRUE(plugin.OpenEditor()); // no parent window: offscreen
    }
    // Runs the draw hook once with `draw` and answers whether it ran.
    bool Paint(std::function<void(fixture::DrawingEffect&)> draw) {
        effect->draw = std::move(draw);
        const int before = effect->drawCalls;
        plugin.Redraw();
        return effect->drawCalls == before + 1;
    }
    VSTGUI::CColor Pixel(int x, int y) { return plugin.Pixel(x, y); }
};
