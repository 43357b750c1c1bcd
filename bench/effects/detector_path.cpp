// Prints the instruction set the detectors run on with this processor (and
// with TMX_SIMD_PATH, if set, as a cap), for the benchmark command.
#include "effects/common/dsp/simd_path.h"

#include <cstdio>

int main() {
    std::printf("detector code path: %s\n", tmx::SimdPathName(tmx::SupportedSimdPath()));
    return 0;
}
