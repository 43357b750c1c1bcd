// TMX-2, the stereo bus compressor: the compressor core for two detector
// channels, left/right ("Stereo") or mid/side ("M/S"), with a channel link
// that mixes the detector inputs, one gain table over the absolute level with
// the threshold built in, and one output gain.
//
// Threads: see docs/threads.md.
#pragma once

#include "effects/common/glue/compressor_effect.h"
#include "effects/stereo/tmx2_controls.h"
#include "effects/stereo/tmx2_frame.h"
#include "effects/stereo/tmx2_layout.h"

#include <cstdint>

namespace tmx2 {

// The gain table is over the absolute level, the threshold built in,
// kTableScale entries per unit of it: entry j for the level j * kTableStep,
// from 0 to 10 (+20 dBFS) inclusive; higher levels read the last entry.
constexpr double kTableTopLevel = 10.0;
constexpr int32_t kTableSize = static_cast<int32_t>(kTableTopLevel * tmx::kTableScale) + 1;

// One set that the audio thread reads: made whole by UpdateParameters. The
// detector's inverse thresholds stay 1: the threshold is in the table.
struct Settings : tmx::CompressorSettings<kChannels> {
    double outputGain = 1.0;
    double channelProcessing = 0.0;
    double channelLink = 0.0;
    double channelLinkComplement = 1.0;
};

// What the sample hook keeps from one block boundary to the next (audio
// thread).
struct BlockState {
    FramePass framePass; // what this block's frames read
};

// What CompressorEffect needs of TMX-2 (see compressor_effect.h).
struct Policy {
    static constexpr int kChannels = tmx2::kChannels;
    static constexpr int32_t kTableSize = tmx2::kTableSize;
    static constexpr int kSliderSlots = tmx::SliderSlots(kSliderTable);
    static constexpr const auto& kSliders = kSliderTable;
    static constexpr const auto& kLayout = kEditorLayout;
    // The editor's images by number: the background, the fader knob, then
    // the mode label of either mode (the numbers editor_steps.h and
    // script_widgets.h draw). The build embeds and copies the files of
    // resources/tmx2 in this order, read from here (cmake/EditorImages.cmake).
    static constexpr const char* kImageNames[] = {"tmx2_gfx\\bg.png", "tmx2_gfx\\sliderknob.png",
                                                  "tmx2_gfx\\lr.png", "tmx2_gfx\\ms.png"};
    using Settings = tmx2::Settings;
    using BlockState = tmx2::BlockState;

    // The threshold (the table is built over the absolute level), output gain
    // and routing.
    static void BuildOwnSettings(const tmx::SliderReader& slider,
                                 const tmx::CompressorValues& shared, Settings& next);
    static void BeginBlock(BlockState& state, const Settings& active, uint32_t requestsTaken);
    // Defined in the effect's unit, where OnSample inlines it.
    static TMX_FRAME_INLINE void Frame(tmx::DetectorBank<kChannels>& bank, const BlockState& state,
                                       double* samples);
};

class TSkarvelEffect : public tmx::CompressorEffect<TSkarvelEffect, Policy> {
  public:
    TSkarvelEffect();

    void OnSample() override;
    void OnGfx() override; // the editor (tmx2_editor.cpp), editor's thread
};

} // namespace tmx2
