// One TMX-5 frame (routing, the six detectors, divisors and output gains):
// the scalar form here, the lane forms in tmx5_frame_body.h, one for each
// instruction set the processor may offer; the effect picks one per block
// (effects/common/dsp/simd_path.h). All give the same samples bit for bit.
#pragma once

#include "effects/common/dsp/detector_frame.h"

namespace tmx5 {

constexpr int kFrameChannels = 6;
constexpr int kFrameLanes = tmx::PaddedLanes(kFrameChannels);

// Host position (sample variable) of each detector channel (L, R, C, LFE,
// Ls, Rs) in either channel order.
constexpr int kSmpteItuPosition[kFrameChannels] = {0, 1, 2, 3, 4, 5};
constexpr int kFilmPosition[kFrameChannels] = {0, 2, 1, 5, 3, 4};

// What every frame of one block reads.
struct FramePass {
    const tmx::DetectorPass<kFrameChannels>* detector = nullptr;
    alignas(64) double outputGain[kFrameLanes] = {}; // by detector channel
    bool film = false;                               // "FILM" channel order
    bool scaledTiny = false;                         // tmx::SubnormalsAsIeee() at the block's start
};

// Reads the six sample variables, runs the detectors and writes the six
// compressed samples back.
using FrameFunction = void (*)(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass,
                               double* samples);

// Built only with the wide paths (TMX_WIDE_PATHS); the effect takes one only
// where the processor runs its set (ActiveSimdPath, simd_path.h).
FrameFunction Avx2Frame();
FrameFunction Avx512Frame();

// In an unnamed namespace, as the lane forms are: a unit built for a wider
// instruction set must not supply the copy another unit runs.
namespace {

// One frame in one channel order (a constant table, so the positions fold
// into the code).
template <const int (&position)[kFrameChannels]>
inline void RouteAndCompress(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass,
                             double* samples) {
    for (int c = 0; c < kFrameChannels; ++c)
        bank.detectorInput[c] = samples[position[c]];
    tmx::DetectSample(bank, *pass.detector);
    for (int c = 0; c < kFrameChannels; ++c) {
        double& sample = samples[position[c]];
        sample = sample / bank.gainDivisor[c] * pass.outputGain[c];
    }
}

// The scalar frame, for targets without SSE2.
inline void ScalarFrame(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass,
                        double* samples) {
    if (pass.film)
        RouteAndCompress<kFilmPosition>(bank, pass, samples);
    else
        RouteAndCompress<kSmpteItuPosition>(bank, pass, samples);
}

} // namespace
} // namespace tmx5
