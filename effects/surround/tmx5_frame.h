// One TMX-5 frame (routing, the six detectors, divisors and output gains) in
// each instruction set the processor may offer; the effect picks one per
// block (effects/common/simd_path.h). All give the same samples bit for bit.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector.h"

namespace tmx5 {

constexpr int kFrameChannels = 6;
constexpr int kFrameLanes = tmx::PaddedLanes(kFrameChannels);

// What every frame of one block reads.
struct FramePass {
    const tmx::LanesPass<kFrameChannels>* detector = nullptr;
    alignas(64) double outputGain[kFrameLanes] = {}; // by detector channel
    bool film = false;                               // "FILM" channel order
    bool scaledTiny = false;                         // tmx::SubnormalsAsIeee() at the block's start
};

// Reads the six sample variables, runs the detectors and writes the six
// compressed samples back.
using FrameFunction = void (*)(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass,
                               double* samples);

// Null where the build or the processor does not have the set.
FrameFunction Avx2Frame();
FrameFunction Avx512Frame();

} // namespace tmx5
