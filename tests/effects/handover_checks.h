// Checks both compressors share about how settings reach the audio thread:
// writes made from inside a process call are built off that thread and end
// up exactly where a direct write would.
#pragma once

#include "tests/effects/plugin_host.h"
#include "tests/support/plugin_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// Whether two effects' derived values (all doubles) are bit for bit the same.
template <class Effect> bool SameDerived(Effect& a, Effect& b) {
    std::lock_guard<std::mutex> lockA(a.hand.writers);
    std::lock_guard<std::mutex> lockB(b.hand.writers);
    return std::memcmp(&a.derived, &b.derived, sizeof a.derived) == 0;
}

// Waits (at most two seconds) until `deferred` has built what `direct` has.
template <class Effect> bool WaitForSameDerived(Effect& direct, Effect& deferred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!SameDerived(direct, deferred)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Every parameter written to `value` once directly and once as if from inside
// a process call: the latter returns before its settings are built, they are
// built without the caller's help, and both instances then play the same
// samples.
template <class Effect> void ExpectWritesFromTheAudioThreadBuiltElsewhere(float value) {
    PluginHost<Effect> direct, deferred;
    const int channels = direct.effect->numChannels;
    for (int i = 0; i < direct.record->numParams; ++i) {
        direct.SetParameter(i, value);
        {
            typename Effect::AudioThreadScope mark(*deferred.effect);
            deferred.SetParameter(i, value);
        }
        ASSERT_TRUE(WaitForSameDerived(*direct.effect, *deferred.effect)) << "parameter " << i;
    }
    std::vector<std::vector<double>> a(channels, Square(4096, 0.7)), b = a;
    direct.Process(a);
    deferred.Process(b);
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(std::memcmp(a[c].data(), b[c].data(), a[c].size() * sizeof(double)), 0) << c;
}

// While a build is outstanding the audio thread keeps the set it has: a write
// from inside a process call changes no sample of the blocks played before
// the worker publishes (the worker is kept waiting on the writers' lock).
template <class Effect> void ExpectAudioKeepsItsSetUntilPublished(int parameter) {
    PluginHost<Effect> changed, unchanged;
    const int channels = changed.effect->numChannels;
    std::vector<std::vector<double>> a(channels, Square(2048, 0.9)), b = a;
    {
        std::lock_guard<std::mutex> hold(changed.effect->hand.writers);
        {
            typename Effect::AudioThreadScope mark(*changed.effect);
            changed.SetParameter(parameter, 1.0f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the worker tries
        changed.Process(a);
    }
    unchanged.Process(b);
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(std::memcmp(a[c].data(), b[c].data(), a[c].size() * sizeof(double)), 0) << c;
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

// A host that calls one thread its real-time one (process level 2) and
// answers as the fake host otherwise.
inline std::atomic<std::thread::id>& RealtimeThread() {
    static std::atomic<std::thread::id> id{};
    return id;
}
inline vst2::intptr VST_CALL RealtimeAwareHost(vst2::AEffect* effect, vst2::int32 opcode,
                                               vst2::int32 index, vst2::intptr value, void* ptr,
                                               float opt) {
    if (opcode == vst2::audioMasterGetCurrentProcessLevel)
        return RealtimeThread().load() == std::this_thread::get_id() ? 2 : 1;
    return FakeHost::Callback(effect, opcode, index, value, ptr, opt);
}

// A write from the thread the host calls real-time, between process calls
// (where hosts apply automation), returns without waiting for the writers'
// lock, which another thread holds meanwhile, and its settings are built by
// the worker once the lock is free: they equal those of a direct write.
template <class Effect> void ExpectWritesOnTheHostsRealtimeThreadDeferred(int parameter) {
    tmxtest::PluginInstance<Effect> deferred(RealtimeAwareHost, 48000.0f, 512);
    PluginHost<Effect> direct;
    direct.SetParameter(parameter, 1.0f);
    std::atomic<bool> returned{false};
    {
        std::unique_lock<std::mutex> hold(deferred.effect->hand.writers);
        std::thread host([&] {
            RealtimeThread() = std::this_thread::get_id();
            deferred.SetParameter(parameter, 1.0f);
            returned = true;
            RealtimeThread() = std::thread::id();
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!returned && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(returned.load()) << "the write waited for the writers' lock";
        hold.unlock();
        host.join();
    }
    EXPECT_TRUE(WaitForSameDerived(*direct.effect, *deferred.effect));
    // The host's other threads build before the write returns.
    direct.SetParameter(parameter, 0.0f);
    deferred.SetParameter(parameter, 0.0f);
    EXPECT_TRUE(SameDerived(*direct.effect, *deferred.effect));
}
