// Checks both compressors share about how settings reach the audio thread: a
// setting written before a process call is in force for the whole call,
// whatever the host answers for the process level and whatever other threads
// do meanwhile, and overlapping writes end where the sliders say.
#pragma once

#include "tests/effects/plugin_host.h"
#include "tests/support/plugin_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

// A host that answers the process level with HostProcessLevel() and as the
// fake host otherwise.
inline std::atomic<int>& HostProcessLevel() {
    static std::atomic<int> level{1};
    return level;
}
inline vst2::intptr VST_CALL LevelAnsweringHost(vst2::AEffect* effect, vst2::int32 opcode,
                                                vst2::int32 index, vst2::intptr value, void* ptr,
                                                float opt) {
    if (opcode == vst2::audioMasterGetCurrentProcessLevel) return HostProcessLevel().load();
    return FakeHost::Callback(effect, opcode, index, value, ptr, opt);
}

// What the other threads do while a sequence renders.
enum class OtherThread {
    kNone,
    kStalledWriter, // holds the settings builder for the whole render
    kBusyWriter,    // publishes the sliders as they stand, over and over
};

// The same calls in the same order: before each 256-frame block Ratio and
// Knee change, and every fifth block a saved chunk is restored, all from the
// thread that processes, between process calls (as Ardour applies
// automation). Answers the checksum of every output sample.
template <class Effect> uint64_t RenderSequence(int ratio, int knee, int level, OtherThread other) {
    std::vector<std::vector<unsigned char>> chunks;
    for (float threshold : {0.4f, 0.9f}) {
        PluginHost<Effect> source;
        source.SetParameter(0, threshold);
        source.SetParameter(knee, threshold);
        chunks.push_back(source.SaveChunk());
    }
    HostProcessLevel() = level;
    tmxtest::PluginInstance<Effect> host(LevelAnsweringHost, 48000.0f, 256);
    Effect& e = *host.effect;
    const int channels = e.numChannels;

    std::atomic<bool> holding{false}, done{false};
    std::thread thread;
    if (other == OtherThread::kStalledWriter) {
        thread = std::thread([&] {
            e.handOver.TryPublish([&](auto&) {
                holding = true;
                while (!done)
                    std::this_thread::yield();
            });
        });
        while (!holding)
            std::this_thread::yield();
    } else if (other == OtherThread::kBusyWriter) {
        thread = std::thread([&] {
            while (!done)
                e.UpdateParameters();
        });
    }

    uint32_t state = 5;
    const auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    };
    uint64_t hash = 14695981039346656037ull; // FNV-1a over the samples' bits
    std::vector<std::vector<double>> audio(channels, std::vector<double>(256));
    for (int block = 0; block < 60; ++block) {
        host.SetParameter(ratio, static_cast<float>((block * 7) % 20) / 19.0f);
        host.SetParameter(knee, static_cast<float>((block * 3) % 21) / 20.0f);
        if (block % 5 == 4) host.LoadChunk(chunks[static_cast<size_t>(block / 5 % 2)]);
        for (auto& channel : audio)
            for (double& x : channel)
                x = noise() * (block % 4 == 0 ? 3.0 : 0.4);
        host.Process(audio, 256);
        for (const auto& channel : audio)
            for (double x : channel) {
                uint64_t bits;
                std::memcpy(&bits, &x, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
    }
    done = true;
    if (thread.joinable()) thread.join();
    HostProcessLevel() = 1;
    return hash;
}

// Every host answer and other-thread timing renders the sequence alike, and
// (on Linux, where it was recorded) as it rendered when every write built its
// settings before it returned.
template <class Effect>
void ExpectRenderIndependentOfThreadTiming(int ratio, int knee, uint64_t synchronousRender) {
    const uint64_t reference = RenderSequence<Effect>(ratio, knee, 0, OtherThread::kNone);
#if !defined(_WIN32)
    EXPECT_EQ(reference, synchronousRender);
#else
    (void)synchronousRender;
#endif
    const struct {
        int level;
        OtherThread other;
    } cases[] = {{2, OtherThread::kNone},
                 {1, OtherThread::kNone},
                 {0, OtherThread::kStalledWriter},
                 {2, OtherThread::kStalledWriter},
                 {0, OtherThread::kBusyWriter}};
    for (const auto& c : cases)
        EXPECT_EQ(RenderSequence<Effect>(ratio, knee, c.level, c.other), reference)
            << "level " << c.level << ", other thread " << static_cast<int>(c.other);
}

// Restoring the state an instance already has, in the middle of playback,
// changes no sample: the restore applies its settings as parameter writes do
// and leaves the running detector alone. Threshold -40 dB and ratio 20, where
// a detector started afresh would jump the level most.
template <class Effect> void ExpectRestoreMidStreamChangesNothing(int threshold, int ratio) {
    PluginHost<Effect> plain, restored;
    for (PluginHost<Effect>* host : {&plain, &restored}) {
        host->SetParameter(threshold, 0.0f);
        host->SetParameter(ratio, 1.0f);
    }
    const int channels = plain.effect->numChannels;
    std::vector<std::vector<double>> a(channels, Square(48000, 0.5)), b = a;
    plain.Process(a);
    restored.Process(b);
    EXPECT_EQ(restored.LoadChunk(restored.SaveChunk()), 260);
    a.assign(channels, Square(48000, 0.5));
    b = a;
    plain.Process(a);
    restored.Process(b);
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(std::memcmp(a[c].data(), b[c].data(), a[c].size() * sizeof(double)), 0) << c;
}

// Two threads write the same parameters at once, each ending on its own
// value: each slider ends on the last value of one of them, and the next block
// plays what a fresh instance given those sliders plays.
template <class Effect> void ExpectOverlappingWritesEndAsTheSlidersSay(int ratio, int knee) {
    for (int trial = 0; trial < 20; ++trial) {
        PluginHost<Effect> written;
        std::atomic<int> ready{0};
        const auto writer = [&](int seed) {
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            for (int n = 0; n < 300; ++n) {
                written.SetParameter(ratio, static_cast<float>((n * 7 + seed) % 20) / 19.0f);
                written.SetParameter(knee, static_cast<float>((n * 3 + seed) % 21) / 20.0f);
            }
        };
        std::thread a(writer, 0), b(writer, 5);
        a.join();
        b.join();
        // Ratio runs 1 .. 20 in steps of 1: a write of k / 19 sets k + 1. The
        // last writes are those of n = 299.
        const auto& def = written.effect->sliderDefs[static_cast<size_t>(ratio)];
        const double last = written.effect->sliders[def.number];
        EXPECT_TRUE(last == 1.0 + (299 * 7 + 0) % 20 || last == 1.0 + (299 * 7 + 5) % 20) << last;

        PluginHost<Effect> fresh;
        fresh.LoadChunk(written.SaveChunk());
        const int channels = written.effect->numChannels;
        std::vector<std::vector<double>> x(channels, Square(4096, 2.0)), y = x;
        written.Process(x);
        fresh.Process(y);
        for (int c = 0; c < channels; ++c)
            ASSERT_EQ(std::memcmp(x[c].data(), y[c].data(), x[c].size() * sizeof(double)), 0)
                << "trial " << trial << " channel " << c;
    }
}
