// TMX-5, the 5.1 bus compressor: six independent detectors (L, R, C, LFE, Ls,
// Rs) over one gain table built relative to the threshold, four channel groups
// (L/R, C, LFE, Ls/Rs) with their own thresholds and output gains, and the
// "SMPTE ITU" / "FILM" channel orders.
//
// Threads: as every compressor (effects/common/glue/compressor_effect.h).
#pragma once

#include "effects/common/glue/compressor_effect.h"
#include "effects/surround/tmx5_controls.h"

#include <cstdint>

namespace tmx5 {

constexpr int kGroups = 4;
constexpr int32_t kTableSize = 39000;
using tmx::kTableBase;

// The group each channel belongs to.
enum Group { kGroupLR, kGroupC, kGroupLFE, kGroupLsRs };
constexpr int kChannelGroup[kChannels] = {kGroupLR, kGroupLR, kGroupC, kGroupLFE, kGroupLsRs,
                                          kGroupLsRs};
// Host position (sample variable) of each channel in either order.
constexpr int kSmpteItuPosition[kChannels] = {0, 1, 2, 3, 4, 5};
constexpr int kFilmPosition[kChannels] = {0, 2, 1, 5, 3, 4};

constexpr int kThresholdSlider[kGroups] = {kThresholdLR, kThresholdC, kThresholdLFE,
                                           kThresholdLsRs};
constexpr int kOutputSlider[kGroups] = {kOutputLR, kOutputC, kOutputLFE, kOutputLsRs};

extern const tmx::SliderRow kSliderTable[15];

// One set that the audio thread reads: made whole by UpdateParameters.
struct Settings {
    tmx::DetectorSettings<kChannels> detector; // per channel, from its group
    double outputGain[kChannels];               // per channel, from its group
    double channelMode = 0.0;
    tmx::GainTableStorage table{kTableSize};

    Settings(); // pass-through: table all 1, peak path only, unit gains
};

// Derived values, written by UpdateParameters under hand.writers.
struct Derived : tmx::CompressorValues {
    double inverseThreshold[kGroups];
    double outputGain[kGroups];
    double channelMode;
};

class TSkarvelEffect;
// Faders 14, sliderCopy by slider number (1 to 17).
using EffectBase = tmx::CompressorEffect<TSkarvelEffect, kChannels, Settings, Derived, 14, 18>;

class TSkarvelEffect : public EffectBase {
  public:
    TSkarvelEffect();
    ~TSkarvelEffect() override { StopDeferredBuilds(); }

    void OnSample() override;
    void OnGfx() override; // the editor (tmx5_editor.cpp), editor's thread

    // One frame of the six detectors (audio thread).
    void DetectSample();

  private:
    friend EffectBase;
    void LayOutMeters();
    void DeriveOwnValues(Settings& next);
    void BeginOwnBlock(uint32_t taken);
    template <const int (&position)[kChannels]> void RouteAndCompress();
    bool filmOrder = false; // audio thread, set per block
};

} // namespace tmx5
