// What every plug-in fuzz target shares: the plug-in under test (TMX-5 when
// built with TMX_FUZZ_SURROUND, TMX-2 otherwise; one per executable, as the
// audio path's channel count is fixed per process), a fresh instance made
// through the entry point exactly as a host makes one, and the checks.
//
// A check that fails calls Fail(), which prints why and aborts: libFuzzer
// keeps the input as a crash.
#pragma once

#include "tests/support/plugin_instance.h"
#include "tests/support/quiet_host.h"

#if TMX_FUZZ_SURROUND
#include "effects/surround/tmx5_effect.h"
namespace fuzz {
using Effect = tmx5::TSkarvelEffect;
constexpr int kChannels = 6;
} // namespace fuzz
#else
#include "effects/stereo/tmx2_effect.h"
namespace fuzz {
using Effect = tmx2::TSkarvelEffect;
constexpr int kChannels = 2;
} // namespace fuzz
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// One plug-in instance, opened, at 48 kHz with blocks of 512, resumed; closed
// (which deletes it) at the end of its scope.
class Instance : public tmxtest::PluginInstance<Effect> {
  public:
    Instance() : tmxtest::PluginInstance<Effect>(fixture::QuietHost, 48000.0f, 512) {
        if (!record) Fail("the entry point made no instance");
    }

    // A block of moderate noise through both paths: every output sample must
    // be finite. What a host plays after whatever the fuzzer did.
    void ExpectFiniteAudio() {
        const int frames = 256;
        std::vector<double> d(static_cast<size_t>(kChannels * frames));
        std::vector<float> f(d.size());
        unsigned state = 12345;
        for (size_t i = 0; i < d.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            d[i] = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 1.8;
            f[i] = static_cast<float>(d[i]);
        }
        double* dp[kChannels];
        float* fp[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            dp[c] = d.data() + c * frames;
            fp[c] = f.data() + c * frames;
        }
        for (int round = 0; round < 4; ++round) {
            ProcessBlock(dp, dp, frames);
            ProcessBlock(fp, fp, frames);
        }
        for (size_t i = 0; i < d.size(); ++i)
            if (!std::isfinite(d[i]) || !std::isfinite(f[i]))
                Fail("a block of finite input gave a sample that is not finite");
    }
};

} // namespace fuzz
