// A host that restores a chunk and then writes every parameter back with the
// value it read for it (as hosts do on reload, undo, snapshots and compare),
// either as the float it got or through six significant digits of text: the
// settings, the re-saved chunk and every output sample stay as the chunk
// alone leaves them.
#pragma once

#include "tests/effects/plugin_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace write_back {

// A slider number and the value the editor left it at.
struct Setting {
    int slider;
    double value;
};

// One state of the controls, named for the failure messages.
struct State {
    const char* name;
    std::vector<Setting> settings;
};

enum class HostCopy { kFloat, kText };

// What a host that keeps a value as text ("%g": six significant digits)
// gets back from it.
inline float ThroughText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return static_cast<float>(std::strtod(text, nullptr));
}

// Loud and quiet passages of a sine with a little noise, different on each
// channel, so the detector compresses, lets go and rests.
template <typename Sample> std::vector<std::vector<Sample>> Signal(int channels, size_t frames) {
    std::vector<std::vector<Sample>> audio(static_cast<size_t>(channels));
    uint32_t seed = 12345u;
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
            const double level = (i / 4800) % 3 == 0 ? 0.9 : ((i / 4800) % 3 == 1 ? 0.05 : 0.3);
            const double t = static_cast<double>(i) / 48000.0;
            audio[static_cast<size_t>(c)].push_back(static_cast<Sample>(
                level * (std::sin(2.0 * 3.14159265358979 * (110.0 + 55.0 * c) * t) + 0.1 * noise)));
        }
    return audio;
}

// Both sample paths' output for Signal, in blocks of 512.
struct Output {
    std::vector<std::vector<float>> floats;
    std::vector<std::vector<double>> doubles;
};
template <class Effect> Output Render(PluginHost<Effect>& host) {
    constexpr size_t kFrames = 48000;
    Output out;
    out.floats = Signal<float>(host.effect->numChannels, kFrames);
    out.doubles = Signal<double>(host.effect->numChannels, kFrames);
    host.Process(out.floats);
    host.Process(out.doubles);
    return out;
}

// The chunk an instance saves with the settings made as the editor makes
// them (each slider stored, then the slider hook).
template <class Effect> std::vector<unsigned char> ChunkOf(const State& state) {
    PluginHost<Effect> source;
    for (const Setting& s : state.settings)
        source.effect->sliders[s.slider] = s.value;
    source.effect->OnSlider();
    return source.SaveChunk();
}

template <class Effect> void ExpectWriteBackChangesNothing(const State& state) {
    const std::vector<unsigned char> chunk = ChunkOf<Effect>(state);
    ASSERT_FALSE(chunk.empty()) << state.name;
    PluginHost<Effect> restored;
    ASSERT_EQ(restored.LoadChunk(chunk), static_cast<vst2::intptr>(chunk.size())) << state.name;
    std::vector<std::string> displays; // what the host shows: the setting itself
    for (int i = 0; i < restored.record->numParams; ++i)
        displays.push_back(Text(restored, vst2::effGetParamDisplay, i));
    const Output expected = Render(restored);

    for (HostCopy copy : {HostCopy::kFloat, HostCopy::kText}) {
        const char* how = copy == HostCopy::kFloat ? "as float" : "as text";
        PluginHost<Effect> reloaded;
        ASSERT_EQ(reloaded.LoadChunk(chunk), static_cast<vst2::intptr>(chunk.size()));
        for (int i = 0; i < reloaded.record->numParams; ++i) {
            float value = reloaded.record->getParameter(reloaded.record, i);
            if (copy == HostCopy::kText) value = ThroughText(value);
            reloaded.SetParameter(i, value);
        }
        for (const Setting& s : state.settings)
            EXPECT_EQ(reloaded.effect->sliders[s.slider], static_cast<float>(s.value))
                << state.name << ", " << how << ": slider " << s.slider;
        for (int i = 0; i < reloaded.record->numParams; ++i)
            EXPECT_EQ(Text(reloaded, vst2::effGetParamDisplay, i), displays[static_cast<size_t>(i)])
                << state.name << ", " << how << ": parameter " << i;
        EXPECT_EQ(reloaded.SaveChunk(), chunk) << state.name << ", " << how;
        const Output got = Render(reloaded);
        EXPECT_TRUE(got.floats == expected.floats) << state.name << ", " << how;
        EXPECT_TRUE(got.doubles == expected.doubles) << state.name << ", " << how;
    }
}

// A host write that is not the value read: the slider set to `from` as the
// editor sets it, then `write` from the host, ends at `to` (the nearest
// multiple of the host's step, halves going up).
struct Write {
    int index;
    double from;
    float write;
    double to;
};

template <class Effect, size_t Count>
void ExpectOrdinaryWritesQuantised(const Write (&writes)[Count]) {
    for (const Write& w : writes) {
        PluginHost<Effect> host;
        const int slider = host.effect->sliderDefs[static_cast<size_t>(w.index)].number;
        host.effect->sliders[slider] = w.from;
        host.effect->OnSlider();
        host.SetParameter(w.index, w.write);
        EXPECT_DOUBLE_EQ(host.effect->sliders[slider], w.to)
            << "parameter " << w.index << " at " << w.from << ", write " << w.write;
    }
}

} // namespace write_back
