// TMX-2, the stereo bus compressor: the compressor core for two detector
// channels, left/right ("Stereo") or mid/side ("M/S"), with a channel link
// that mixes the detector inputs, one gain table over the absolute level with
// the threshold built in, and one output gain.
//
// Threads: as every compressor (effects/common/glue/compressor_effect.h).
#pragma once

#include "effects/common/glue/compressor_effect.h"
#include "effects/stereo/tmx2_controls.h"

#include <cstdint>

namespace tmx2 {

constexpr int32_t kTableSize = 1001;

extern const tmx::SliderRow kSliderTable[10];

// The channel link: unless link is 0 (dead band), each input moves toward the
// larger of the two (compared as signed values) by `link`.
inline void ApplyChannelLink(double& input1, double& input2, double link,
                             double linkComplement) {
    if (!(link > -0.00001 && link < 0.00001)) {
        const double larger = input2 > input1 ? input2 : input1;
        input1 = link * larger + linkComplement * input1;
        input2 = link * larger + linkComplement * input2;
    }
}

// One set that the audio thread reads: made whole by UpdateParameters.
struct Settings {
    tmx::DetectorSettings<kChannels> detector; // inverse thresholds 1
    double outputGain = 1.0;
    double channelProcessing = 0.0;
    double channelLink = 0.0;
    double channelLinkComplement = 1.0;
    tmx::GainTableStorage table{kTableSize};

    Settings(); // pass-through: table all 1, peak path only, unit gain
};

// Derived values, written by UpdateParameters under hand.writers.
struct Derived : tmx::CompressorValues {
    double threshold;
    double outputGain;
    double channelProcessing;
    double channelLink, channelLinkComplement;
};

class TSkarvelEffect;
// Faders 9, sliderCopy by slider number (1 to 10).
using EffectBase = tmx::CompressorEffect<TSkarvelEffect, kChannels, Settings, Derived, 9, 11>;

class TSkarvelEffect : public EffectBase {
  public:
    TSkarvelEffect();
    ~TSkarvelEffect() override { StopDeferredBuilds(); }

    void OnSample() override;
    void OnGfx() override; // the editor (tmx2_editor.cpp), editor's thread

    // One frame: the link, then the two detectors (audio thread).
    void DetectSample();

    // Mid and side of the current frame (audio thread).
    double mid = 0.0;
    double side = 0.0;

  private:
    friend EffectBase;
    void LayOutMeters();
    void DeriveOwnValues(Settings& next);
    void BeginOwnBlock(uint32_t taken);
    bool midSide = false; // audio thread, set per block
};

} // namespace tmx2
