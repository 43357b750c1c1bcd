// Says which instruction set our plug-ins' detectors run on when
// TMX_SIMD_PATH is set: they choose it with this same code, from the same
// processor and environment, at their first block.
#pragma once

namespace tmx::host {

// "detector path: AVX2 (TMX_SIMD_PATH=AVX2)" on stdout when the variable is
// set; a value the plug-ins do not know (and so ignore) also gets a warning
// on stderr. Nothing when it is not set.
void ReportSimdPathCap();

} // namespace tmx::host
