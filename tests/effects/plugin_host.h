// Drives one effect through its AEffect, as a host does: entry point, open,
// sample rate, block size, resume, then blocks of audio.
#pragma once

#include "tests/support/fake_host.h"
#include "vst/binding/entry_point.h"
#include "vst/vest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

template <class Effect> class PluginHost {
  public:
    explicit PluginHost(float sampleRate = 48000.0f, int blockSize = 512) {
        record = VeSTPluginEntry<Effect>(FakeHost::Callback);
        if (!record) return;
        effect = static_cast<Effect*>(
            VeSTGetEffect(static_cast<CVeST*>(static_cast<AudioEffect*>(record->object))));
        Dispatch(vst2::effOpen);
        Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
        Dispatch(vst2::effSetBlockSize, 0, blockSize);
        Dispatch(vst2::effMainsChanged, 0, 1);
    }
    ~PluginHost() {
        if (record) Dispatch(vst2::effClose);
    }
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    vst2::intptr Dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    void SetParameter(int index, float value) { record->setParameter(record, index, value); }

    // Runs channels[c] (equal lengths) through the double path in blocks of
    // `block` frames, in place.
    void Process(std::vector<std::vector<double>>& channels, int block = 512) {
        const size_t frames = channels[0].size();
        std::vector<double*> pointers(channels.size());
        for (size_t start = 0; start < frames; start += static_cast<size_t>(block)) {
            const size_t n = std::min(frames - start, static_cast<size_t>(block));
            for (size_t c = 0; c < channels.size(); ++c) pointers[c] = channels[c].data() + start;
            record->processDoubleReplacing(record, pointers.data(), pointers.data(),
                                           static_cast<vst2::int32>(n));
        }
    }
    void ProcessFloat(std::vector<std::vector<float>>& channels, int block = 512) {
        const size_t frames = channels[0].size();
        std::vector<float*> pointers(channels.size());
        for (size_t start = 0; start < frames; start += static_cast<size_t>(block)) {
            const size_t n = std::min(frames - start, static_cast<size_t>(block));
            for (size_t c = 0; c < channels.size(); ++c) pointers[c] = channels[c].data() + start;
            record->processReplacing(record, pointers.data(), pointers.data(),
                                     static_cast<vst2::int32>(n));
        }
    }
    // A block of no frames: the block hook alone (hand-overs are taken).
    void Boundary() {
        double* none[8] = {};
        record->processDoubleReplacing(record, none, none, 0);
    }
    std::vector<unsigned char> SaveChunk() {
        void* data = nullptr;
        const auto size = Dispatch(vst2::effGetChunk, 0, 0, &data);
        if (size <= 0 || !data) return {};
        const auto* bytes = static_cast<const unsigned char*>(data);
        return std::vector<unsigned char>(bytes, bytes + size);
    }
    vst2::intptr LoadChunk(std::vector<unsigned char> bytes) {
        return Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(bytes.size()),
                        bytes.data());
    }

    vst2::AEffect* record = nullptr;
    Effect* effect = nullptr;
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

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

// Largest |sample| from `from` on.
inline double PeakOf(const std::vector<double>& v, size_t from) {
    double peak = 0.0;
    for (size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// Loads a chunk whose output slider holds 1e30 dB and plays a square wave of
// 0.5 on every channel but the first: the slider keeps the restored value,
// every sample stays finite and the make-up gain is at most +20 dB.
template <class Effect> void ExpectFiniteWithOutputFarOutOfRange(int outputSlider) {
    PluginHost<Effect> host;
    std::vector<float> values(65, 0.0f);
    values[0] = kChunkMarker;
    values[static_cast<size_t>(outputSlider)] = 1e30f;
    std::vector<unsigned char> chunk(values.size() * sizeof(float));
    std::memcpy(chunk.data(), values.data(), chunk.size());
    host.LoadChunk(chunk);
    EXPECT_EQ(host.effect->sliders[outputSlider], 1e30f); // kept as restored
    std::vector<std::vector<double>> audio(host.effect->numChannels, Square(4800, 0.5));
    audio[0].assign(4800, 0.0);
    host.Process(audio);
    for (const auto& channel : audio)
        for (double sample : channel) ASSERT_TRUE(std::isfinite(sample));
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
        for (double sample : channel) ASSERT_TRUE(std::isfinite(sample));
}
