// TMX-5, the 5.1 bus compressor: six independent detectors (L, R, C, LFE, Ls,
// Rs) over one gain table built relative to the threshold, four channel groups
// (L/R, C, LFE, Ls/Rs) with their own thresholds and output gains, and the
// "SMPTE ITU" / "FILM" channel orders.
//
// Threads: OnOpen, OnInit, OnSlider and UpdateParameters are writers: they
// hold hand.writers and publish whole settings sets. OnBlock and OnSample run
// on the audio thread and read only the set picked up at the block boundary
// and the detector state they own (see effects/common/compressor_handover.h).
#pragma once

#include "effects/common/compressor_core.h"
#include "effects/common/compressor_handover.h"
#include "effects/common/editor_variables.h"
#include "effects/common/effect_hooks.h"
#include "effects/common/script_widgets.h"
#include "runtime/builtins.h"
#include "runtime/skarvel.h"

#include <cstdint>

namespace tmx5 {

constexpr int kChannels = 6;
constexpr int kGroups = 4;
constexpr int32_t kTableSize = 39000;
constexpr int32_t kTableBase = 1000;
constexpr double kTableScale = 100.0;

// Channels in detector order, and the group each belongs to.
enum Channel { kL, kR, kC, kLFE, kLs, kRs };
enum Group { kGroupLR, kGroupC, kGroupLFE, kGroupLsRs };
constexpr int kChannelGroup[kChannels] = {kGroupLR, kGroupLR, kGroupC, kGroupLFE, kGroupLsRs,
                                          kGroupLsRs};
// Host position (sample variable) of each channel in either order.
constexpr int kSmpteItuPosition[kChannels] = {0, 1, 2, 3, 4, 5};
constexpr int kFilmPosition[kChannels] = {0, 2, 1, 5, 3, 4};

// Slider numbers.
enum Slider {
    kThresholdLR = 1, kThresholdC = 2, kThresholdLFE = 3, kThresholdLsRs = 4,
    kAttack = 6, kRelease = 7, kRatio = 8, kKnee = 9, kRmsPeakRatio = 10, kRmsTime = 11,
    kChannelMode = 12,
    kOutputLR = 14, kOutputC = 15, kOutputLFE = 16, kOutputLsRs = 17,
};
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
    void OnGfx() override; // the editor (tmx5_editor.cpp), editor's thread

    // Recomputes every derived value and the gain table from the sliders and
    // publishes them to the audio thread. Any thread but the audio thread.
    void UpdateParameters();
    // One frame of the six detectors (audio thread).
    void DetectSample();

    // ---- variables (all 0 after OnOpen)
    tmx::EnvironmentVariables env;

    // Derived values, written by UpdateParameters under hand.writers.
    struct Derived {
        double inverseThreshold[kGroups];
        double attackMs, releaseMs, ratio, knee;
        double slope, kneeStart;
        double rmsTimeShape, rmsWindowMs;
        double peakWeight, rmsWeight;
        double outputGain[kGroups];
        double channelMode;
        double tableBase, tableScale, tableSize;
        tmx::DetectorCoefficients coefficients; // every channel's set
    } derived{};
    // What the table in script memory was built from (none after OnOpen).
    tmx::GainTableKey memoryTableKey;
    // Set by OnInit for UpdateParameters (the detector gets them as requests).
    double rmsDecimation = 0.0;
    double gateOpenInterval = 0.0;

    // Meter layout, set by OnInit, read by the editor.
    struct MeterLayout {
        SharedDouble meterLeft, meterTop;
        SharedDouble meterExponent[2 * kChannels];
        SharedDouble meterColumnX[2 * kChannels];
        SharedDouble readoutCentreX[kChannels];
    } meterLayout;

    // What the editor's widgets show, by slider number.
    SharedDouble sliderCopy[18];

    double serializeIndex = 0.0;

    // The editor's variables (editor's thread), and the names the drawing
    // built-ins and widgets use for the colour and font variables.
    tmx::EditorVariables<14, kChannels> editor;
    SharedDouble& colourR = env.colourR;
    SharedDouble& colourG = env.colourG;
    SharedDouble& colourB = env.colourB;
    SharedDouble& colourA = env.colourA;
    SharedDouble& currentFont = env.currentFont;

    // Hand-over between writers and the audio thread, with the detector and
    // block state the audio thread owns and the meter snapshot.
    tmx::CompressorHandOver<kChannels, Settings> hand;

  private:
    void UpdateParametersLocked();
    tmx::DetectorPass<kChannels> pass; // audio thread: what this block's frames read
    template <const int (&position)[kChannels]> void RouteAndCompress();
    bool filmOrder = false; // audio thread, set per block
};

} // namespace tmx5
