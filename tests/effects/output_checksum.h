// Fixed test signals and a checksum of what a plug-in makes of them: any
// change of one output sample (of its bits) changes the checksum. Used to
// hold every code path of the audio path to the output recorded once.
#pragma once

#include "effects/common/dsp/simd_path.h"
#include "tests/effects/block_write.h"
#include "tests/effects/plugin_host.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace checksum {

// FNV-1a over the bits of every sample, channel by channel; every NaN counts
// as one value (its payload is the processor's choice, not the compressor's).
class Fnv {
  public:
    void Add(uint64_t bits) {
        for (int b = 0; b < 8; ++b) {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    void Add(double v) {
        uint64_t bits = 0x7ff8000000000000ull;
        if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(float v) {
        uint32_t bits = 0x7fc00000u;
        if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    uint64_t hash = 14695981039346656037ull;
};

// A deterministic pseudo-random sequence in [-1, 1).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }

  private:
    uint32_t state;
};

// One channel of the programme: passages that drive each part of the
// detector (loud and quiet noise, a swept sine, bursts between silences
// that open and shut the gate, steps beyond the table, a subnormal tail),
// different on every channel.
inline constexpr double kPi = 3.14159265358979323846;

std::vector<double> Programme(int channel, size_t frames) {
    std::vector<double> v(frames);
    Noise noise(static_cast<uint32_t>(channel) + 7u);
    const double gain = 0.3 + 0.15 * channel;
    for (size_t i = 0; i < frames; ++i) {
        const size_t passage = (i / 6000) % 8;
        const double t = static_cast<double>(i) / 48000.0;
        double x = 0.0;
        switch (passage) {
        case 0:
            x = gain * noise.Next();
            break;
        case 1:
            x = 0.01 * noise.Next();
            break;
        case 2:
            x = gain * std::sin(2.0 * kPi * (40.0 + 900.0 * t * (channel + 1)) * t);
            break;
        case 3:
            x = ((i / 700) % 3 == 0) ? gain * 1.5 * noise.Next() : 0.0;
            break;
        case 4: // spikes, the largest far beyond any table and the float range's end
            x = (i % 500 < 3) ? 4.0 * (channel + 1) : 1e-3 * noise.Next();
            if (i % 6000 == 4000) x = 3e38;
            break;
        case 5:
            x = ((i / 240) % 2 ? 1.0 : -1.0) * (0.05 + 0.9 * ((i / 960) % 5) / 4.0);
            break;
        case 6:
            x = 1e-310 * noise.Next();
            break; // subnormal
        default:
            x = (i % 1000 < 500) ? 0.0 : gain * 2.0 * noise.Next();
            break;
        }
        v[i] = x;
    }
    return v;
}

// Host blocks of changing size, a zero-frame call among them.
inline std::vector<int> BlockSizes() {
    return {512, 37, 0, 1, 256, 1000, 64, 3};
}

using Write = tmxtest::BlockWrite;

// One rendering: parameter writes, the path, and the checksum recorded.
struct Case {
    const char* name;
    std::vector<Write> writes;
    bool doublePath;
    uint64_t expected;
};

// Runs the programme through `host` in the double or the float path with the
// case's parameter writes, and answers the checksum of the output.
template <class Effect> uint64_t Render(PluginHost<Effect>& host, const Case& test, size_t frames) {
    const bool doublePath = test.doublePath;
    const auto between = [&](int block) {
        for (const Write& w : test.writes)
            if (w.block == block) host.SetParameter(w.index, w.value);
    };
    between(-1);
    const int channels = host.effect->numChannels;
    std::vector<std::vector<double>> audio;
    for (int c = 0; c < channels; ++c)
        audio.push_back(Programme(c, frames));
    std::vector<std::vector<float>> floats(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c)
        for (double x : audio[c])
            floats[c].push_back(static_cast<float>(x));

    const std::vector<int> sizes = BlockSizes();
    std::vector<double*> doubles(static_cast<size_t>(channels));
    std::vector<float*> singles(static_cast<size_t>(channels));
    size_t start = 0;
    for (int block = 0; start < frames; ++block) {
        between(block);
        const size_t n = std::min(
            frames - start, static_cast<size_t>(sizes[static_cast<size_t>(block) % sizes.size()]));
        for (int c = 0; c < channels; ++c) {
            doubles[c] = audio[c].data() + start;
            singles[c] = floats[c].data() + start;
        }
        if (doublePath)
            host.record->processDoubleReplacing(host.record, doubles.data(), doubles.data(),
                                                static_cast<vst2::int32>(n));
        else
            host.record->processReplacing(host.record, singles.data(), singles.data(),
                                          static_cast<vst2::int32>(n));
        start += n;
    }
    Fnv fnv;
    for (int c = 0; c < channels; ++c) {
        if (doublePath)
            for (double x : audio[c])
                fnv.Add(x);
        else
            for (float x : floats[c])
                fnv.Add(x);
    }
    return fnv.hash;
}

// Renders every case on every instruction set this processor can run, each
// forced in turn, and expects the recorded checksums.
template <class Host, size_t n> void ExpectOnEveryPath(const Case (&cases)[n]) {
    const tmx::SimdPath widest = tmx::SupportedSimdPath();
    for (int path = 0; path <= static_cast<int>(widest); ++path) {
        ASSERT_TRUE(tmx::ForceSimdPath(static_cast<tmx::SimdPath>(path)));
        const char* name = tmx::SimdPathName(static_cast<tmx::SimdPath>(path));
        for (const Case& test : cases) {
            FakeHost::Reset();
            Host host;
            const uint64_t hash = Render(host, test, 48000 * 2);
            char got[24];
            std::snprintf(got, sizeof got, "0x%016" PRIx64, hash);
            EXPECT_EQ(hash, test.expected) << name << ", " << test.name << ": " << got;
        }
    }
    tmx::UnforceSimdPath();
}

} // namespace checksum
