// A GoogleTest fixture around one in-process plug-in instance (see
// plugin_instance.h): the instance is made with the fixture, SetUp fails the
// test when the entry point made nothing, and the instance is closed with
// the fixture.
#pragma once

#include "tests/support/plugin_instance.h"

#include <gtest/gtest.h>

namespace tmxtest {

template <class Effect> class PluginFixture : public ::testing::Test {
  protected:
    // Made, not yet opened.
    explicit PluginFixture(vst2::HostCallback host) : plugin(host) {}
    // Made and started.
    PluginFixture(vst2::HostCallback host, float sampleRate, int blockSize)
        : plugin(host, sampleRate, blockSize) {}

    void SetUp() override { ASSERT_NE(record, nullptr); }

    vst2::intptr Dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return plugin.Dispatch(opcode, index, value, ptr, opt);
    }

    PluginInstance<Effect> plugin;
    vst2::AEffect* record = plugin.record;
    CVeST* adapter = plugin.adapter;
    Effect* effect = plugin.effect;
};

} // namespace tmxtest
