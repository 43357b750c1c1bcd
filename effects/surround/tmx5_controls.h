// The numbers TMX-5's effect and its editor layout share: its channels in
// detector order and its slider numbers. Plain constants, no runtime.
#pragma once

namespace tmx5 {

constexpr int kChannels = 6;

enum Channel { kL, kR, kC, kLFE, kLs, kRs };

// clang-format off
enum Slider {
    kThresholdLR = 1, kThresholdC = 2, kThresholdLFE = 3, kThresholdLsRs = 4,
    kAttack = 6, kRelease = 7, kRatio = 8, kKnee = 9, kRmsPeakRatio = 10, kRmsTime = 11,
    kChannelMode = 12,
    kOutputLR = 14, kOutputC = 15, kOutputLFE = 16, kOutputLsRs = 17,
};
// clang-format on

} // namespace tmx5
