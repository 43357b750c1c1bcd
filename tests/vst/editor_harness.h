// Hosts a DrawingEffect in-process with its editor open on an offscreen frame,
// and runs one paint at a time.
#pragma once

#include "tests/fixtures/drawing_effect.h"
#include "tests/support/fake_host.h"
#include "vst/binding/entry_point.h"
#include "vst/vest.h"
#include "vst/gui/frame.h"
#include "vst/vest_editor.h"
#include "vst/vest_editor_api.h"

#include <gtest/gtest.h>

class EditorHarness : public ::testing::Test {
  protected:
    void SetUp() override {
        FakeHost::Reset();
        record = VeSTPluginEntry<fixture::DrawingEffect>(FakeHost::Callback);
        ASSERT_NE(record, nullptr);
        adapter = static_cast<CVeST*>(static_cast<AudioEffect*>(record->object));
        effect = static_cast<fixture::DrawingEffect*>(VeSTGetEffect(adapter));
        ASSERT_EQ(Dispatch(vst2::effEditOpen), 1); // no parent window: offscreen
    }
    void TearDown() override {
        Dispatch(vst2::effEditClose);
        Dispatch(vst2::effClose);
    }
    vst2::intptr Dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    // Runs the draw hook once with `draw` and answers whether it ran.
    bool Paint(std::function<void(fixture::DrawingEffect&)> draw) {
        effect->draw = std::move(draw);
        const int before = effect->drawCalls;
        VeSTRedraw(adapter);
        Dispatch(vst2::effEditIdle);
        return effect->drawCalls == before + 1;
    }
    VSTGUI::CColor Pixel(int x, int y) {
        VSTGUI::CColor color;
        VeSTGetEditor(adapter)->getFrame()->getPixel(x, y, color);
        return color;
    }

    vst2::AEffect* record = nullptr;
    CVeST* adapter = nullptr;
    fixture::DrawingEffect* effect = nullptr;
};
