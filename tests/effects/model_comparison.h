// A plug-in's double output held against the plain model of its compressor
// (plain_compressor.h), sample by sample and bit by bit, on a music-like
// signal in host blocks of changing size, with parameter writes between
// blocks.
#pragma once

#include "tests/effects/block_write.h"
#include "tests/effects/plain_compressor.h"
#include "tests/effects/plugin_host.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace modelcheck {

using Write = tmxtest::BlockWrite;

struct Case {
    const char* name;
    std::vector<Write> writes;
};

// How far the plug-in's output lies from the model's.
struct Difference {
    size_t samples = 0;   // outputs whose bits differ
    double largest = 0.0; // largest |plug-in - model|
    size_t compared = 0;
};

// Beats of a kick drum with a falling pitch, a bass line, a chord that swells
// and a noise hi-hat, mixed differently on every channel, with a short
// silence (the gates shut and open again) and peaks about 6 dB over full
// scale.
inline std::vector<std::vector<double>> MusicLike(int channels, size_t frames) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<std::vector<double>> audio(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        uint32_t noise = 12345u + 977u * static_cast<uint32_t>(c);
        const double pan = 0.5 + 0.4 * std::sin(1.7 * c);
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / plain::kSampleRate;
            const double sinceBeat = std::fmod(t, 0.5);
            const int beat = static_cast<int>(t / 0.5);
            const double kick =
                1.8 * std::exp(-sinceBeat * 12.0) *
                std::sin(2.0 * kPi * (50.0 + 80.0 * std::exp(-sinceBeat * 30.0)) * sinceBeat);
            const double bass = 0.3 * std::sin(2.0 * kPi * 55.0 * (beat % 4 == 2 ? 1.5 : 1.0) * t);
            const double chord =
                0.12 * (0.6 + 0.4 * std::sin(2.0 * kPi * 0.5 * t + c)) *
                (std::sin(2.0 * kPi * 220.0 * t) + std::sin(2.0 * kPi * 277.18 * t + c) +
                 std::sin(2.0 * kPi * 329.63 * t));
            noise = noise * 1664525u + 1013904223u;
            const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            const double hat = 0.2 * white * std::exp(-std::fmod(t, 0.25) * 40.0);
            double x = pan * kick + (1.0 - pan) * bass + chord + (c % 2 ? hat : 0.5 * hat);
            if (t > 1.60 && t < 1.66) x = 0.0;
            audio[static_cast<size_t>(c)].push_back(x);
        }
    }
    return audio;
}

// Renders `frames` of MusicLike through the plug-in's processDoubleReplacing
// and through `Model`, with the case's writes, and compares the two.
template <class Effect, class Model> Difference Compare(const Case& test, size_t frames) {
    FakeHost::Reset();
    PluginHost<Effect> host;
    double sliders[kSliderCount];
    const auto readSliders = [&] {
        for (int n = 0; n < kSliderCount; ++n)
            sliders[n] = host.effect->sliders[n];
    };
    const auto between = [&](int block) {
        bool wrote = false;
        for (const Write& w : test.writes)
            if (w.block == block) {
                host.SetParameter(w.index, w.value);
                wrote = true;
            }
        return wrote;
    };
    between(-1);
    readSliders();
    Model model(sliders);

    const int channels = host.effect->numChannels;
    std::vector<std::vector<double>> audio = MusicLike(channels, frames);
    std::vector<std::vector<double>> expected = audio;
    const int sizes[] = {512, 37, 1, 256, 1000, 64, 3};
    std::vector<double*> pointers(static_cast<size_t>(channels));
    std::vector<double> frame(static_cast<size_t>(channels));
    size_t start = 0;
    for (int block = 0; start < frames; ++block) {
        if (between(block)) {
            readSliders();
            model.Take(sliders);
        }
        const size_t n = std::min(frames - start, static_cast<size_t>(sizes[block % 7]));
        for (int c = 0; c < channels; ++c)
            pointers[static_cast<size_t>(c)] = audio[static_cast<size_t>(c)].data() + start;
        host.ProcessBlock(pointers.data(), pointers.data(), static_cast<int>(n));
        for (size_t i = start; i < start + n; ++i) {
            for (int c = 0; c < channels; ++c)
                frame[static_cast<size_t>(c)] = expected[static_cast<size_t>(c)][i];
            model.Frame(frame.data());
            for (int c = 0; c < channels; ++c)
                expected[static_cast<size_t>(c)][i] = frame[static_cast<size_t>(c)];
        }
        start += n;
    }

    Difference d;
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i) {
            const double got = audio[static_cast<size_t>(c)][i];
            const double want = expected[static_cast<size_t>(c)][i];
            ++d.compared;
            if (std::memcmp(&got, &want, sizeof got) != 0) {
                ++d.samples;
                d.largest = std::fmax(d.largest, std::fabs(got - want));
            }
        }
    return d;
}

} // namespace modelcheck
