// Everything that crosses between the threads of one compressor effect:
//
//  - settings (coefficients, weights, gains, routing and the gain table) go
//    from the writers (OnSlider on the host's thread, the editor later) to the
//    audio thread through a triple buffer; writers serialise on `writers`, a
//    mutex the audio thread never touches;
//  - the clear of OnOpen and the start values of OnInit go to the audio
//    thread's detector state as requests;
//  - each channel's gainDivisor and rmsPart, and the rmsWeight in use, go
//    from the audio thread to the meters as relaxed atomics.
//
// The audio thread does all of its side in BeginBlock (one relaxed load per
// exchange when nothing changed, one atomic exchange when something did).
// Nothing is allocated after construction.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector.h"
#include "effects/common/dsp/settings_exchange.h"
#include "effects/common/glue/effect_hooks.h"
#include "runtime/shared_value.h"

#include <cstdint>
#include <mutex>

namespace tmx {

// What the meters read, as of the last block boundary.
template <int N> struct MeterSnapshot {
    SharedDouble gainDivisor[N];
    SharedDouble rmsPart[N];
    SharedDouble rmsWeight;
};

// Settings is a set that the writers fill whole; it has a member `detector`
// of type DetectorSettings<N> and a member `table` of type GainTableStorage.
template <int N, class Settings> class CompressorHandOver {
  public:
    explicit CompressorHandOver(const Settings& initial) : exchange(initial) {}

    // ---- writers, holding `writers`
    std::mutex writers;
    Settings& Back() { return exchange.Back(); }
    void Publish() { exchange.Publish(); }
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
    // the newest settings and publishes the meters. Answers the requests
    // applied (StateRequests bits), so an effect can clear its own scratch.
    uint32_t BeginBlock() {
        const uint32_t taken = requests.Take();
        if (taken & StateRequests::kClear) {
            bank = DetectorBank<N>();
            block = BlockVariables();
        }
        if (taken & StateRequests::kStart) bank.Start(startRmsDecimation, startGateOpenInterval);
        const double rmsWeightBefore = exchange.Front().detector.rmsWeight;
        if (exchange.PickUp() && !(exchange.Front().detector.rmsWeight == rmsWeightBefore))
            bank.Reweigh(exchange.Front().detector.rmsWeight);
        for (int i = 0; i < N; ++i) {
            meters.gainDivisor[i] = bank.gainDivisor[i];
            meters.rmsPart[i] = bank.rmsPart[i];
        }
        meters.rmsWeight = exchange.Front().detector.rmsWeight;
        return taken;
    }
    const Settings& Active() const { return exchange.Front(); }

    DetectorBank<N> bank;    // audio thread
    BlockVariables block;    // audio thread
    MeterSnapshot<N> meters; // written by the audio thread, read by anyone

  private:
    SettingsExchange<Settings> exchange;
    StateRequests requests;
    SharedDouble startRmsDecimation;
    SharedDouble startGateOpenInterval;
};

} // namespace tmx
