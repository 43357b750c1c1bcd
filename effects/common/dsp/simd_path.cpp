#include "effects/common/dsp/simd_path.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace tmx {

namespace {

constexpr int kNotForced = -1;
std::atomic<int> forced{kNotForced};

SimdPath Detect() {
#if TMX_WIDE_PATHS && (defined(__GNUC__) || defined(__clang__))
    // Both builtins check that the operating system saves the wide registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl"))
        return SimdPath::kAvx512;
    if (__builtin_cpu_supports("avx2")) return SimdPath::kAvx2;
#endif
    return SimdPath::kSse2;
}

// TMX_SIMD_PATH=sse2 or avx2 in the environment caps the path (for
// benchmarks that compare the paths through a host).
SimdPath Capped(SimdPath path) {
    const char* cap = std::getenv("TMX_SIMD_PATH");
    if (!cap) return path;
    if (std::strcmp(cap, "sse2") == 0) return SimdPath::kSse2;
    if (std::strcmp(cap, "avx2") == 0 && path == SimdPath::kAvx512) return SimdPath::kAvx2;
    return path;
}

} // namespace

SimdPath SupportedSimdPath() {
    static const SimdPath supported = Capped(Detect());
    return supported;
}

SimdPath ActiveSimdPath() {
    const int path = forced.load(std::memory_order_relaxed);
    return path == kNotForced ? SupportedSimdPath() : static_cast<SimdPath>(path);
}

bool ForceSimdPath(SimdPath path) {
    if (static_cast<int>(path) > static_cast<int>(SupportedSimdPath())) return false;
    forced.store(static_cast<int>(path), std::memory_order_relaxed);
    return true;
}

void UnforceSimdPath() {
    forced.store(kNotForced, std::memory_order_relaxed);
}

const char* SimdPathName(SimdPath path) {
    switch (path) {
    case SimdPath::kAvx2:
        return "AVX2";
    case SimdPath::kAvx512:
        return "AVX-512";
    default:
        return "SSE2";
    }
}

} // namespace tmx
