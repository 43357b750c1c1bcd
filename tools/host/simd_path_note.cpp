/*
 * Reports the detector path when TMX_SIMD_PATH is set: a value ParseSimdPathCap rejects gets a
 * warning first, then the chosen path and the raw setting are printed.
 */
#include "simd_path_note.h"

#include "effects/common/dsp/simd_path.h"
#include "tool_session.h"

#include <cstdio>
#include <string>

namespace tmx::host {

void ReportSimdPathCap() {
    const char* setting = SimdPathCapSetting();
    if (setting == nullptr) return;
    SimdPath cap = SimdPath::kSse2;
    if (!ParseSimdPathCap(setting, &cap))
        Warn(std::string("TMX_SIMD_PATH=") + setting +
             " is not a detector path (sse2, avx2 or avx-512, in any letter case); ignored");
    std::printf("detector path: %s (TMX_SIMD_PATH=%s)\n", SimdPathName(SupportedSimdPath()),
                setting);
}

} // namespace tmx::host
