// Everything that crosses between the threads of one compressor effect (the
// whole list, with who writes and who reads each value, is docs/threads.md):
//
//  - settings (coefficients, weights, gains, routing and the gain table's
//    key) go from the writers (a parameter write, a chunk restore, a resume,
//    the editor; any thread) to the audio thread through a triple buffer.
//    A writer counts its change, then builds and publishes a set unless
//    another writer is building at that moment; it never waits. At a block
//    boundary the audio thread takes the newest set, and when no published set
//    holds the newest change yet (its writer found another one building, or a
//    builder is slow) it derives the set from the sliders itself: a change
//    written before a process call is in force for the whole call, whatever
//    the other threads are doing;
//  - the clear of OnOpen and the start values of OnInit go to the audio
//    thread's detector state as requests;
//  - each channel's gainDivisor and rmsPart, and the rmsWeight in use, go
//    from the audio thread to the meters as relaxed atomics.
//
// The audio thread does all of its side in BeginBlock (a few relaxed loads
// when nothing changed). Nothing is allocated after construction.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector.h"
#include "effects/common/dsp/settings_exchange.h"
#include "effects/common/glue/effect_hooks.h"
#include "runtime/shared_value.h"

#include <atomic>
#include <cstdint>

namespace tmx {

// What the meters read, as of the last block boundary.
template <int N> struct MeterSnapshot {
    SharedDouble gainDivisor[N];
    SharedDouble rmsPart[N];
    SharedDouble rmsWeight;
};

// Settings is a set that the writers fill whole, a CompressorSettings<N>
// (compressor_settings.h) with the effect's own values.
template <int N, class Settings> class CompressorHandOver {
  public:
    explicit CompressorHandOver(const Settings& initial)
        : exchange(Stamped{initial, 0}), derivedByAudio{initial, 0} {}

    // ---- writers: any thread, never waiting
    // Counts a change, after the sliders it made are stored.
    void CountChange() { changes.fetch_add(1, std::memory_order_acq_rel); }
    // Builds (build(Settings&), from the sliders) and publishes a set for
    // every change counted so far, unless another writer is building: then it
    // answers false at once, and the newest change reaches the audio thread
    // through the next publish or the audio thread's own derivation.
    template <class Build> bool TryPublish(Build&& build) {
        if (building.exchange(true, std::memory_order_acquire)) return false;
        Stamped& next = exchange.Back();
        next.change = changes.load(std::memory_order_acquire);
        build(next.set);
        exchange.Publish();
        building.store(false, std::memory_order_release);
        return true;
    }
    // OnOpen: the audio-owned state becomes 0 (detector, block variables).
    void RequestClear() { requests.RequestClear(); }
    // OnInit: the detector's start values.
    void RequestStart(double rmsDecimation, double gateOpenInterval) {
        startRmsDecimation = rmsDecimation;
        startGateOpenInterval = gateOpenInterval;
        requests.RequestStart();
    }

    // ---- audio thread
    // At the block boundary: applies a clear, then start values, then takes
    // the set of the newest change (derive(Settings&) makes it from the sliders
    // when no published set holds it) and publishes the meters. Answers the
    // requests applied (StateRequests bits), so an effect can clear its own
    // scratch.
    template <class Derive> uint32_t BeginBlock(Derive&& derive) {
        const uint32_t requestsTaken = requests.Take();
        if (requestsTaken & StateRequests::kClear) {
            bank = DetectorBank<N>();
            block = BlockVariables();
        }
        if (requestsTaken & StateRequests::kStart)
            bank.Start(startRmsDecimation, startGateOpenInterval);
        const double rmsWeightBefore = Active().detector.rmsWeight;
        exchange.PickUp();
        const uint64_t newest = changes.load(std::memory_order_acquire);
        if (exchange.Front().change == newest) {
            active = &exchange.Front();
        } else {
            if (derivedByAudio.change != newest) {
                derivedByAudio.change = newest;
                derive(derivedByAudio.set);
            }
            active = &derivedByAudio;
        }
        if (!(Active().detector.rmsWeight == rmsWeightBefore))
            bank.Reweigh(Active().detector.rmsWeight);
        for (int i = 0; i < N; ++i) {
            meters.gainDivisor[i] = bank.gainDivisor[i];
            meters.rmsPart[i] = bank.rmsPart[i];
        }
        meters.rmsWeight = Active().detector.rmsWeight;
        return requestsTaken;
    }
    // The set this block reads.
    const Settings& Active() const { return active->set; }

    DetectorBank<N> bank;    // audio thread
    BlockVariables block;    // audio thread
    MeterSnapshot<N> meters; // written by the audio thread, read by anyone

  private:
    // A set and the count of changes it holds.
    struct Stamped {
        Settings set;
        uint64_t change;
    };
    SettingsExchange<Stamped> exchange;
    std::atomic<uint64_t> changes{0};
    std::atomic<bool> building{false}; // a writer is filling the back slot
    Stamped derivedByAudio;            // audio thread: what it derived itself
    const Stamped* active = &exchange.Front();
    StateRequests requests;
    SharedDouble startRmsDecimation;
    SharedDouble startGateOpenInterval;
};

} // namespace tmx
