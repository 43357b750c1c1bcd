// TMX-5, the 5.1 bus compressor: six independent detectors (L, R, C, LFE, Ls,
// Rs) over one gain table built relative to the threshold, four channel groups
// (L/R, C, LFE, Ls/Rs) with their own thresholds and output gains, and the
// "SMPTE ITU" / "FILM" channel orders.
//
// Threads: see docs/threads.md.
#pragma once

#include "effects/common/glue/compressor_effect.h"
#include "effects/surround/tmx5_controls.h"
#include "effects/surround/tmx5_frame.h"
#include "effects/surround/tmx5_layout.h"

#include <cstdint>

namespace tmx5 {

constexpr int kGroups = 4;

// The gain table is over the level relative to each channel's threshold,
// kTableScale entries per unit of it: entry j for the level j * kTableStep,
// from 0 to 389.99 times the threshold (51.8 dB above it); higher levels read
// the last entry. At the lowest threshold, -40 dB, full scale is level 100.
constexpr double kTableLevelRange = 390.0;
constexpr int32_t kTableSize = static_cast<int32_t>(kTableLevelRange * tmx::kTableScale);

// The group each channel belongs to.
enum Group { kGroupLR, kGroupC, kGroupLFE, kGroupLsRs };
constexpr int kChannelGroup[kChannels] = {kGroupLR,  kGroupLR,   kGroupC,
                                          kGroupLFE, kGroupLsRs, kGroupLsRs};

constexpr int kThresholdSlider[kGroups] = {kThresholdLR, kThresholdC, kThresholdLFE,
                                           kThresholdLsRs};
constexpr int kOutputSlider[kGroups] = {kOutputLR, kOutputC, kOutputLFE, kOutputLsRs};

// One set that the audio thread reads: made whole by UpdateParameters. The
// detector's inverse thresholds are per channel, from its group.
struct Settings : tmx::CompressorSettings<kChannels> {
    double outputGain[kChannels]; // per channel, from its group
    double channelMode = 0.0;

    Settings(); // pass-through: unit gains
};

// What the sample hook keeps from one block boundary to the next (audio
// thread).
struct BlockState {
    FramePass framePass; // what this block's frames read
    // The frame of the widest instruction set in use (null: the SSE2 frame,
    // inlined).
    FrameFunction wideFrame = nullptr;
};

// What CompressorEffect needs of TMX-5 (see compressor_effect.h).
struct Policy {
    static constexpr int kChannels = tmx5::kChannels;
    static constexpr int32_t kTableSize = tmx5::kTableSize;
    static constexpr int kSliderSlots = tmx::SliderSlots(kSliderTable);
    static constexpr const auto& kSliders = kSliderTable;
    static constexpr const auto& kLayout = kEditorLayout;
    // The editor's images by number: the background, the fader knob, then
    // the mode label of either mode (the numbers editor_steps.h and
    // script_widgets.h draw). The build embeds and copies the files of
    // resources/tmx5 in this order, read from here (cmake/EditorImages.cmake).
    static constexpr const char* kImageNames[] = {"tmx5_gfx\\bg.png", "tmx5_gfx\\sliderknob.png",
                                                  "tmx5_gfx\\sur1.png", "tmx5_gfx\\sur2.png"};
    using Settings = tmx5::Settings;
    using BlockState = tmx5::BlockState;

    // Each group's threshold (the table is relative to it) and output gain,
    // and the channel order.
    static void BuildOwnSettings(const tmx::SliderReader& slider,
                                 const tmx::CompressorValues& shared, Settings& next);
    static void BeginBlock(BlockState& state, const Settings& active, uint32_t requestsTaken);
    // The frame of the widest instruction set in use; defined in the
    // effect's unit, where OnSample inlines it.
    static TMX_FRAME_INLINE void Frame(tmx::DetectorBank<kChannels>& bank, const BlockState& state,
                                       double* samples);
};

class TSkarvelEffect : public tmx::CompressorEffect<TSkarvelEffect, Policy> {
  public:
    TSkarvelEffect();

    void OnSample() override;
    void OnGfx() override; // the editor (tmx5_editor.cpp), editor's thread
};

} // namespace tmx5
