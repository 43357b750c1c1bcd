/*
 * Chooses the instruction set for TMX-5's frames. Detect probes the processor, Capped narrows that
 * by TMX_SIMD_PATH, and SupportedSimdPath caches the result on first call. ActiveSimdPath returns
 * a forced path when one is stored, else the supported one. The forced value is one relaxed
 * atomic, so a force is seen by a later read but is not ordered against other data.
 */
#include "effects/common/dsp/simd_path.h"

#include <atomic>
#include <cstdlib>

namespace tmx {

namespace {

// -1 lies outside the enum's values 0 to 2, so it marks "not forced".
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

bool EqualIgnoringCase(const char* text, const char* lower) {
    for (; *text != '\0' && *lower != '\0'; ++text, ++lower) {
        const char c =
            (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (c != *lower) return false;
    }
    // Equal only when both strings end together: "sse" or "sse2x" fail; only A to Z are folded.
    return *text == *lower;
}

// A cap from the environment narrows the path; an unknown one changes nothing.
SimdPath Capped(SimdPath path) {
    SimdPath cap = path;
    if (!ParseSimdPathCap(SimdPathCapSetting(), &cap)) return path;
    // Relies on the enum order kSse2 < kAvx2 < kAvx512, so the cap can only narrow: cap "avx512"
    // on an AVX2 processor still gives kAvx2.
    return static_cast<int>(cap) < static_cast<int>(path) ? cap : path;
}

} // namespace

SimdPath SupportedSimdPath() {
    // Read once, so later changes to the environment are not seen.
    static const SimdPath supported = Capped(Detect());
    return supported;
}

SimdPath ActiveSimdPath() {
    const int path = forced.load(std::memory_order_relaxed);
    return path == kNotForced ? SupportedSimdPath() : static_cast<SimdPath>(path);
}

bool ForceSimdPath(SimdPath path) {
    // Same enum order; forcing kSse2 always succeeds.
    if (static_cast<int>(path) > static_cast<int>(SupportedSimdPath())) return false;
    forced.store(static_cast<int>(path), std::memory_order_relaxed);
    return true;
}

void UnforceSimdPath() {
    forced.store(kNotForced, std::memory_order_relaxed);
}

bool ParseSimdPathCap(const char* text, SimdPath* cap) {
    if (text == nullptr) return false;
    if (EqualIgnoringCase(text, "sse2")) {
        *cap = SimdPath::kSse2;
    } else if (EqualIgnoringCase(text, "avx2")) {
        *cap = SimdPath::kAvx2;
    } else if (EqualIgnoringCase(text, "avx-512") || EqualIgnoringCase(text, "avx512")) {
        *cap = SimdPath::kAvx512;
    } else {
        return false;
    }
    return true;
}

const char* SimdPathCapSetting() {
    const char* setting = std::getenv("TMX_SIMD_PATH");
    return setting != nullptr && *setting != '\0' ? setting : nullptr;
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
