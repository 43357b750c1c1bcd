// Process-wide MDCT setups, one per length 2^L for L = 5 .. 12: made at the
// first request of a length, shared by every caller, never freed.
#pragma once

#include <cstdint>

struct MdctSetup;

constexpr uint32_t kMdctCacheMinLog2 = 5;
constexpr uint32_t kMdctCacheMaxLog2 = 12;

// The setup of length 2^L, made if missing; null if L is outside the range or
// the setup could not be made completely (the next request tries again).
const MdctSetup* MdctCachedSetup(uint32_t L);
// The setup of length 2^L if it exists; never makes one.
const MdctSetup* MdctPeekCachedSetup(uint32_t L);
