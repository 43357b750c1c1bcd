// One effect driven through its AEffect as a host drives it, and the checks
// both effects' tests share.
#pragma once

#include "tests/support/fake_host.h"
#include "tests/support/plugin_instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The effect started at sampleRate with blocks of blockSize, under the fake host.
template <class Effect> class PluginHost : public tmxtest::PluginInstance<Effect> {
  public:
    explicit PluginHost(float sampleRate = 48000.0f, int blockSize = 512)
        : tmxtest::PluginInstance<Effect>(FakeHost::Callback, sampleRate, blockSize) {}
};

// A square wave of the given amplitude: |x| is constant, so the detector's
// levels, and the reduction, are exactly those of the table.
inline std::vector<double> Square(size_t frames, double amplitude, int period = 48) {
    std::vector<double> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = (static_cast<int>(i) % period) < period / 2 ? amplitude : -amplitude;
    return v;
}

// A text request answered into a generous buffer.
template <class Effect>
std::string Text(PluginHost<Effect>& host, vst2::int32 opcode, vst2::int32 index = 0) {
    char buffer[256] = {};
    host.Dispatch(opcode, index, 0, buffer);
    return buffer;
}

inline double Db(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Largest |sample| from `from` on.
inline double PeakOf(const std::vector<double>& v, size_t from) {
    double peak = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// Puts 1e30 dB into the output slider (directly: a chunk holding it is
// refused) and plays a square wave of 0.5 on every channel but the first: the
// slider keeps the value, every sample stays finite and the make-up gain is at
// most +20 dB.
template <class Effect> void ExpectFiniteWithOutputFarOutOfRange(int outputSlider) {
    PluginHost<Effect> host;
    host.effect->sliders[outputSlider] = 1e30f;
    host.effect->OnSlider();
    EXPECT_EQ(host.effect->sliders[outputSlider], 1e30f); // kept
    std::vector<std::vector<double>> audio(host.effect->numChannels, Square(4800, 0.5));
    audio[0].assign(4800, 0.0);
    host.Process(audio);
    for (const auto& channel : audio)
        for (double sample : channel)
            ASSERT_TRUE(std::isfinite(sample));
    EXPECT_NEAR(std::fabs(audio[1][4799]), 0.5 * 10.0, 0.5 * 10.0 * 0.5); // +20 dB at most
}

// Plays the peak path alone ("RMS/Peak Ratio" parameter at 1), then switches
// to the RMS path alone between two RMS updates: every sample stays finite.
template <class Effect> void ExpectFiniteAfterBlendSwitch(vst2::int32 ratioParameter) {
    PluginHost<Effect> host;
    host.SetParameter(ratioParameter, 1.0f);
    std::vector<std::vector<double>> audio(host.effect->numChannels, Square(512 * 8, 0.9));
    host.Process(audio);
    host.SetParameter(ratioParameter, 0.0f);
    audio.assign(host.effect->numChannels, Square(512, 0.9));
    host.Process(audio);
    for (const auto& channel : audio)
        for (double sample : channel)
            ASSERT_TRUE(std::isfinite(sample));
}
