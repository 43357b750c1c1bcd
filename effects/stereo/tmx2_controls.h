// The numbers TMX-2's effect and its editor layout share: its channel count
// and its slider numbers. Plain constants, no runtime.
#pragma once

namespace tmx2 {

constexpr int kChannels = 2;

// clang-format off
enum Slider {
    kThreshold = 1, kAttack = 2, kRelease = 3, kRatio = 4, kKnee = 5, kRmsPeakRatio = 6,
    kRmsTime = 7, kChannelProcessing = 8, kChannelLink = 9, kOutput = 10,
};
// clang-format on

} // namespace tmx2
