// One TMX-2 frame (channel processing, the channel link, the two detectors,
// divisors and the output gain): the scalar form here, the SSE2 form in
// tmx2_frame_body.h. Both give the same samples bit for bit.
#pragma once

#include "effects/common/dsp/detector_frame.h"
#include "effects/stereo/tmx2_controls.h"

namespace tmx2 {

// What every frame of one block reads.
struct FramePass {
    const tmx::DetectorPass<kChannels>* detector = nullptr;
    double outputGain = 1.0;
    double channelLink = 0.0; // see ApplyChannelLink
    double channelLinkComplement = 1.0;
    bool linked = false;     // Links(channelLink)
    bool midSide = false;    // "M/S" channel processing
    bool scaledTiny = false; // tmx::SubnormalsAsIeee() at the block's start
};

// The functions are in an unnamed namespace, as the lane forms are: a unit
// built for a wider instruction set must not supply the copy another unit
// runs.
namespace {

// Whether a channel link of `link` changes the inputs: not inside the dead
// band around 0.
inline bool Links(double link) {
    return !(link > -0.00001 && link < 0.00001);
}

// The channel link: unless link is 0 (dead band), each input moves toward the
// larger of the two (compared as signed values) by `link`.
inline void ApplyChannelLink(double& input1, double& input2, double link, double linkComplement) {
    if (Links(link)) {
        const double larger = input2 > input1 ? input2 : input1;
        input1 = link * larger + linkComplement * input1;
        input2 = link * larger + linkComplement * input2;
    }
}

// Reads the two sample variables, runs the detectors on them (as mid and
// side in "M/S") and writes the compressed samples back. The host's samples
// are divided, not the linked detector inputs.
inline void ScalarFrame(tmx::DetectorBank<kChannels>& bank, const FramePass& pass,
                        double* samples) {
    double left = samples[0], right = samples[1];
    if (!pass.midSide) {
        bank.detectorInput[0] = left;
        bank.detectorInput[1] = right;
        ApplyChannelLink(bank.detectorInput[0], bank.detectorInput[1], pass.channelLink,
                         pass.channelLinkComplement);
        tmx::DetectSample(bank, *pass.detector);
        left = left / bank.gainDivisor[0];
        right = right / bank.gainDivisor[1];
    } else {
        double mid = (left + right) * 0.5;
        double side = left - right; // the difference, not halved: detected 6 dB hot
        bank.detectorInput[0] = mid;
        bank.detectorInput[1] = side;
        ApplyChannelLink(bank.detectorInput[0], bank.detectorInput[1], pass.channelLink,
                         pass.channelLinkComplement);
        tmx::DetectSample(bank, *pass.detector);
        mid = mid / bank.gainDivisor[0];
        side = side / bank.gainDivisor[1] * 0.5;
        left = mid + side;
        right = mid - side;
    }
    samples[0] = left * pass.outputGain;
    samples[1] = right * pass.outputGain;
}

} // namespace
} // namespace tmx2
