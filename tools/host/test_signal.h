// A deterministic test signal for renders and benchmarks: per channel a sine
// (its own frequency) plus white noise, under a level that steps through
// loud and quiet sections every half second so a compressor has work to do.
// The same arguments always give the same samples, on every platform (own
// xorshift noise, no library distributions). Peaks stay below -1 dBFS.
#pragma once

#include "planar_buffer.h"

#include <cstdint>

namespace tmx::host {

PlanarBuffer<double> MakeTestSignal(int channels, int frames, double sampleRate,
                                    uint32_t seed = 0x1234567u);

} // namespace tmx::host
