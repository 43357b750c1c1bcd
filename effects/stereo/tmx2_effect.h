// TMX-2, the stereo bus compressor: the compressor core for two detector
// channels, left/right ("Stereo") or mid/side ("M/S"), with a channel link
// that mixes the detector inputs, one gain table over the absolute level with
// the threshold built in, and one output gain.
//
// Threads: as TMX-5 (effects/surround/tmx5_effect.h): OnOpen, OnInit,
// OnSlider and UpdateParameters are writers under hand.writers; OnBlock and
// OnSample run on the audio thread on the set picked up at the block boundary.
#pragma once

#include "effects/common/compressor_core.h"
#include "effects/common/compressor_handover.h"
#include "effects/common/editor_variables.h"
#include "effects/common/effect_hooks.h"
#include "effects/common/script_widgets.h"
#include "runtime/builtins.h"
#include "runtime/skarvel.h"

#include <cstdint>

namespace tmx2 {

constexpr int kChannels = 2;
constexpr int32_t kTableSize = 1001;
constexpr int32_t kTableBase = 1000;
constexpr double kTableScale = 100.0;

enum Slider {
    kThreshold = 1, kAttack = 2, kRelease = 3, kRatio = 4, kKnee = 5, kRmsPeakRatio = 6,
    kRmsTime = 7, kChannelProcessing = 8, kChannelLink = 9, kOutput = 10,
};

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

class TSkarvelEffect : public TSkarvel,
                       public CSkarvelBuiltins<TSkarvelEffect>,
                       public tmx::CScriptWidgets<TSkarvelEffect> {
  public:
    TSkarvelEffect();

    void OnSlider() override;
    void OnBlock() override;
    void OnSample() override;
    void OnOpen() override;
    void OnInit() override;
    void OnSerialize() override;
    void OnGfx() override; // the editor (tmx2_editor.cpp), editor's thread

    // Recomputes every derived value and the gain table from the sliders and
    // publishes them to the audio thread. Any thread but the audio thread.
    void UpdateParameters();
    // One frame: the link, then the two detectors (audio thread).
    void DetectSample();

    // ---- variables (all 0 after OnOpen)
    tmx::EnvironmentVariables env;

    // Derived values, written by UpdateParameters under hand.writers.
    struct Derived {
        double threshold, attackMs, releaseMs, ratio, knee;
        double slope, kneeStart;
        double rmsTimeShape, rmsWindowMs;
        double peakWeight, rmsWeight;
        double outputGain;
        double channelProcessing;
        double channelLink, channelLinkComplement;
        double tableBase, tableScale, tableSize;
        tmx::DetectorCoefficients coefficients; // both channels' set
    } derived{};
    // What the table in script memory was built from (none after OnOpen).
    tmx::GainTableKey memoryTableKey;
    // Set by OnInit for UpdateParameters (the detector gets them as requests).
    double rmsDecimation = 0.0;
    double gateOpenInterval = 0.0;

    // Meter layout, set by OnInit, read by the editor. Bars in the order
    // total 1, RMS 1, total 2, RMS 2.
    struct MeterLayout {
        SharedDouble meterLeft, meterTop;
        SharedDouble meterExponent[2 * kChannels];
        SharedDouble meterColumnX[2 * kChannels];
        SharedDouble readoutCentreX[kChannels];
    } meterLayout;

    // What the editor's faders show, by slider number (1 to 10).
    SharedDouble sliderCopy[11];

    double serializeIndex = 0.0;

    // The editor's variables (editor's thread), and the names the drawing
    // built-ins and widgets use for the colour and font variables.
    tmx::EditorVariables<9, kChannels> editor;
    SharedDouble& colourR = env.colourR;
    SharedDouble& colourG = env.colourG;
    SharedDouble& colourB = env.colourB;
    SharedDouble& colourA = env.colourA;
    SharedDouble& currentFont = env.currentFont;

    // Mid and side of the current frame (audio thread).
    double mid = 0.0;
    double side = 0.0;

    tmx::CompressorHandOver<kChannels, Settings> hand;

  private:
    void UpdateParametersLocked();
    tmx::DetectorPass<kChannels> pass; // audio thread: what this block's frames read
    bool midSide = false; // audio thread, set per block
};

} // namespace tmx2
