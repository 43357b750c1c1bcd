// Checks both compressors share about how settings reach the audio thread:
// writes made from inside a process call are built off that thread and end
// up exactly where a direct write would.
#pragma once

#include "tests/effects/plugin_host.h"

#include <gtest/gtest.h>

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
